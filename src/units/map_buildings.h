#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

class Building;
class GameMap;
class MapBuilding;
class Mob;

// Buildings, walls and gates on the map: where a building may stand,
// putting one on the map (its cells taken on every grid, units moved off
// it, walls and gates entered by cell), and taking one off (destruction
// with rubble, deconstruction with its refund, a monk's takeover), with the
// defeat and conquest checks that hang on buildings. It keeps no state of
// its own, so the map makes one on the spot for each operation.
//
// Freeing a building's cells does not simply open them: each is worked out
// again from what still stands there (another building, a farm, a gate, a
// resource), so cells two things shared stay as the one left needs them.
//
// Placing takes its kind and footprint from outside (saved games, the
// online link): a kind the building table lacks, or a footprint not wholly
// on the map, is refused with nothing made. Whether the ground is free is
// the caller's question (can_place) and not asked again.
class MapBuildings {
public:
    // Units on a new building go to an open cell this many rings out.
    static constexpr int MOVE_OFF_RINGS = 6;
    // Gates and rubble.
    static constexpr int GATE_CELLS = 3;
    static constexpr int RUBBLE_SIZES = 3;
    // A dock stands on at least this many wet cells and one dry one.
    static constexpr int DOCK_WET = 3;

    // Wall piece pictures.
    static constexpr int PIECE_ALONG_Y = 0;
    static constexpr int PIECE_ALONG_X = 1;
    static constexpr int PIECE_POST = 2;
    static constexpr int PIECE_RISING = 3;   // from (+1, -1) to (-1, +1)
    static constexpr int PIECE_FALLING = 4;  // from (-1, -1) to (+1, +1)

    using Cells = std::set<std::pair<int, int>>;  // (x, y)

    explicit MapBuildings(GameMap& map) : _map(map) {}

    // A gate's or a square's cells from an origin, without a building.
    static Recti footprint(std::string_view kind, Vec2i origin, std::string_view axis);

    bool can_place(std::string_view kind, Vec2i origin, std::string_view axis = "x") const;
    Building* place_building(std::string_view kind, Vec2i origin, bool finished, std::string_view axis = "x");
    Building* place_foe_building(std::string_view kind, Vec2i origin, bool finished, std::string_view axis = "x",
                                 int seat = 1);

    void set_gate_locked(MapBuilding& gate, bool locked);
    void set_gate_cells(const MapBuilding& gate);
    // The picture of a wall piece at a cell from its neighbours of a seat
    // (-1: the seat of the wall there, else 0); planned cells count as wall.
    int wall_piece(Vec2i cell, const Cells& planned = {}, int seat = -1) const;
    // Every wall in the nine cells round `cell` takes its piece again.
    void redraw_walls_around(Vec2i cell);

    Building* convert_building(MapBuilding& building, int seat);
    void on_building_destroyed(MapBuilding& building, bool quiet = false);
    void on_foe_destroyed(MapBuilding& building);
    // Pays back the building's refund and removes it quietly; the text to
    // show, translated. A Town Center is never deconstructed (its refusal
    // comes back instead).
    std::string deconstruct(MapBuilding& building);
    static bool can_deconstruct(const MapBuilding& building);
    void add_tc_decal(Building& tc);

    // Occupancy and path grids for the cells of `rect`, each worked out
    // from what stands there now, `gone` left out.
    void refresh_cells(const Recti& rect, const MapBuilding* gone = nullptr);
    // Units standing on `rect` go to the first cell open on their own grid
    // on rings round their cell; their paths are dropped.
    void move_units_off(const Recti& rect);

private:
    Building* _place(std::unique_ptr<Building> b, std::string_view kind, Vec2i origin, bool finished,
                     std::string_view axis, int seat);
    void _take_cells(const MapBuilding& b);
    void _register_walls(MapBuilding& b);
    void _unregister_walls(const MapBuilding& b);
    void _leave_rubble(const MapBuilding& b);
    void _check_conquest();
    void _check_defeat();

    GameMap& _map;
};

}  // namespace quill
