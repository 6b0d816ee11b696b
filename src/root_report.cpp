#include "root_report.hpp"

#include <sstream>
#include <utility>

// Contraction of b*b into a fused multiply-add would change the printed
// residuals; the build turns it off for this file, and fast-math would break
// the exact rounding of every step.
#ifdef __FAST_MATH__
#error "root_report.cpp must be built without fast-math: its output is exact to the bit"
#endif

namespace sqrt_report {

namespace {

// 1 + 5 * 2^-52: added to the thread number, it starts the iteration a few
// units in the last place above the radicand for small radicands. From 16 up
// the offset rounds away and the start is the radicand itself. Either way the
// start is at or above the root, so the steps approach it from above.
constexpr double start_offset = 0x1.0000000000005p+0;
constexpr int step_count = 15;
constexpr double step_factor = 0.5;

} // namespace

double radicand(int thread_number) {
    return static_cast<double>(thread_number) + 1.0;
}

double newton_root(int thread_number) {
    const double a = radicand(thread_number);
    double x = static_cast<double>(thread_number) + start_offset;
    // A fixed count with no convergence test: every member does the same work
    // and the result does not depend on how a test would round.
    for (int step = 0; step < step_count; ++step) {
        x = ((a / x) + x) * step_factor;
    }
    return x;
}

double residual(double a, double b) {
    const double square = b * b;
    return a - square;
}

std::string report_line(double a, double b) {
    std::ostringstream line;
    line << "sqrt(" << a << ") = " << b << " a - b*b = " << residual(a, b) << '\n';
    return std::move(line).str();
}

} // namespace sqrt_report
