/*
 * Installs this build with cmake --install into a fresh temporary folder and checks that the
 * program and its manual page land where expected. ScratchFolder creates a unique folder with
 * mkdtemp and removes it recursively when destroyed, so each test keeps one alive for its whole
 * body. install puts DESTDIR into the child's environment only when one is given. The first test
 * then runs the installed program with teams of one and sixteen and compares the output against
 * the known lines. The second test stages under DESTDIR and checks that nothing appears at the
 * real prefix.
 */
#include "known_lines.hpp"
#include "report_check.hpp"
#include "subprocess.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::Outcome;
using test_support::run;

// A scratch folder removed with the test.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "sqrt-report-install-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX in place, so afterwards pattern holds the created
        // folder's name; on failure the throw ends the test before anything is installed.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const {
        return path_;
    }

private:
    fs::path path_;
};

// Installs this build under `prefix` (and DESTDIR, when given) the way a user
// would, with cmake --install.
Outcome install(const fs::path& prefix, const std::string& destdir = "") {
    test_support::Environment settings;
    if (!destdir.empty()) {
        settings.emplace_back("DESTDIR", destdir);
    }
    return run(CMAKE_EXECUTABLE, settings,
               {"--install", BUILD_DIRECTORY, "--prefix", prefix.string()});
}

TEST(Install, PutsProgramAndManualUnderThePrefixAndTheProgramRuns) {
    const ScratchFolder scratch;
    const fs::path prefix = scratch.path() / "usr";
    const Outcome installed = install(prefix);
    ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;

    const fs::path program = prefix / "bin" / "sqrt-report";
    ASSERT_TRUE(fs::is_regular_file(program));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "man" / "man1" / "sqrt-report.1"));

    const Outcome single = run(program.string(), {{"OMP_NUM_THREADS", "1"}});
    EXPECT_EQ(single.err, "sqrt(1) = 1 a - b*b = 0\n");
    EXPECT_EQ(single.exit_code, 0);

    const Outcome team = run(program.string(), {{"OMP_NUM_THREADS", "16"}});
    std::vector<std::string> lines = test_support::split_lines(team.err);
    // Both sides are sorted because members write in whatever order they enter the critical
    // section.
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected(test_support::first_sixteen_lines.begin(),
                                      test_support::first_sixteen_lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(team.exit_code, 0);
}

TEST(Install, HonoursDestdir) {
    const ScratchFolder scratch;
    // A prefix that exists nowhere yet: only the staged copy may appear.
    const fs::path prefix = fs::path("/") / (scratch.path().filename().string() + "-prefix");
    const Outcome installed = install(prefix, scratch.path().string());
    ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
    // relative_path drops the leading "/" because appending an absolute path would replace the
    // scratch path. For example, /tmp/sqrt-report-install-X with /sqrt-report-install-X-prefix
    // stages to /tmp/sqrt-report-install-X/sqrt-report-install-X-prefix.
    const fs::path staged = scratch.path() / prefix.relative_path();
    EXPECT_TRUE(fs::is_regular_file(staged / "bin" / "sqrt-report"));
    EXPECT_TRUE(fs::is_regular_file(staged / "share" / "man" / "man1" / "sqrt-report.1"));
    EXPECT_FALSE(fs::exists(prefix));
}

} // namespace
