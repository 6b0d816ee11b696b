/*
 * Runs a test program as a child process and collects its output, error text and exit code. `run`
 * builds the filtered environment with `hermetic_environment`, opens the descriptors the child
 * writes to, spawns it with `start`, drains its pipes with `drain`, then reaps it with `wait_for`.
 * Every pipe or file opened here is close-on-exec, so other children spawned at the same time
 * never hold these write ends open. Output is drained before waiting, so a child that fills a pipe
 * cannot stall both sides.
 */
#include "subprocess.hpp"

#include "child_environment.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace test_support {

namespace {

[[noreturn]] void fail(const char* what) {
    // Reads `errno` at the time of the call, so callers must leave the failing call's error there.
    throw std::system_error(errno, std::generic_category(), what);
}

bool steers_the_runtime(std::string_view entry) {
    return entry.starts_with("OMP_") || entry.starts_with("GOMP_") || entry.starts_with("KMP_");
}

// Sets NAME=value in `environment`, replacing an earlier value of NAME: with
// two entries, getenv would see only the first.
void set_variable(std::vector<std::string>& environment, const std::string& entry) {
    // The prefix keeps the '=' so that replacing OMP_X leaves OMP_XY alone; `entry` must contain
    // '='.
    const std::string_view name_and_sign(entry.data(), entry.find('=') + 1);
    std::erase_if(environment,
                  [&](const std::string& existing) { return existing.starts_with(name_and_sign); });
    environment.push_back(entry);
}

// A pipe whose ends are not inherited by the other children started meanwhile.
std::array<int, 2> make_pipe() {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        fail("pipe2");
    }
    return ends;
}

} // namespace

std::vector<std::string> hermetic_environment(const Environment& settings) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!steers_the_runtime(*entry)) {
            result.emplace_back(*entry);
        }
    }
    // Later calls override earlier ones, so `build_environment` or `settings` can still replace
    // this value; settings {OMP_DYNAMIC, true} leaves OMP_DYNAMIC=true as the only entry.
    set_variable(result, "OMP_DYNAMIC=false");
    for (const std::string& entry : build_environment) {
        set_variable(result, entry);
    }
    for (const auto& [name, value] : settings) {
        set_variable(result, name + "=" + value);
    }
    return result;
}

pid_t start(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& environment, int out_fd, int err_fd) {
    std::vector<char*> argv;
    // `posix_spawn` takes non-const pointers; the strings belong to the caller and outlive the
    // spawn.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads /dev/null on input, never the test runner's input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // dup2 clears close-on-exec on the new descriptor, so close-on-exec pipe ends still reach the
    // child as 1 and 2.
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    if (err_fd < 0) {
        posix_spawn_file_actions_addclose(&actions, 2);
    } else {
        posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    }
    pid_t child = 0;
    const int status =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) {
        // `posix_spawn` returns its error number instead of setting `errno`.
        errno = status;
        fail("posix_spawn");
    }
    return child;
}

int wait_for(pid_t child) {
    int status = 0;
    // A signal interrupting the wait is retried rather than reported.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    if (WIFSIGNALED(status)) {
        // A child killed by signal 9 yields 137.
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}

std::string read_all(int fd) {
    std::string text;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t count = read(fd, buffer.data(), buffer.size());
        if (count > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(count));
        } else if (count == 0) {
            return text;
        } else if (errno != EINTR) {
            fail("read");
        }
    }
}

namespace {

// Drains both pipes together, so that a child filling one of them never
// blocks while the other is being read.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
    std::array<pollfd, 2> fds{pollfd{out_fd, POLLIN, 0}, pollfd{err_fd, POLLIN, 0}};
    std::array<std::string*, 2> sinks{&out, &err};
    std::array<char, 65536> buffer{};
    // A negative descriptor makes `poll` ignore that slot.
    int open_count = err_fd < 0 ? 1 : 2;
    if (err_fd < 0) {
        fds[1].fd = -1;
    }
    while (open_count > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("poll");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // At end of file `poll` reports the slot ready and `read` returns 0, which retires it.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t count = read(fds[i].fd, buffer.data(), buffer.size());
            if (count > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

} // namespace

Outcome run(const std::string& program, const Environment& settings,
            const std::vector<std::string>& args, ErrorStream error_stream) {
    const auto out_pipe = make_pipe();
    // -1 tells `drain` and the cleanup below that no error pipe exists.
    std::array<int, 2> err_pipe{-1, -1};
    int child_err = -1;
    if (error_stream == ErrorStream::captured) {
        err_pipe = make_pipe();
        child_err = err_pipe[1];
    } else if (error_stream == ErrorStream::dev_full) {
        // Writes to /dev/full fail with ENOSPC, so the child sees its error output fail.
        child_err = open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (child_err < 0) {
            fail("open /dev/full");
        }
    }

    const pid_t child =
        start(program, args, hermetic_environment(settings), out_pipe[1], child_err);
    // The parent's copies of the write ends must be closed before draining, or `read` never sees
    // end of file.
    close(out_pipe[1]);
    if (child_err >= 0) {
        close(child_err);
    }

    Outcome outcome;
    drain(out_pipe[0], err_pipe[0], outcome.out, outcome.err);
    close(out_pipe[0]);
    if (err_pipe[0] >= 0) {
        close(err_pipe[0]);
    }
    outcome.exit_code = wait_for(child);
    return outcome;
}

} // namespace test_support
