#pragma once

#include <string>
#include <string_view>
#include <vector>

// Checks on the text of whole reports, shared by the tests that run the
// program.
namespace test_support {

// The line member a-1 must print, without its newline, from the same code the
// program runs (whose lines the unit tests pin down).
std::string expected_line(int a);

// Splits a report into its lines; every line must end in a newline, so a
// report cut short in the middle of a line is reported as a failure.
std::vector<std::string> split_lines(std::string_view text);

// A report's lines, with the messages the OpenMP runtime itself printed (its
// warnings and errors, prefixed "OMP:" or "libgomp:") taken out.
struct SeparatedLines {
    std::vector<std::string> report;
    std::vector<std::string> runtime_messages;
};
SeparatedLines separate_runtime_messages(const std::vector<std::string>& lines);

// Empty when `lines` is exactly one report line for each a from 1 to
// `team_size` (`copies` times each), in any order, every one well formed and
// consistent with its own radicand; otherwise a description of what is wrong.
std::string report_errors(const std::vector<std::string>& lines, int team_size, int copies = 1);

} // namespace test_support
