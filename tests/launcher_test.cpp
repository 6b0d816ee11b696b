#include "report_check.hpp"
#include "subprocess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using test_support::Outcome;

constexpr int copies = 4;
constexpr int team_size = 64;

// Open MPI tags every forwarded line "[job,rank]<stderr>:". Returns the rank,
// or -1 when the line does not carry a well-formed tag; `rest` is what follows.
int rank_of(std::string_view line, std::string_view& rest) {
    const auto close = line.find("]<stderr>:");
    const auto comma = line.find(',');
    if (!line.starts_with('[') || close == std::string_view::npos || comma > close) {
        return -1;
    }
    const std::string_view rank = line.substr(comma + 1, close - comma - 1);
    if (rank.empty() || rank.find_first_not_of("0123456789") != std::string_view::npos) {
        return -1;
    }
    rest = line.substr(close + std::string_view("]<stderr>:").size());
    return std::stoi(std::string(rank));
}

// One copy per rank on this node, as a cluster's launcher would start one per
// node: every forwarded line must arrive whole, carry its copy's tag, and each
// copy's lines must be exactly a full report.
TEST(Launcher, OpenMpiCopiesEachDeliverAWholeTaggedReport) {
    const std::string mpirun = MPIRUN_EXECUTABLE;
    if (!std::filesystem::exists(mpirun)) {
        GTEST_SKIP() << "mpirun (Debian package openmpi-bin) is not installed";
    }
    const Outcome outcome = test_support::run(
        mpirun,
        {{"OMP_NUM_THREADS", std::to_string(team_size)},
         {"OMPI_ALLOW_RUN_AS_ROOT", "1"},
         {"OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1"}},
        {"--oversubscribe", "--bind-to", "none", "--tag-output", "-np", std::to_string(copies),
         "-x", "OMP_NUM_THREADS", "-x", "OMP_DYNAMIC", SQRT_REPORT_PROGRAM});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.out << outcome.err;

    std::map<int, std::vector<std::string>> lines_by_rank;
    const auto lines = test_support::split_lines(outcome.err);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(copies * team_size));
    for (const std::string& line : lines) {
        std::string_view report_line;
        const int rank = rank_of(line, report_line);
        ASSERT_TRUE(rank >= 0 && rank < copies) << "untagged or foreign line: " << line;
        lines_by_rank[rank].emplace_back(report_line);
    }
    for (int rank = 0; rank < copies; ++rank) {
        EXPECT_EQ(test_support::report_errors(lines_by_rank[rank], team_size), "")
            << "copy " << rank;
    }
    EXPECT_EQ(outcome.out, "");
}

} // namespace
