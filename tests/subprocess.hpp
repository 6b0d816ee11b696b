#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// Starts the program as a real process, with an environment that the caller's
// own OpenMP settings cannot leak into.
namespace test_support {

using Environment = std::vector<std::pair<std::string, std::string>>;

// What the child's standard error is connected to.
enum class ErrorStream { captured, dev_full, closed };

struct Outcome {
    int exit_code = -1; // 128 + signal number when killed by a signal
    std::string out;
    std::string err;
};

// This process's environment without the variables that steer an OpenMP
// runtime (OMP_*, GOMP_*, KMP_*), with OMP_DYNAMIC=false so that the runtime
// grants the team that is asked for, then this build's own settings
// (sanitizer reporting, race-check tool), then `settings`.
std::vector<std::string> hermetic_environment(const Environment& settings);

// Starts `program` with `args`, standard input from /dev/null, standard output
// to `out_fd` and standard error to `err_fd` (-1: closed).
pid_t start(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& environment, int out_fd, int err_fd);

// Waits for the child and returns its exit code (128 + signal when killed).
int wait_for(pid_t child);

// Reads a descriptor to its end.
std::string read_all(int fd);

// Runs `program` to completion with the hermetic environment plus `settings`.
Outcome run(const std::string& program, const Environment& settings,
            const std::vector<std::string>& args = {},
            ErrorStream error_stream = ErrorStream::captured);

} // namespace test_support
