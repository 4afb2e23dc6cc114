/*
 * Starts a built executable in a child process, gathers its stdout and stderr through one pipe,
 * and reports how it ended. While reading, it can send the child one signal when a given text
 * appears.
 */
#include "support/tool_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

namespace quill::test {

std::filesystem::path ToolRun::path(const std::string& tool) { return std::filesystem::path(QUILL_BINARY_DIR) / tool; }

ToolOutcome ToolRun::run(const std::string& tool, const std::vector<std::string>& args) {
    return run_until(tool, args, "", 0);
}

ToolOutcome ToolRun::run_until(const std::string& tool, const std::vector<std::string>& args, const std::string& text,
                               int signal) {
    ToolOutcome o;
    std::vector<std::string> all{path(tool).string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into the strings of `all`, which must not grow or change from here until
    // execv.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return o;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return o;
    }
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::array<char, 4096> buf{};
    ssize_t n;
    // Reading ends when no write end is left open, which is why the parent closes its own copy
    // first.
    while ((n = ::read(fds[0], buf.data(), buf.size())) > 0) {
        o.output.append(buf.data(), static_cast<std::size_t>(n));
        // Searches all output so far, not just the new block, since the text may be split over two
        // reads.
        if (signal != 0 && !o.sent && o.output.find(text) != std::string::npos) {
            ::kill(pid, signal);
            o.sent = true;
        }
    }
    ::close(fds[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    if (WIFEXITED(st)) o.status = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) o.signal = WTERMSIG(st);
    return o;
}

}  // namespace quill::test
