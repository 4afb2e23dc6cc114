/*
 * Keeps solid-cell grids for each seat's land units, for ships and for animals, and answers path
 * and position queries on them. build derives the grids from terrain; set_solid and set_gate then
 * change cells as things are placed or removed. The path queries order their goal cells by
 * distance and pass them through first_path to find_path, which picks the grid. adjacent_path also
 * records claims, so that units sent to one rectangle spread round it.
 */
#include "core/path_grids.h"

#include <algorithm>
#include <cmath>

#include "core/alliances.h"
#include "core/square_ring.h"

namespace quill {

namespace {

Vec2 centre_of(Vec2i c) { return {float(c.x), float(c.y)}; }

// The ring one cell outside a rectangle, x outer, y inner.
template <class Fn>
void around(const Recti& r, Fn&& fn) {
    // The bounds reach one cell past each side, corners included: a 2 by 2 rectangle gives 16 - 4
    // = 12 cells. Cells off the map are passed on too.
    for (int x = r.x - 1; x <= r.x + r.w; ++x)
        for (int y = r.y - 1; y <= r.y + r.h; ++y) {
            const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
            if (!inside) fn(Vec2i{x, y});
        }
}

}  // namespace

double PathGrids::distance(Vec2 a, Vec2 b) {
    const double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

Vec2i PathGrids::cell_of(Vec2 tp) {
    const auto round = [](float v) {
        if (!std::isfinite(v)) return 0;
        const double r = std::round(double(v));
        // Clamped before the cast, since converting a value outside int's range is undefined. The
        // limit also leaves room to add a search radius without overflow.
        return int(std::clamp(r, -1e9, 1e9));
    };
    return {round(tp.x), round(tp.y)};
}

void PathGrids::build(int size, std::span<const uint8_t> tgrid) {
    _size = std::clamp(size, 0, PathGrid::MAX_SIDE);
    const size_t n = size_t(_size) * size_t(_size);
    _terrain.assign(n, 0);
    std::copy_n(tgrid.begin(), std::min(n, tgrid.size()), _terrain.begin());
    for (auto& g : _land) g = PathGrid(_size, _size);
    _water = PathGrid(_size, _size);
    _animal = PathGrid(_size, _size);
    _claims.clear();
    for (int y = 0; y < _size; ++y)
        for (int x = 0; x < _size; ++x) {
            const Vec2i c{x, y};
            const uint8_t t = _terrain[index(c)];
            const bool water = t == TerrainBlend::WATER;
            // Shallows and beaches are open to land units but solid to ships and animals; deep
            // water is open to ships alone.
            if (water)
                for (auto& g : _land) g.set_solid(c, true);
            if (!water) _water.set_solid(c, true);
            if (water || t == TerrainBlend::SHALLOWS || t == TerrainBlend::BEACH) _animal.set_solid(c, true);
        }
}

void PathGrids::set_solid(Vec2i c, bool v) {
    if (!in_bounds(c)) return;
    const uint8_t t = _terrain[index(c)];
    // On deep water only the ship grid changes, so freeing such a cell cannot open it to land
    // units or animals.
    if (t == TerrainBlend::WATER) {
        _water.set_solid(c, v);
        return;
    }
    for (auto& g : _land) g.set_solid(c, v);
    // Freeing a shore cell must not let animals in, so its terrain is checked again.
    _animal.set_solid(c, v || t == TerrainBlend::BEACH || t == TerrainBlend::SHALLOWS);
}

void PathGrids::set_gate(std::span<const Vec2i> cells, int owner, bool locked, const Alliances& alliances) {
    for (const Vec2i c : cells) {
        if (!in_bounds(c)) continue;
        // A locked gate is solid for every seat; an unlocked one only for seats not allied with
        // the owner. Animals are kept out either way.
        for (int seat = 0; seat < SEATS; ++seat) _land[seat].set_solid(c, locked || !alliances.allied(owner, seat));
        _animal.set_solid(c, true);
    }
}

PathGrids::Path PathGrids::find_path(Vec2 from, Vec2i to, bool naval, bool wild, int team) const {
    if (_size <= 0) return {};
    const PathGrid& grid = grid_for(naval, wild, team);
    Vec2i start = cell_of(from);
    start.x = std::clamp(start.x, 0, _size - 1);
    start.y = std::clamp(start.y, 0, _size - 1);
    if (grid.is_solid(to)) return {};
    // A unit on a cell that just became solid walks off from a free one; for
    // land the nearest cell free for the player serves every seat.
    if (grid.is_solid(start)) start = free_cell_near(start, START_RADIUS, naval, wild);
    return grid.find_path(start, to);
}

PathGrids::Path PathGrids::first_path(Vec2 from, std::span<const Vec2i> goals, bool naval, int team,
                                      Vec2i* reached) const {
    // Each goal tried costs a path search, so the cap bounds the work when many goals cannot be
    // reached. Goals come in order of preference.
    const size_t tries = std::min<size_t>(goals.size(), MAX_GOALS);
    for (size_t i = 0; i < tries; ++i) {
        Path p = find_path(from, goals[i], naval, false, team);
        if (!p.empty()) {
            if (reached) *reached = goals[i];
            return p;
        }
    }
    return {};
}

PathGrids::Path PathGrids::adjacent_path(Vec2 from, const Recti& rect, int team, double now) {
    struct Candidate {
        Vec2i cell;
        double cost;
    };
    std::vector<Candidate> cands;
    around(rect, [&](Vec2i c) {
        if (!in_bounds(c) || is_solid(c)) return;
        double cost = distance(from, centre_of(c));
        // A claimed cell is not ruled out, only made dearer, so it can still be used when the free
        // ones are much farther or cut off.
        if (_claims.claimed(rect, c, now)) cost += SPOT_SHARE;
        cands.push_back({c, cost});
    });
    // A stable sort keeps equal costs in ring order, so the choice does not depend on the
    // library's sort.
    std::stable_sort(cands.begin(), cands.end(),
                     [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
    std::vector<Vec2i> goals;
    goals.reserve(cands.size());
    for (const auto& c : cands) goals.push_back(c.cell);
    Vec2i reached{};
    Path p = first_path(from, goals, false, team, &reached);
    // Claims the cell the path really leads to, which may not be the cheapest, and only when a
    // path was found.
    if (!p.empty()) _claims.claim(rect, reached, now + SPOT_HOLD);
    return p;
}

PathGrids::Path PathGrids::adjacent_water_path(Vec2 from, const Recti& rect) const {
    struct Candidate {
        Vec2i cell;
        double d2;
    };
    std::vector<Candidate> cands;
    around(rect, [&](Vec2i c) {
        if (_water.is_solid(c)) return;
        const double dx = double(c.x) - from.x, dy = double(c.y) - from.y;
        // The squared distance gives the same order as the distance, so no root is taken.
        cands.push_back({c, dx * dx + dy * dy});
    });
    std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) { return a.d2 < b.d2; });
    std::vector<Vec2i> goals;
    for (const auto& c : cands) goals.push_back(c.cell);
    return first_path(from, goals, true, 0, nullptr);
}

Vec2i PathGrids::firing_cell(Vec2 from, Vec2 target, double r) const {
    // Aims for 85 percent of the range but at least one cell: r = 10 gives 8.5, r = 1 gives 1. An
    // infinite or NaN range ends at the next test.
    const double reach = std::max(0.85 * r, 1.0);
    if (!std::isfinite(reach)) return NONE;
    const Vec2i t = cell_of(target);
    // Bounded by the map: a huge range scans at most the whole map.
    const int k = int(std::min(std::ceil(reach), double(_size)));
    Vec2i best = NONE;
    double best_d = 0.0;
    for (int x = std::max(0, t.x - k); x <= std::min(_size - 1, t.x + k); ++x)
        for (int y = std::max(0, t.y - k); y <= std::min(_size - 1, t.y + k); ++y) {
            const Vec2i c{x, y};
            if (_water.is_solid(c) || distance(centre_of(c), target) > reach) continue;
            const double d = distance(centre_of(c), from);
            // On equal distances the first cell scanned stays: lower x, then lower y.
            if (best == NONE || d < best_d) {
                best = c;
                best_d = d;
            }
        }
    return best;
}

int PathGrids::naval_target(Vec2 p, double r, double max_d, std::span<const Mark> marks) const {
    struct Candidate {
        int index;
        double d;
    };
    std::vector<Candidate> cands;
    for (size_t i = 0; i < marks.size(); ++i) {
        const double d = distance(marks[i].tp, p);
        // The index travels with the distance because sorting loses the place in `marks`, and the
        // caller gets that index back.
        if (d < max_d) cands.push_back({int(i), d});
    }
    std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) { return a.d < b.d; });
    const size_t tries = std::min<size_t>(cands.size(), NAVAL_CANDIDATES);
    for (size_t i = 0; i < tries; ++i) {
        const Mark& m = marks[cands[i].index];
        // Range is measured to the mark's centre, so half its side is added: r = 10 and half_side
        // = 2 search within 0.85 * 12 = 10.2. No path to the cell is looked for here.
        if (firing_cell(p, m.tp, r + m.half_side) != NONE) return cands[i].index;
    }
    return -1;
}

Vec2i PathGrids::free_cell_near(Vec2i c, int max_r, bool naval, bool wild) const {
    // When no free cell turns up within the limit, the result is c itself, still blocked.
    Vec2i found = c;
    // Rings past the map's farthest cell hold nothing free.
    const int far = std::max({std::abs(c.x), std::abs(c.x - _size + 1), std::abs(c.y), std::abs(c.y - _size + 1)});
    const int limit = std::min(max_r, far);
    for (int r = 0; r <= limit; ++r)
        if (SquareRing::visit(c, r, [&](Vec2i cell) {
                if (blocked(cell, naval, wild, 0)) return false;
                found = cell;
                // Returning true ends the visit, so the innermost ring with a free cell decides.
                return true;
            }))
            break;
    return found;
}

std::vector<Vec2i> PathGrids::spread_cells(Vec2i c, int n) const {
    std::vector<Vec2i> out;
    // Fills from the centre outward and stops at n cells. After SPREAD_RINGS rings the list may be
    // shorter than n, or empty, so callers must check its size.
    for (int r = 0; int(out.size()) < n && r < SPREAD_RINGS; ++r)
        SquareRing::visit(c, r, [&](Vec2i cell) {
            if (!is_solid(cell)) out.push_back(cell);
            return int(out.size()) >= n;
        });
    return out;
}

}  // namespace quill
