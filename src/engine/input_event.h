#pragma once
#include <string>
#include <string_view>

#include "engine/vec2.h"

namespace quill {

// Kept in rows of a kind; KEY_NAMES follows the same order.
// clang-format off
enum class Key {
    Unknown, Escape, Back, Enter, Backspace, Delete, Tab, Space,
    Left, Right, Up, Down, Home, End, PageUp, PageDown,
    Shift, Ctrl, Alt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Plus, Minus,
};
// clang-format on

// Lower-case names ("escape", "back", "a", "f1", ...) as scripts write them.
std::string_view key_name(Key key);
Key key_from_name(std::string_view name);

// One stream for every kind of input. The left mouse button arrives as
// finger 0, so desktop, tests and touch screens drive the same code.
struct InputEvent {
    enum class Type { TouchDown, TouchMove, TouchUp, Wheel, KeyDown, KeyUp, Text };
    Type type = Type::TouchDown;
    int finger = 0;      // touches
    Vec2 pos;            // touches and wheel: screen pixels
    float wheel = 0.0f;  // wheel: notches, positive away from the user
    Key key = Key::Unknown;
    bool repeat = false;  // keys
    std::string text;     // text input, UTF-8
};

}  // namespace quill
