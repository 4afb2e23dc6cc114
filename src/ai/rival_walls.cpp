/*
 * Lays out a square wall ring with four gate openings round a base and measures how much of it is
 * closed. plan stores the ring's cells and floods outward from the base to record which cells can
 * be reached on foot. blocked and complete then combine that stored flood with the walls and
 * occupancy the map holds at the time of the call. The flood is a snapshot, so it changes only
 * when plan runs again.
 */
#include "ai/rival_walls.h"

#include <cstdlib>
#include <deque>

#include "units/game_map.h"
#include "units/map_building.h"

namespace quill {

namespace {

// Rectangles are half-open, so ones that merely share an edge do not overlap: x 0 with width 5
// ends before x 5.
bool overlaps(const Recti& a, const Recti& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

std::vector<Vec2i> RivalWalls::ring(Vec2i b) {
    std::vector<Vec2i> out;
    out.reserve(RING_CELLS);
    // Each corner is produced by two sides; dropping the repeat keeps complete from counting it
    // twice.
    const auto add = [&](Vec2i c) {
        for (Vec2i o : out) {
            if (o == c) return;
        }
        out.push_back(c);
    };
    for (int i = -WALL_R; i <= WALL_R; ++i) {
        // Leaves the middle of each side open for the gates.
        if (std::abs(i) <= GATE_HALF) continue;
        add({b.x + i, b.y - WALL_R});
        add({b.x + i, b.y + WALL_R});
        add({b.x - WALL_R, b.y + i});
        add({b.x + WALL_R, b.y + i});
    }
    return out;
}

std::array<RivalWalls::GateSite, 4> RivalWalls::gate_sites(Vec2i b) {
    return {{{{b.x - GATE_HALF, b.y - WALL_R}, "x"},
             {{b.x - GATE_HALF, b.y + WALL_R}, "x"},
             {{b.x - WALL_R, b.y - GATE_HALF}, "y"},
             {{b.x + WALL_R, b.y - GATE_HALF}, "y"}}};
}

std::array<Recti, 4> RivalWalls::gate_zones(Vec2i b) {
    // Each zone is 5 cells along the wall and 9 across it, reaching 4 cells to either side of the
    // ring line.
    constexpr int R = WALL_R;
    return {{{b.x - 2, b.y - R - 4, 5, 9},
             {b.x - 2, b.y + R - 4, 5, 9},
             {b.x - R - 4, b.y - 2, 9, 5},
             {b.x + R - 4, b.y - 2, 9, 5}}};
}

bool RivalWalls::in_gate_zone(Vec2i base, const Recti& r) {
    for (const Recti& z : gate_zones(base)) {
        if (overlaps(z, r)) return true;
    }
    return false;
}

bool RivalWalls::walled(const GameMap& map, Vec2i cell) {
    const MapBuilding* w = map.walls.at(cell);
    return w && w->alive && w->is_wall_or_gate();
}

void RivalWalls::plan(const GameMap& map, Vec2i base, int seat) {
    _base = base;
    _cells = ring(base);
    const int half = WALL_R + 1 + FLOOD_MARGIN;
    // Odd, so the base sits in the middle cell: a half of 20 gives a side of 41.
    _side = 2 * half + 1;
    _reach.assign(size_t(_side) * size_t(_side), 0);
    _flooded = 0;
    const PathGrid& grid = map.grid_of(seat);
    const auto slot = [&](Vec2i c) {
        return size_t(c.y - base.y + half) * size_t(_side) + size_t(c.x - base.x + half);
    };
    // The Town Center stands on the base; its villagers walk off any side of it.
    const auto open = [&](Vec2i c) {
        if (std::abs(c.x - base.x) <= 2 && std::abs(c.y - base.y) <= 2) return map.in_bounds(c);
        // Standing walls count as passable, so a finished stretch does not make the ground beyond
        // it look unreachable.
        return !grid.is_solid(c) || walled(map, c);
    };
    std::deque<Vec2i> todo;
    if (open(base)) {
        _reach[slot(base)] = 1;
        todo.push_back(base);
    }
    constexpr Vec2i STEPS[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!todo.empty()) {
        const Vec2i c = todo.front();
        todo.pop_front();
        ++_flooded;
        for (Vec2i s : STEPS) {
            const Vec2i n{c.x + s.x, c.y + s.y};
            // Must precede slot, whose index is valid only inside the square.
            if (std::abs(n.x - base.x) > half || std::abs(n.y - base.y) > half) continue;
            uint8_t& seen = _reach[slot(n)];
            if (seen || !open(n)) continue;
            // Marked when queued, not when taken out, so a cell enters the queue once.
            seen = 1;
            todo.push_back(n);
        }
    }
}

bool RivalWalls::_reached(Vec2i cell) const {
    const int half = (_side - 1) / 2;
    const int dx = cell.x - _base.x + half, dy = cell.y - _base.y + half;
    if (dx < 0 || dy < 0 || dx >= _side || dy >= _side) return false;
    return _reach[size_t(dy) * size_t(_side) + size_t(dx)] != 0;
}

bool RivalWalls::blocked(const GameMap& map, Vec2i cell) const {
    if (!map.in_bounds(cell)) return true;
    const size_t i = size_t(map.index(cell));
    if (i >= map.inland.size() || !map.inland[i]) return true;
    if (map.is_occupied(cell) && !walled(map, cell)) return true;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const Vec2i n{cell.x + dx, cell.y + dy};
            // Someone must be able to stand beside the cell to build there, so a neighbour that is
            // itself walled does not count.
            if ((dx || dy) && _reached(n) && !walled(map, n)) return false;
        }
    }
    return true;
}

double RivalWalls::complete(const GameMap& map) const {
    if (_cells.empty()) return 0.0;
    int done = 0;
    for (Vec2i c : _cells) {
        // Cells that cannot be built on count as done, or the ring could never reach 1. Of 100
        // cells, 60 walled and 10 blocked give 0.7.
        if (walled(map, c) || blocked(map, c)) ++done;
    }
    return double(done) / double(_cells.size());
}

}  // namespace quill
