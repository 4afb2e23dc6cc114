#pragma once
#include <cmath>

#include "engine/json.h"
#include "engine/result.h"
#include "engine/vec2.h"

namespace quill {

class GameMap;
class SaveCheck;

// One kind of thing in the saved-game document (the resources, the fog,
// the units, ...): its keys are written, checked and built again in this
// one place. SaveGame walks the kinds in the document's order to write and
// check, and in the fixed order of a restore to build; a kind added to the
// game is one more of these, listed there and in the round-trip test.
//
// Checking comes before anything is built: `check` may drop bad rows and
// clamp numbers in the document it is given, or refuse the whole document.
// `read` then trusts what `check` left.
class SaveSection {
public:
    virtual ~SaveSection() = default;

    virtual void write(const GameMap& map, JsonValue& doc) const = 0;
    virtual Status check(JsonValue& doc, SaveCheck& check) const = 0;
    virtual void read(GameMap& map, const JsonValue& doc) const = 0;

    // Tile positions are kept to a thousandth of a cell, so a position read
    // back writes the same text again.
    static double round3(double v) { return std::round(v * 1000.0) / 1000.0; }
    static JsonValue tile_json(Vec2 p) { return JsonValue::array({round3(p.x), round3(p.y)}); }
    static JsonValue cell_json(Vec2i c) { return JsonValue::array({c.x, c.y}); }
};

}  // namespace quill
