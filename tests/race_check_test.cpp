#include "subprocess.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::Outcome;
using test_support::run;

// The race check is live: a program with a real data race, built and run
// exactly like the program under test, is reported and fails.
TEST(RaceCheck, CanaryRaceIsReported) {
    const Outcome outcome = run(RACE_CANARY_PROGRAM, {});
    EXPECT_NE(outcome.err.find("WARNING: ThreadSanitizer: data race"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.exit_code, 0);
}

// The OpenMP tool that explains the runtime's synchronisation to
// ThreadSanitizer is loaded into the program; without it, the runtime's own
// locks would be reported as races, or its barriers missed.
TEST(RaceCheck, ToolIsActiveInTheProgram) {
    const Outcome outcome =
        run(SQRT_REPORT_PROGRAM, {{"OMP_NUM_THREADS", "4"}, {"ARCHER_OPTIONS", "verbose=1"}});
    EXPECT_NE(outcome.out.find("Archer detected OpenMP application with TSan"), std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
}

} // namespace
