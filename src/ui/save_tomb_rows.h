#pragma once
#include "ui/save_section.h"

namespace quill {

// The graves standing on the map: where ("p", a tile position) and how long
// each has stood ("t", game seconds), so they fade on after a load.
class SaveTombRows : public SaveSection {
public:
    static constexpr size_t MAX_ROWS = 10000;

    void write(const GameMap& map, JsonValue& doc) const override;
    Status check(JsonValue& doc, SaveCheck& check) const override;
    void read(GameMap& map, const JsonValue& doc) const override;
};

}  // namespace quill
