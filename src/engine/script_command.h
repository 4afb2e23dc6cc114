#pragma once
#include <string>

#include "engine/input_event.h"
#include "engine/vec2.h"

namespace quill {

// One parsed line of a test script.
struct ScriptCommand {
    enum class Kind { Tap, Drag, Key, Type, Wait, Screenshot, Quit, Custom };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string name;    // the command word as written
    std::string text;    // type: the text; screenshot: the path; custom: the rest of the line
    Vec2 from;           // tap: the point; drag: the start
    Vec2 to;             // drag: the end
    double seconds = 0;  // drag, wait
    Key key = Key::Unknown;
};

}  // namespace quill
