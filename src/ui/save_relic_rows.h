#pragma once
#include "ui/save_section.h"

namespace quill {

// The relics lying on the ground, as tile positions. A relic that a unit
// carries or a building keeps comes back with that unit's or building's
// row instead.
class SaveRelicRows : public SaveSection {
public:
    static constexpr size_t MAX_ROWS = 1000;

    void write(const GameMap& map, JsonValue& doc) const override;
    Status check(JsonValue& doc, SaveCheck& check) const override;
    void read(GameMap& map, const JsonValue& doc) const override;
};

}  // namespace quill
