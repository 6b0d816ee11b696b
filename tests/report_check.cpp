#include "report_check.hpp"

#include "root_report.hpp"

#include <cmath>
#include <regex>
#include <sstream>

namespace test_support {

std::string expected_line(int a) {
    std::string line =
        sqrt_report::report_line(sqrt_report::radicand(a - 1), sqrt_report::newton_root(a - 1));
    line.pop_back();
    return line;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.emplace_back("<unterminated> " + std::string(text));
            break;
        }
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string report_errors(const std::vector<std::string>& lines, int team_size, int copies) {
    static const std::regex shape(R"(sqrt\(([1-9][0-9]*)\) = (\S+) a - b\*b = (\S+))");
    std::ostringstream errors;
    std::vector<int> seen(static_cast<std::size_t>(team_size) + 1, 0);
    for (const std::string& line : lines) {
        std::smatch parts;
        if (!std::regex_match(line, parts, shape)) {
            errors << "malformed line: \"" << line << "\"\n";
            continue;
        }
        const long a = std::stol(parts[1].str());
        if (a > team_size) {
            errors << "radicand out of range: \"" << line << "\"\n";
            continue;
        }
        // The printed root must be the root of this line's own radicand...
        const double printed_root = std::stod(parts[2].str());
        const double true_root = std::sqrt(static_cast<double>(a));
        if (std::fabs(printed_root - true_root) > 5e-6 * true_root) {
            errors << "root does not belong to its radicand: \"" << line << "\"\n";
        }
        // ...and the residual must be the one of that same a and b.
        const int radicand = static_cast<int>(a);
        if (line != expected_line(radicand)) {
            errors << "expected \"" << expected_line(radicand) << "\", got \"" << line << "\"\n";
        }
        ++seen[static_cast<std::size_t>(radicand)];
    }
    for (int a = 1; a <= team_size; ++a) {
        const int count = seen[static_cast<std::size_t>(a)];
        if (count != copies) {
            errors << "sqrt(" << a << ") printed " << count << " times, expected " << copies
                   << "\n";
        }
    }
    return errors.str();
}

} // namespace test_support
