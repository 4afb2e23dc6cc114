#pragma once
#include <functional>
#include <string_view>

#include "ui/save_section.h"
#include "units/economy.h"

namespace quill {

class MapBuilding;

// Standing buildings, one object a building: the player's under
// "buildings", the other seats' under "foes" (those only with computer
// players, each with its owner "ow", 1 to 4). The common keys are the kind
// "k" and the top-left cell "o"; the rest ("done", "work", "hp", the
// training queue, a farm's food, the research running, a gate's axis and
// lock, relics kept, reseeds) the building classes keep. Rows of unknown
// kinds, footprints off the map or over another building's, and spent hit
// points are left out; research of an unknown technology is dropped, and
// queued kinds the rules do not hold leave the queue, which keeps at most a
// full queue (the building then keeps only what it trains).
//
// Writing and making a building belong to the building classes: `hooks`
// call their rows (Building::save_row, Building::restore) unless replaced.
class SaveBuildingRows : public SaveSection {
public:
    static constexpr size_t MAX_QUEUE = Economy::QUEUE_MAX;  // a full training queue
    static constexpr double MAX_AMOUNT = 10000000.0;         // hit points, work, food, seconds
    static constexpr int64_t MAX_COUNT = 1000;               // relics kept, reseeds paid

    struct Hooks {
        // Adds a standing building's keys to a row that holds "k" and "o"
        // (and "ow" for another seat's); false for one that is not saved.
        std::function<bool(const MapBuilding& building, JsonValue& row)> write;
        // Places the building of a checked row for a seat (0 the player)
        // with its keys put back.
        std::function<MapBuilding*(GameMap& map, const JsonValue& row, int seat)> make;
    };
    static Hooks& hooks();
    // The building classes' own rows.
    static Hooks defaults();

    // `foes`: the other seats' list rather than the player's.
    explicit SaveBuildingRows(bool foes) : _foes(foes) {}
    std::string_view key() const { return _foes ? "foes" : "buildings"; }

    void write(const GameMap& map, JsonValue& doc) const override;
    Status check(JsonValue& doc, SaveCheck& check) const override;
    void read(GameMap& map, const JsonValue& doc) const override;

private:
    Result<JsonValue> check_row(JsonValue row, SaveCheck& check, std::vector<bool>& taken) const;

    bool _foes;
};

}  // namespace quill
