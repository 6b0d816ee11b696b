#include "known_lines.hpp"
#include "report_check.hpp"
#include "subprocess.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test_support::ErrorStream;
using test_support::Outcome;
using test_support::report_errors;
using test_support::run;
using test_support::split_lines;

const std::string program = SQRT_REPORT_PROGRAM;

Outcome run_team(int team_size, const std::vector<std::string>& args = {},
                 ErrorStream error_stream = ErrorStream::captured) {
    return run(program, {{"OMP_NUM_THREADS", std::to_string(team_size)}}, args, error_stream);
}

TEST(Program, TeamOfOnePrintsOneLine) {
    const Outcome outcome = run_team(1);
    EXPECT_EQ(outcome.err, "sqrt(1) = 1 a - b*b = 0\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.exit_code, 0);
}

TEST(Program, TeamOfSixteenPrintsTheKnownLinesInAnyOrder) {
    const Outcome outcome = run_team(16);
    std::vector<std::string> lines = split_lines(outcome.err);
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected(test_support::first_sixteen_lines.begin(),
                                      test_support::first_sixteen_lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.exit_code, 0);
}

// Far more members than cores: every member still prints its own line, with
// no piece of one member's line in another's.
TEST(Program, OversubscribedTeamPrintsEveryMemberOnce) {
    const Outcome outcome = run_team(3000);
    EXPECT_EQ(report_errors(split_lines(outcome.err), 3000), "");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.exit_code, 0);
}

// LLVM's runtime warns that it cannot form the team it was asked for; GNU's
// says nothing. Either way each member actually granted prints its line.
TEST(Program, ThreadLimitCapsTheTeamAndEachGrantedMemberReports) {
    const Outcome outcome = run(program, {{"OMP_NUM_THREADS", "8"}, {"OMP_THREAD_LIMIT", "3"}});
    const auto separated = test_support::separate_runtime_messages(split_lines(outcome.err));
    EXPECT_EQ(report_errors(separated.report, 3), "");
    EXPECT_EQ(outcome.exit_code, 0);
}

TEST(Program, ArgumentsChangeNothing) {
    const Outcome outcome = run_team(5, {"--help", "-n", "64", "", "sqrt(2)"});
    EXPECT_EQ(report_errors(split_lines(outcome.err), 5), "");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.exit_code, 0);
}

// A report that could not be written is a failure, whatever the cause.
TEST(Program, UnwritableStandardErrorExitsOne) {
    for (const ErrorStream stream : {ErrorStream::dev_full, ErrorStream::closed}) {
        const Outcome outcome = run_team(4, {}, stream);
        EXPECT_EQ(outcome.exit_code, 1) << "error stream " << static_cast<int>(stream);
        EXPECT_EQ(outcome.out, "");
    }
}

// Several copies sharing one pipe, as under a launcher or a parallel CI job:
// every line must arrive whole.
TEST(Program, ConcurrentCopiesOnOnePipeKeepEveryLineWhole) {
    constexpr int copies = 8;
    constexpr int team_size = 64;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    int out_ends[2];
    ASSERT_EQ(pipe(out_ends), 0);
    const auto environment =
        test_support::hermetic_environment({{"OMP_NUM_THREADS", std::to_string(team_size)}});
    std::vector<pid_t> children;
    children.reserve(copies);
    for (int copy = 0; copy < copies; ++copy) {
        children.push_back(test_support::start(program, {}, environment, out_ends[1], ends[1]));
    }
    close(ends[1]);
    close(out_ends[1]);
    const std::string shared_text = test_support::read_all(ends[0]);
    const std::string out_text = test_support::read_all(out_ends[0]);
    close(ends[0]);
    close(out_ends[0]);
    for (const pid_t child : children) {
        EXPECT_EQ(test_support::wait_for(child), 0);
    }
    const auto lines = split_lines(shared_text);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(copies * team_size));
    EXPECT_EQ(report_errors(lines, team_size, copies), "");
    EXPECT_EQ(out_text, "");
}

} // namespace
