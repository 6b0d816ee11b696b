#include "root_report.hpp"

#include <algorithm>
#include <charconv>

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

// A standard stream's default floating-point form is printf's "%g" with six
// significant digits in the "C" locale, which is exactly what to_chars' general
// format with that precision produces. Formatting with to_chars instead of a
// stream keeps the bytes and drops a stream's construction, its locale and
// printf's machinery from every member: in a team of thousands of fresh
// threads that was the program's largest cost beyond the team itself.
constexpr int significant_digits = 6;
constexpr std::size_t widest_number = 13; // "-1.23457e-308"

char* append(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

char* append(char* out, double value) {
    return std::to_chars(out, out + widest_number, value, std::chars_format::general,
                         significant_digits)
        .ptr;
}

constexpr std::string_view opening = "sqrt(";
constexpr std::string_view equals = ") = ";
constexpr std::string_view residual_label = " a - b*b = ";
constexpr std::string_view line_end = "\n";
static_assert(opening.size() + equals.size() + residual_label.size() + line_end.size() +
                      3 * widest_number <=
                  line_capacity,
              "a report line must always fit its buffer");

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

std::string_view report_line(double a, double b, LineBuffer& buffer) {
    char* out = buffer.data();
    out = append(out, opening);
    out = append(out, a);
    out = append(out, equals);
    out = append(out, b);
    out = append(out, residual_label);
    out = append(out, residual(a, b));
    out = append(out, line_end);
    return {buffer.data(), static_cast<std::size_t>(out - buffer.data())};
}

} // namespace sqrt_report
