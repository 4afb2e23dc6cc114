#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/spot_claims.h"
#include "core/terrain_blend.h"
#include "engine/path_grid.h"
#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

class Alliances;

// The map's path grids and every question of where a thing may walk.
//
// One grid per purpose over the whole map: the land grid of each seat 0 to 4
// (seat 0's is `astar`, seat 1's `bstar`, which also serves any seat without
// a grid of its own), one for ships (`wastar`: deep water) and one for wild
// animals (`agrid`: grass and dirt). The land grids differ only on gates,
// which open to their owner's allies. Made from the terrain once; after that
// only set_solid and set_gate change them, one cell at a time.
//
// A copy of the terrain ids is kept, since marking depends on what lies under
// a cell and the terrain never changes once generated. Every cell question is
// safe outside the map: it answers solid (and never water), so callers at the
// edge cannot read past the grids.
//
// Searches are const but not reentrant (the grids keep their scratch): main
// thread only, one search at a time.
class PathGrids {
public:
    using Path = std::vector<Vec2i>;

    static constexpr int SEATS = 5;
    // Extra cost of a cell beside a building that another unit was promised.
    static constexpr double SPOT_SHARE = 2.5;
    // Game seconds such a promise lasts.
    static constexpr double SPOT_HOLD = 4.0;
    // A unit caught on a solid cell starts from a free cell this near.
    static constexpr int START_RADIUS = 4;
    // Goals tried by adjacent_path and adjacent_water_path.
    static constexpr int MAX_GOALS = 4;
    static constexpr int SPREAD_RINGS = 12;
    static constexpr int NAVAL_CANDIDATES = 14;
    static constexpr Vec2i NONE{-1, -1};

    // Something a ship may shoot at: its tile position and, for a building,
    // half its side (added to the ship's range).
    struct Mark {
        Vec2 tp;
        double half_side = 0.0;
    };

    PathGrids() = default;

    // `tgrid` is size * size terrain ids, row by row; missing cells count as
    // grass.
    void build(int size, std::span<const uint8_t> tgrid);

    int size() const { return _size; }
    bool in_bounds(Vec2i c) const { return c.x >= 0 && c.y >= 0 && c.x < _size && c.y < _size; }
    // -1 outside the map.
    int terrain_at(Vec2i c) const { return in_bounds(c) ? _terrain[index(c)] : -1; }
    // Inside the map and deep water.
    bool is_water(Vec2i c) const { return terrain_at(c) == TerrainBlend::WATER; }
    // Solid in the player's land grid; outside the map too.
    bool is_solid(Vec2i c) const { return _land[0].is_solid(c); }
    // Solid in the grid a mover of these flags and seat uses.
    bool blocked(Vec2i c, bool naval, bool wild, int team) const { return grid_for(naval, wild, team).is_solid(c); }

    const PathGrid& astar() const { return _land[0]; }
    const PathGrid& bstar() const { return _land[1]; }
    const PathGrid& wastar() const { return _water; }
    const PathGrid& agrid() const { return _animal; }
    // The land grid of a seat: 0 to 4 their own, any other seat seat 1's.
    const PathGrid& grid_of(int seat) const { return _land[seat >= 0 && seat < SEATS ? seat : 1]; }
    const PathGrid& grid_for(bool naval, bool wild, int team) const {
        return naval ? _water : wild ? _animal : grid_of(team);
    }

    // A thing appears (v) or goes on a cell. On deep water only the water grid
    // takes v; elsewhere every land grid takes v, and the animal grid too,
    // except that beach and shallows stay solid for animals.
    void set_solid(Vec2i c, bool v);
    // Gate cells, as the alliances stand now: solid in a seat's land grid when
    // the owner is of another group or the gate is locked; always solid for
    // animals; ships are not concerned.
    void set_gate(std::span<const Vec2i> cells, int owner, bool locked, const Alliances& alliances);

    // From a tile position to a cell, both ends included; empty when `to` is
    // outside, solid or out of reach.
    Path find_path(Vec2 from, Vec2i to, bool naval, bool wild, int team) const;
    // A land path to a free cell beside a rectangle (a building), preferring
    // cells nobody was sent to in the last SPOT_HOLD seconds. `now` is the
    // game time.
    Path adjacent_path(Vec2 from, const Recti& rect, int team, double now);
    // A water path to a free water cell beside a rectangle (a dock).
    Path adjacent_water_path(Vec2 from, const Recti& rect) const;
    // A water cell from which a ship at `from` with range r reaches `target`;
    // NONE when there is none.
    Vec2i firing_cell(Vec2 from, Vec2 target, double r) const;
    // Index of the first of `marks` (nearer than max_d to p, nearest first,
    // at most NAVAL_CANDIDATES tried) a ship at p can shoot from some water
    // cell; -1 when none. The caller lists buildings before units.
    int naval_target(Vec2 p, double r, double max_d, std::span<const Mark> marks) const;
    // The first cell on growing square rings round `c` not blocked for the
    // water grid (naval), the animal grid (wild) or else the player's land
    // grid; `c` itself when none is within max_r.
    Vec2i free_cell_near(Vec2i c, int max_r, bool naval = false, bool wild = false) const;
    Vec2i free_water_near(Vec2i c, int max_r) const { return free_cell_near(c, max_r, true, false); }
    // Up to n free land cells round `c`, nearest rings first.
    std::vector<Vec2i> spread_cells(Vec2i c, int n) const;

    SpotClaims& claims() { return _claims; }
    const SpotClaims& claims() const { return _claims; }

    // A tile position's cell: rounded, halves away from zero.
    static Vec2i cell_of(Vec2 tp);
    // Straight-line distances in cells, in doubles: what decides a cell must
    // be the same on every device.
    static double distance(Vec2 a, Vec2 b);
    static double distance(Vec2i a, Vec2i b) {
        return distance(Vec2{float(a.x), float(a.y)}, Vec2{float(b.x), float(b.y)});
    }

private:
    int index(Vec2i c) const { return c.y * _size + c.x; }
    Path first_path(Vec2 from, std::span<const Vec2i> goals, bool naval, int team, Vec2i* reached) const;

    int _size = 0;
    std::vector<uint8_t> _terrain;
    std::array<PathGrid, SEATS> _land;
    PathGrid _water;
    PathGrid _animal;
    SpotClaims _claims;
};

}  // namespace quill
