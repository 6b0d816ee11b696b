// The floor a run of sqrt-report is measured against: the same default team,
// and each member writes one line of a report's length to standard error in
// one insertion under the same kind of critical section, and does nothing
// else. Whatever the program costs beyond this is its own work.
#include <iostream>
#include <string_view>

int main() {
    constexpr std::string_view fixed_line = "sqrt(2) = 1.41421 a - b*b = 4.44089e-16\n";
    bool line_lost = false;

#pragma omp parallel shared(line_lost)
    {
#pragma omp critical
        {
            std::cerr << fixed_line;
            std::cerr.flush();
            if (!std::cerr) {
                line_lost = true;
            }
        }
    }
    return line_lost ? 1 : 0;
}
