#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace quill::test {

// A real quill-lobby of the build, started on a free port of localhost and
// stopped with SIGTERM when the object goes.
class LobbyProcess {
public:
    explicit LobbyProcess(std::vector<std::string> args);
    ~LobbyProcess();
    LobbyProcess(const LobbyProcess&) = delete;
    LobbyProcess& operator=(const LobbyProcess&) = delete;

    bool started() const { return _port != 0; }
    unsigned short port() const { return _port; }
    // Stops the node and waits for it; its exit status (-1 after a signal).
    int stop();
    bool running();
    // Runs `quill-lobby <args>` to its end (the admin command line).
    static int run(const std::vector<std::string>& args, std::string* output = nullptr);

private:
    pid_t _pid = -1;
    unsigned short _port = 0;
};

}  // namespace quill::test
