#pragma once
#include <array>
#include <functional>
#include <string_view>

#include "ui/save_section.h"

namespace quill {

class Mob;

// Units and wild animals, one object a unit: the common keys "k" (kind),
// "t" (seat), "p" (tile position) and "hp", then what its kind keeps (a
// soldier's stance and post, a villager's load and job, an animal's home,
// the building holding a garrisoned unit, a ship's hold, job and school). Rows of unknown kinds, seats
// outside 0 to 4 and the wild seat, positions off the map and spent hit
// points are left out; a version-6 document's wild seat 2 is read as 9.
//
// What each kind keeps and how it is made again belongs to the unit
// classes: each unit writes its row (save_row, for the kinds save_list
// names "mobs") and Mob::restore makes it again from a checked row. `hooks`
// stand in for both when set.
class SaveMobRows : public SaveSection {
public:
    static constexpr size_t MAX_ROWS = 50000;
    static constexpr double MAX_HP = 1000000.0;
    static constexpr int64_t MAX_CARRY = 100000;
    static constexpr double MIN_FACTOR = 0.01;  // a difficulty factor on hit points or damage
    static constexpr int V6_WILD = 2;
    static constexpr std::array<std::string_view, 2> STANCES = {"attack", "guard"};
    static constexpr std::array<std::string_view, 7> JOBS = {"gather", "farm", "build", "repair", "hunt", "fish", ""};
    static constexpr std::array<std::string_view, 6> LOADS = {"wood", "food", "gold", "stone", "fish", ""};

    struct Hooks {
        // Adds a live unit's "hp" and its kind's keys to a row that holds
        // the common ones; false for a unit that is not saved (a ghost).
        std::function<bool(const Mob& unit, JsonValue& row)> write;
        // Makes the unit of a checked row on the map (an animal for the wild
        // seat), with its hit points and its kind's keys put back.
        std::function<Mob*(GameMap& map, const JsonValue& row)> make;
    };
    static Hooks& hooks();

    // "villager", a rules unit id in decimal that the rules hold and not as
    // a building, or (with `animals`) an animal kind of the definitions.
    static bool known_kind(std::string_view kind, bool animals);
    static bool animal_kind(std::string_view kind);

    void write(const GameMap& map, JsonValue& doc) const override;
    Status check(JsonValue& doc, SaveCheck& check) const override;
    void read(GameMap& map, const JsonValue& doc) const override;

private:
    // The row cleaned, or why it is left out.
    static Result<JsonValue> check_row(JsonValue row, SaveCheck& check);
};

}  // namespace quill
