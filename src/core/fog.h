#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/fog_sight.h"
#include "engine/result.h"
#include "engine/signal.h"
#include "engine/vec2.h"

namespace quill {

class Rules;

// What the player knows of each cell: never seen, seen before, or in sight.
// This is what the simulation and saves ask; it draws nothing (FogVeil
// paints it).
//
// The map owns one Fog and ticks it every step with game seconds; every
// EVERY seconds the fog asks its sight source (set by the map) for the
// viewers of the moment and recomputes the sight. The cost of a refresh is
// the viewers' squares of sight, not the map: the cells seen now and those
// seen at the refresh before are kept as lists, so a painter compares only
// those against what it shows.
class Fog {
public:
    static constexpr uint8_t UNSEEN = 0;
    static constexpr uint8_t EXPLORED = 1;
    static constexpr uint8_t SEEN = 2;
    static constexpr double EVERY = 0.25;
    static constexpr double SITE_LOS = 3.0;  // a building still being built
    static constexpr int MAX_SIZE = 1024;

    using SightSource = std::function<void(FogSight&)>;

    Fog();
    ~Fog();
    Fog(const Fog&) = delete;
    Fog& operator=(const Fog&) = delete;

    // Sight of a rules unit: its "los" when the rules hold the unit and the
    // row gives one, else `fallback`. The map fills FogSight with it.
    static double los_of(const Rules& rules, int unit_id, double fallback);
    static double los_of(int unit_id, double fallback);

    // The map's way of handing over who sees; without one, nobody does.
    void set_sight_source(SightSource source) { _source = std::move(source); }

    // Grids for an n by n map; `reveal` is the game's "normal", "explored"
    // or "all" (unknown texts count as "normal"). Refreshes once when
    // enabled; a fog that is off only signals `refreshed`.
    void setup(int n, std::string_view reveal);
    // Game seconds of the step; refreshes every EVERY seconds, the first
    // tick at once.
    void tick(double dt);
    // Recomputes the sight from the source (or from the given sight).
    void refresh();
    void refresh(const FogSight& sight);

    // SEEN everywhere when the fog is off; UNSEEN outside the map.
    uint8_t state_at(Vec2i cell) const;
    // The same for a cell index inside the map (y * size + x).
    uint8_t state_of(int index) const {
        return _seen[static_cast<size_t>(index)] ? SEEN : (_explored[static_cast<size_t>(index)] ? EXPLORED : UNSEEN);
    }
    bool is_explored(Vec2i cell) const { return state_at(cell) != UNSEEN; }
    // Whether a unit against the player, standing at `tile`, may be shown.
    bool unit_shown(Vec2 tile) const;
    // Whether another seat's building (footprint at origin, side cells) may
    // be shown: once found it stays shown.
    bool building_shown(Vec2i origin, int side) const;

    void explore_all();
    bool see_all() const { return _see_all; }
    // Only while enabled; takes effect at the next refresh.
    void set_see_all(bool on);

    // The explored cells, n x n bytes row by row, as Base64.
    std::string snapshot() const;
    // A refused snapshot changes nothing.
    Status restore(std::string_view text);

    int size() const { return _n; }
    bool enabled() const { return _enabled; }
    // Cells in sight after the last refresh, and those of the refresh
    // before: every cell whose state a refresh changed is in one of them.
    size_t seen_count() const { return _seen_count; }
    std::span<const int> seen_cells() const { return {_seen_list.data(), _seen_count}; }
    std::span<const int> prev_seen_cells() const { return {_prev_list.data(), _prev_count}; }
    // Raised by setup (new grids) and by whatever changes the explored cells
    // outside a refresh's lists (explore_all, restore), so a painter knows
    // to look at every cell.
    uint64_t layout() const { return _layout; }
    uint64_t bulk() const { return _bulk; }
    // Changes with every refresh and every change of the explored cells, so
    // a picture of the fog knows when it is out of date.
    uint64_t version() const { return _refreshes + _bulk; }

    // After every refresh, so the map can hide and show the other seats'
    // things and the veil can repaint.
    Signal<> refreshed;

private:
    void reveal(int cx, int cy, double radius);
    const std::vector<int>& disc(double radius);

    int _n = 0;
    bool _enabled = true;
    bool _see_all = false;
    uint64_t _layout = 0;
    uint64_t _bulk = 0;
    uint64_t _refreshes = 0;
    double _timer = 0.0;
    std::vector<uint8_t> _explored;
    std::vector<uint8_t> _seen;
    std::vector<int> _seen_list;
    std::vector<int> _prev_list;
    size_t _seen_count = 0;
    size_t _prev_count = 0;
    // Half widths of the disc of a radius, row by row; few radii occur.
    std::vector<std::pair<double, std::vector<int>>> _discs;
    SightSource _source;
    FogSight _sight;
};

}  // namespace quill
