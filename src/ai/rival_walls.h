#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

class GameMap;

// A computer player's wall ring: a square ring WALL_R cells out from its
// base with an opening of three cells in the middle of each side, a gate
// place across each opening and a zone in front of and behind each opening
// that no other building may take.
//
// Which ring cells its villagers can reach is found by one flood fill from
// the base, bounded to a square a little wider than the ring, the first
// time the ring is asked about; the answer is kept for the match (a saved
// game finds it again).
class RivalWalls {
public:
    static constexpr int WALL_R = 17;
    static constexpr int GATE_HALF = 1;
    static constexpr int RING_CELLS = 8 * WALL_R - 4 * (2 * GATE_HALF + 1);
    // The flood reaches this far beyond the ring, so a path that bends
    // round an obstacle just outside it still counts.
    static constexpr int FLOOD_MARGIN = 6;

    struct GateSite {
        Vec2i origin;
        std::string_view axis;
    };

    // The ring's cells round `base`, in the order walls go up.
    static std::vector<Vec2i> ring(Vec2i base);
    // The four gate places: north, south (along "x"), west, east (along "y").
    static std::array<GateSite, 4> gate_sites(Vec2i base);
    // The four zones kept free of buildings across the openings.
    static std::array<Recti, 4> gate_zones(Vec2i base);
    static bool in_gate_zone(Vec2i base, const Recti& r);

    bool planned() const { return !_cells.empty(); }
    const std::vector<Vec2i>& cells() const { return _cells; }
    // Plans the ring round `base` and floods the seat's walking grid from it.
    void plan(const GameMap& map, Vec2i base, int seat);
    // Off the map, not inland, taken by something other than a wall or
    // gate, or out of the villagers' reach.
    bool blocked(const GameMap& map, Vec2i cell) const;
    // Whether a ring cell holds a wall or gate of any seat.
    static bool walled(const GameMap& map, Vec2i cell);
    // The share of the ring walled or blocked, 0 before it is planned.
    double complete(const GameMap& map) const;

    // The number of cells the flood visited, for the benchmarks.
    int flooded() const { return _flooded; }

private:
    bool _reached(Vec2i cell) const;

    Vec2i _base;
    std::vector<Vec2i> _cells;
    // The flood's square, row by row: 1 where the base's villagers get to.
    std::vector<uint8_t> _reach;
    int _side = 0;
    int _flooded = 0;
};

}  // namespace quill
