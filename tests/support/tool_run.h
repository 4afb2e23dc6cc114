#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace quill::test {

// How a tool of the build ended and what it printed on both streams.
struct ToolOutcome {
    int status = -1;    // the exit status; -1 when a signal ended it
    int signal = 0;     // the signal that ended it, else 0
    bool sent = false;  // run_until: the signal was sent
    std::string output;
};

// Runs the build's own executables (beside the tests) without a shell, so
// paths need no quoting.
class ToolRun {
public:
    static std::filesystem::path path(const std::string& tool);
    static ToolOutcome run(const std::string& tool, const std::vector<std::string>& args);
    // As run, sending `signal` once (the first time the output holds `text`).
    static ToolOutcome run_until(const std::string& tool, const std::vector<std::string>& args, const std::string& text,
                                 int signal);
};

}  // namespace quill::test
