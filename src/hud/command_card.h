#pragma once
#include <functional>
#include <string>

#include "core/defs.h"
#include "engine/color.h"

namespace quill {

// One card of the command strip, as the deck builds it: what it shows and
// what a tap on it does. Texts are in the player's language already. The
// icon is a key the strip turns into a picture: "g:" and a glyph name,
// "u:" and a unit kind, "b:" and a building kind, "t:" and an age
// technology (its Town Center's picture).
class CommandCard {
public:
    std::string id;  // "train:83", "trade", "tech:22", "build:house", ...
    std::string icon;
    Color icon_tint{1.0f, 1.0f, 1.0f, 1.0f};
    std::string title;
    std::string sub;
    Defs::ResCost cost;
    Color fill;
    // Below 1 for cards shown as locked or not ready.
    float opacity = 1.0f;
    std::function<void()> action;
};

}  // namespace quill
