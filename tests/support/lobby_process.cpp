/*
 * Starts the lobby binary as a child process with its standard output on a pipe and reads the
 * first line to learn the port. A port of 0 afterwards means the start failed, whether at the
 * pipe, the fork, the exec or the wait for that line.
 */
#include "support/lobby_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "support/tool_run.h"

namespace quill::test {

namespace {

// The pointers lead into exe and args, so both must stay alive and unchanged until the exec; execv
// needs the closing null.
std::vector<char*> argv_of(const std::string& exe, std::vector<std::string>& args) {
    std::vector<char*> v{const_cast<char*>(exe.c_str())};
    for (auto& a : args) v.push_back(a.data());
    v.push_back(nullptr);
    return v;
}

}  // namespace

LobbyProcess::LobbyProcess(std::vector<std::string> args) {
    std::string exe = ToolRun::path("quill-lobby").string();
    if (std::find(args.begin(), args.end(), "--port") == args.end()) {
        // Port 0 lets the system pick a free one, so tests running side by side don't collide.
        args.insert(args.end(), {"--port", "0"});
    }
    if (std::find(args.begin(), args.end(), "--bind") == args.end()) args.insert(args.end(), {"--bind", "127.0.0.1"});
    int out[2];
    if (pipe(out) != 0) return;
    auto argv = argv_of(exe, args);
    _pid = fork();
    if (_pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execv(exe.c_str(), argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and buffers inherited from
        // the test process.
        _exit(127);
    }
    // With the parent's write end closed, a child that dies early shows as end of file, not as a
    // wait for the full deadline.
    close(out[1]);
    // The node's first line names its port.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        // Short waits let the loop look at the deadline again while the child is silent.
        if (::poll(&p, 1, 200) <= 0) continue;
        char buf[256];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, std::size_t(n));
    }
    close(out[0]);
    auto colon = line.rfind(':', line.find('\n'));
    if (line.starts_with("quill-lobby listening on") && colon != std::string::npos)
        _port = static_cast<unsigned short>(std::atoi(line.c_str() + colon + 1));
}

LobbyProcess::~LobbyProcess() { stop(); }

bool LobbyProcess::running() {
    if (_pid <= 0) return false;
    int status = 0;
    return waitpid(_pid, &status, WNOHANG) == 0;
}

int LobbyProcess::stop() {
    if (_pid <= 0) return -1;
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
    // Forgetting the pid makes a second stop, such as the destructor's, return -1 without
    // signalling anything.
    _pid = -1;
    _port = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int LobbyProcess::run(const std::vector<std::string>& args, std::string* output) {
    auto r = ToolRun::run("quill-lobby", args);
    if (output) *output = r.output;
    return r.status;
}

}  // namespace quill::test
