#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fog_sight.h"
#include "engine/canvas_item.h"
#include "engine/signal.h"
#include "engine/vec2.h"

namespace quill {

class Rules;
class Shape;
class Texture;

// What the player knows of each cell: never seen, seen before, or in sight.
//
// The map owns one Fog as a child and ticks it every step with game seconds;
// every EVERY seconds the fog asks its sight source (set by the map) for the
// viewers of the moment and recomputes the sight. The cost of a refresh is
// the viewers' squares of sight, not the map: only cells in the previous or
// the new seen list are compared against what the veil shows, and the veil's
// picture is touched only where a state changed. The veil is drawn without
// shaders: a small picture with one pixel per cell ("cheap"), or a few per
// cell blended smoothly between cells ("full"), streamed to one texture and
// stretched over the map's diamond by a four-vertex mesh.
class Fog : public CanvasItem {
public:
    static constexpr uint8_t UNSEEN = 0;
    static constexpr uint8_t EXPLORED = 1;
    static constexpr uint8_t SEEN = 2;
    static constexpr double EVERY = 0.25;
    static constexpr double SITE_LOS = 3.0;  // a building still being built
    static constexpr int Z = 40;
    static constexpr int MAX_SIZE = 1024;
    // Cells per side of a cell in the full veil.
    static constexpr int FULL_SUB = 4;
    // Veil darkness (alpha over black) of unseen and explored ground.
    static constexpr uint8_t UNSEEN_ALPHA = 255;
    static constexpr uint8_t EXPLORED_ALPHA = 128;

    using SightSource = std::function<void(FogSight&)>;

    Fog();
    ~Fog() override;

    // "cheap" (the default) or "full"; read at setup.
    static const std::string& variant();
    static void set_variant(std::string_view v);

    // Sight of a rules unit: its "los" when the rules hold the unit and the
    // row gives one, else `fallback`. The map fills FogSight with it.
    static double los_of(const Rules& rules, int unit_id, double fallback);
    static double los_of(int unit_id, double fallback);

    // The map's way of handing over who sees; without one, nobody does.
    void set_sight_source(SightSource source) { _source = std::move(source); }

    // Grids for an n by n map; `reveal` is the game's "normal", "explored"
    // or "all" (unknown texts count as "normal"). Refreshes once when enabled.
    void setup(int n, std::string_view reveal);
    // Game seconds of the step; refreshes every EVERY seconds, the first
    // tick at once.
    void tick(double dt);
    // Recomputes the sight from the source (or from the given sight).
    void refresh();
    void refresh(const FogSight& sight);

    // SEEN everywhere when the fog is off; UNSEEN outside the map.
    uint8_t state_at(Vec2i cell) const;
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
    // Empty when taken back, else why not; a refused snapshot changes nothing.
    std::string restore(std::string_view text);

    int size() const { return _n; }
    bool enabled() const { return _enabled; }
    uint64_t version() const { return _version; }
    bool full_veil() const { return _full; }
    // The veil's node and picture, null when there is none.
    const Shape* veil() const { return _veil; }
    const std::shared_ptr<Texture>& veil_texture() const { return _texture; }
    // Cells in sight after the last refresh.
    size_t seen_count() const { return _seen_count; }

    // After every refresh, so the map can hide and show the other seats' things.
    Signal<> refreshed;

private:
    void reveal(int cx, int cy, double radius);
    const std::vector<int>& disc(double radius);
    uint8_t state_of(int index) const {
        return _seen[index] ? SEEN : (_explored[index] ? EXPLORED : UNSEEN);
    }
    void make_veil();
    // Brings the drawn state of one cell up to date; true when it changed.
    bool sync_cell(int index) {
        uint8_t st = state_of(index);
        if (st == _drawn[static_cast<size_t>(index)]) return false;
        paint_cell(index, st);
        return true;
    }
    void paint_cell(int index, uint8_t st);
    void repaint_all();
    void finish_paint(bool changed);
    void paint_full_block(int cx, int cy);

    int _n = 0;
    bool _enabled = true;
    bool _see_all = false;
    bool _full = false;
    uint64_t _version = 0;
    double _timer = 0.0;
    std::vector<uint8_t> _explored;
    std::vector<uint8_t> _seen;
    std::vector<uint8_t> _drawn;
    std::vector<int> _seen_list;
    std::vector<int> _prev_list;
    size_t _seen_count = 0;
    size_t _prev_count = 0;
    // Full veil: cells whose block must be recomputed after a change.
    std::vector<uint8_t> _dirty;
    std::vector<int> _dirty_list;
    // Half widths of the disc of a radius, row by row; few radii occur.
    std::vector<std::pair<double, std::vector<int>>> _discs;
    SightSource _source;
    FogSight _sight;
    Shape* _veil = nullptr;
    std::shared_ptr<Texture> _texture;
};

}  // namespace quill
