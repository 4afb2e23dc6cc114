#pragma once
#include "ui/save_section.h"

namespace quill {

// The match's own values: difficulty, clock, the player's stock, the
// director's raids, trees felled, the match settings and the victory
// countdowns. A stock amount the document lacks counts 0. The market's
// prices are not kept: a loaded game trades at the market's own start.
class SaveMatchRows : public SaveSection {
public:
    static constexpr double MAX_TIME = 1e9;  // game seconds
    static constexpr int64_t MAX_STOCK = 1000000000;
    static constexpr int64_t MAX_COUNT = 1000000000;

    void write(const GameMap& map, JsonValue& doc) const override;
    Status check(JsonValue& doc, SaveCheck& check) const override;
    void read(GameMap& map, const JsonValue& doc) const override;
};

}  // namespace quill
