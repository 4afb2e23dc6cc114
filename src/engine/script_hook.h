#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "engine/script_frame.h"

namespace quill {

// A command added to the script language by another module (the widget
// commands). A failure's message says what went wrong.
struct ScriptHook {
    // At load time, on the rest of the line; may be empty to accept any.
    std::function<Status(std::string_view args)> check;
    // On the command's frame; may add events to the frame.
    std::function<Status(std::string_view args, ScriptFrame& frame)> run;
    // The line starts with SECONDS: a failing run is tried again every frame
    // until it passes or that long has gone, so a script can wait on what
    // another process does without guessing how long it takes.
    bool retries = false;
};

}  // namespace quill
