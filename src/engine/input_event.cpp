/*
 * Converts between Key values and their names through one table indexed by the enum's numeric
 * value. key_name reads the table directly, while key_from_name searches it and then a short list
 * of alternative spellings, so an alias is accepted as input but never returned as output.
 */
#include "engine/input_event.h"

#include <array>
#include <utility>

#include "engine/ascii.h"

namespace quill {

namespace {

// Indexed by Key; the order must follow the enum.
// clang-format off
constexpr std::array<std::string_view, static_cast<size_t>(Key::Minus) + 1> KEY_NAMES = {
    "unknown", "escape", "back", "enter", "backspace", "delete", "tab", "space",
    "left", "right", "up", "down", "home", "end", "pageup", "pagedown",
    "shift", "ctrl", "alt",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "plus", "minus",
};
// clang-format on

static_assert(KEY_NAMES[static_cast<size_t>(Key::Z)] == "z");
// Too few initialisers would still compile, leaving empty names at the end, so these row-end
// checks catch a name dropped from a row up to theirs.
static_assert(KEY_NAMES[static_cast<size_t>(Key::Num9)] == "9");
static_assert(KEY_NAMES[static_cast<size_t>(Key::F12)] == "f12");

}  // namespace

std::string_view key_name(Key key) {
    auto i = static_cast<size_t>(key);
    // A value outside the table, even a negative one cast to a huge size_t, reads as "unknown".
    return i < KEY_NAMES.size() ? KEY_NAMES[i] : KEY_NAMES[0];
}

Key key_from_name(std::string_view name) {
    // A few spellings people write in scripts besides the canonical names.
    static constexpr std::pair<std::string_view, Key> ALIASES[] = {
        {"esc", Key::Escape},   {"return", Key::Enter}, {"del", Key::Delete},
        {"control", Key::Ctrl}, {"pgup", Key::PageUp},  {"pgdn", Key::PageDown},
    };
    for (size_t i = 1; i < KEY_NAMES.size(); ++i) {
        if (Ascii::equal_folded(name, KEY_NAMES[i])) return static_cast<Key>(i);
    }
    for (const auto& [alias, key] : ALIASES) {
        if (Ascii::equal_folded(name, alias)) return key;
    }
    return Key::Unknown;
}

}  // namespace quill
