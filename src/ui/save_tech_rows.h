#pragma once
#include "ui/save_section.h"

namespace quill {

// The player's researched technologies, in the order researched. Ids the
// rules do not hold are left out; the effects are applied again on load,
// before any building is placed, so buildings come back at their age.
class SaveTechRows : public SaveSection {
public:
    static constexpr size_t MAX_TECHS = 10000;

    void write(const GameMap& map, JsonValue& doc) const override;
    Status check(JsonValue& doc, SaveCheck& check) const override;
    void read(GameMap& map, const JsonValue& doc) const override;
};

}  // namespace quill
