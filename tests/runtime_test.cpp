#include "report_check.hpp"
#include "subprocess.hpp"

#include <gtest/gtest.h>

#include <sched.h>

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

namespace {

using test_support::Outcome;
using test_support::run;

const std::string program = SQRT_REPORT_PROGRAM;
constexpr std::string_view runtime = SQRT_REPORT_OPENMP_RUNTIME;
constexpr bool under_any_sanitizer = SQRT_REPORT_UNDER_SANITIZER;
constexpr bool under_thread_sanitizer = SQRT_REPORT_UNDER_THREAD_SANITIZER;

// The dynamic loader, not just the link line, must resolve the runtime this
// build claims: a Clang build that quietly picked up libgomp would test the
// wrong runtime.
TEST(Runtime, ProgramLoadsTheRuntimeItWasBuiltFor) {
    const Outcome outcome = run(LDD_EXECUTABLE, {}, {program});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    if (runtime == "libgomp") {
        EXPECT_NE(outcome.out.find("libgomp.so"), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.out.find("libomp.so"), std::string::npos) << outcome.out;
    } else if (runtime == "libomp") {
        EXPECT_NE(outcome.out.find("libomp.so"), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.out.find("libgomp.so"), std::string::npos) << outcome.out;
    } else {
        FAIL() << "unknown OpenMP runtime " << runtime;
    }
}

int available_cpus() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0) {
        return -1;
    }
    return CPU_COUNT(&cpus);
}

// What a runtime does with a team size it cannot parse or use. The program
// itself reads no setting, so whatever happens here is the runtime's doing:
// every line that is not a whole report line must be the runtime's own.
struct InvalidSetting {
    const char* value;
    int exit_code;          // 0, or 128 + SIGABRT when the runtime aborts the process
    int team_size;          // lines of report that follow (0 when it aborts first)
    const char* diagnostic; // the start of the runtime's message about it
};

std::vector<InvalidSetting> expected_behaviour() {
    const int cpus = available_cpus();
    if (runtime == "libgomp") {
        // GNU's runtime warns and falls back to its default team: one member
        // per available CPU.
        const char* const warning =
            "libgomp: Invalid value for environment variable OMP_NUM_THREADS";
        return {{"abc", 0, cpus, warning}, {"0", 0, cpus, warning}, {"-1", 0, cpus, warning}};
    }
    // LLVM 14's runtime corrects 0 to 1. It cannot parse text or a negative
    // number either, and what follows is not even stable: in a plain build it
    // stops at the fork with an internal assertion or by trying to allocate
    // more memory than the machine has; under ThreadSanitizer it falls back to
    // its default team.
    const char* const unparsable = "OMP: Warning #234: OMP_NUM_THREADS: Invalid symbols found.";
    const InvalidSetting text = under_thread_sanitizer
                                    ? InvalidSetting{"abc", 0, cpus, unparsable}
                                    : InvalidSetting{"abc", 128 + SIGABRT, 0, unparsable};
    InvalidSetting negative = text;
    negative.value = "-1";
    return {
        text, {"0", 0, 1, "OMP: Warning #80: OMP_NUM_THREADS=\"0\": value too small."}, negative};
}

// Runs the program with a team-size setting. Outside the sanitizers the
// address space is capped, so that a runtime which tries to allocate for an
// absurd team fails at once instead of exhausting the machine's memory.
Outcome run_with_team_setting(const char* value) {
    const test_support::Environment settings{{"OMP_NUM_THREADS", value}};
    if (under_any_sanitizer) {
        return run(program, settings);
    }
    return run(PRLIMIT_EXECUTABLE, settings, {"--as=4294967296", "--", program});
}

TEST(Runtime, InvalidTeamSizesAreTheRuntimesMatter) {
    for (const InvalidSetting& setting : expected_behaviour()) {
        SCOPED_TRACE(std::string("OMP_NUM_THREADS=") + setting.value);
        const Outcome outcome = run_with_team_setting(setting.value);
        const auto separated =
            test_support::separate_runtime_messages(test_support::split_lines(outcome.err));
        EXPECT_EQ(outcome.exit_code, setting.exit_code) << outcome.err;
        EXPECT_EQ(test_support::report_errors(separated.report, setting.team_size), "");
        ASSERT_FALSE(separated.runtime_messages.empty());
        EXPECT_TRUE(separated.runtime_messages.front().starts_with(setting.diagnostic))
            << separated.runtime_messages.front();
        EXPECT_EQ(outcome.out, "");
    }
}

} // namespace
