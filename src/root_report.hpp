#pragma once

#include <string>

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

// The member's whole report line, newline included:
// "sqrt(<a>) = <b> a - b*b = <a - b*b>\n", every number in the stream's
// default floating-point format.
std::string report_line(double a, double b);

} // namespace sqrt_report
