#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format.h"

namespace quill {

class GameMap;

// The cheats, each carried out on the running match by a button of the
// cheats page; nothing is typed. The two switches keep their state in the
// match itself (the fog's see-all flag and the map's aegis), so the display
// can show them and a saved game needs nothing more.
class Cheats {
public:
    struct Entry {
        std::string_view id;
        std::string_view code;
        std::string_view what;
        bool toggle = false;
        std::string_view missing;  // why it cannot be used; empty when it can
    };
    // What a cheat says: an English template and what fills it.
    struct Said {
        std::string text;
        std::vector<FormatArg> args;
    };

    static constexpr double DEATH = 1.0e9;
    static constexpr int GRANT = 1000;

    // In the order the page shows them.
    static const std::array<Entry, 13> LIST;

    // The record with this id, or an empty one.
    static Entry entry(std::string_view id);
    // Whether a switch is on in this match; false for every other id.
    static bool is_on(const GameMap& map, std::string_view id);
    // Carries the cheat out and says what happened.
    static Said apply(GameMap& map, std::string_view id);
    // A button's caption: the code over the "what", with the reason it
    // cannot be used or the switch's state, translated.
    static std::string caption(const GameMap& map, const Entry& e);
};

}  // namespace quill
