#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The arithmetic and the text of one team member's report. Kept apart from the
// entry so that the tests exercise exactly the code the program runs.
namespace sqrt_report {

// The radicand of the member with this thread number: t + 1.
double radicand(int thread_number);

// The square root of radicand(thread_number) after a fixed fifteen Newton
// steps, started just above the radicand.
double newton_root(int thread_number);

// a - b*b, with the product rounded to double before the subtraction.
double residual(double a, double b);

// Room for any report line: the text around the numbers, and three numbers
// of at most 13 characters each ("-1.23457e-308").
inline constexpr std::size_t line_capacity = 64;
using LineBuffer = std::array<char, line_capacity>;

// Formats the member's whole report line, newline included, into `buffer`:
// "sqrt(<a>) = <b> a - b*b = <a - b*b>\n", every number in a standard
// stream's default floating-point form (like "%g": six significant digits).
// The returned view points into `buffer`.
std::string_view report_line(double a, double b, LineBuffer& buffer);

} // namespace sqrt_report
