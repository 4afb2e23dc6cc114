#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "engine/script_command.h"
#include "engine/script_frame.h"
#include "engine/script_hook.h"

namespace quill {

// Drives the app from a test script, one command a line:
//   tap X Y | drag X1 Y1 X2 Y2 SECONDS | key NAME | type TEXT | wait SECONDS
//   screenshot FILE.png | quit      (plus commands added with add_command)
// The whole script is checked when loaded, so a typo fails before the run
// starts. Each command takes one frame, except wait and drag which last
// their time; time is counted in whole microseconds so fixed steps add up
// exactly.
class ScriptRunner {
public:
    static constexpr size_t MAX_SCRIPT_BYTES = 1 << 20;
    static constexpr size_t MAX_LINE_BYTES = 4096;
    static constexpr double MAX_SECONDS = 3600.0;
    static constexpr float MAX_COORD = 100000.0f;

    // Register before load(); a name of the built-in language cannot be replaced.
    bool add_command(std::string name, ScriptHook hook);

    // Failures read "line N: why".
    Status load(std::string_view text);
    // Failures read "FILE: line N: why".
    Status load_file(const std::string& path);

    // The input and actions of the next frame, which lasts `dt_us`.
    ScriptFrame next_frame(int64_t dt_us);

    bool finished() const { return _next >= _commands.size(); }
    const std::vector<ScriptCommand>& commands() const { return _commands; }

private:
    Status parse_line(std::string_view line, int number);
    void finish_command();

    std::map<std::string, ScriptHook, std::less<>> _hooks;
    std::vector<ScriptCommand> _commands;
    size_t _next = 0;
    // Progress of the running wait or drag.
    bool _started = false;
    int64_t _elapsed_us = 0;
};

}  // namespace quill
