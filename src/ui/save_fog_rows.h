#pragma once
#include "ui/save_section.h"

namespace quill {

// What the player had explored: the fog's snapshot, or an empty text when
// the match has no fog. A snapshot that does not fit the map is dropped, and
// the map then shows only what the units see.
class SaveFogRows : public SaveSection {
public:
    void write(const GameMap& map, JsonValue& doc) const override;
    Status check(JsonValue& doc, SaveCheck& check) const override;
    // Makes the match's fog for the restored reveal setting, then puts the
    // explored cells back.
    void read(GameMap& map, const JsonValue& doc) const override;
};

}  // namespace quill
