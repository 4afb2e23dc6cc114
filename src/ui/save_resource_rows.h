#pragma once
#include <array>
#include <string_view>

#include "ui/save_section.h"

namespace quill {

// The resources on the map in the order of their cells' filling, each a
// row [picture set, variant, column, row, amount left]; a school of fish
// has the set "fish" and its rules unit as the variant. Carcasses are left
// out: the food of a kill is lost with the match.
class SaveResourceRows : public SaveSection {
public:
    static constexpr std::array<std::string_view, 5> SETS = {"trees", "berries", "gold", "stone", "fish"};
    static constexpr int64_t MAX_VARIANT = 65535;
    static constexpr int64_t MAX_AMOUNT = 1000000;

    // Whether a rules unit can be a school of fish: the game's own kinds,
    // or a unit the rules hold.
    static bool fish_kind(int64_t uid);

    void write(const GameMap& map, JsonValue& doc) const override;
    Status check(JsonValue& doc, SaveCheck& check) const override;
    void read(GameMap& map, const JsonValue& doc) const override;
};

}  // namespace quill
