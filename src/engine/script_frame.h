#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/input_event.h"

namespace quill {

// What a script asks of one frame: input to push before the frame runs and
// actions for the app.
struct ScriptFrame {
    std::vector<InputEvent> events;
    std::optional<std::string> screenshot;  // save the drawn frame here
    std::optional<std::string> failure;     // the run ends with status 1
    bool quit = false;                      // end the run now, status 0
    bool done = false;                      // no commands left: end the run, status 0
    int line = 0;                           // the command's line, for messages
};

}  // namespace quill
