/*
 * Makes relics, scatters them over the map and turns the held ones into gold. The registry keeps
 * weak handles while the parent node owns the relics. The step calls income(), which counts
 * through the held test and carries fractions in relic_gold.
 */
#include "units/relic_registry.h"

#include <cmath>

#include "core/occupancy.h"
#include "core/path_grids.h"
#include "engine/rng.h"

namespace quill {

RelicRegistry::RelicRegistry(PathGrids& grids, Occupancy& occ, Rng& rng) : _grids(grids), _occ(occ), _rng(rng) {}

RelicRegistry::~RelicRegistry() = default;

Relic* RelicRegistry::add_relic(Vec2 tile) {
    auto made = std::make_unique<Relic>("relic");
    made->map = _owner;
    made->setup(tile, _art);
    Node* parent = _layer;
    if (!parent) {
        if (!_holder) _holder = std::make_unique<Node>("relics");
        parent = _holder.get();
    }
    Relic* relic = parent->add_child(std::move(made));
    _relics.emplace_back(relic);
    return relic;
}

void RelicRegistry::scatter_relics(int n, Vec2i avoid) {
    const int size = _grids.size();
    // With a margin of 6 a map of 13 cells leaves one column and row, 6 to 6; a smaller one leaves
    // an empty range.
    if (n <= 0 || size <= 2 * SCATTER_MARGIN) return;
    std::vector<Vec2i> placed;
    for (int attempt = 0; attempt < SCATTER_TRIES && int(placed.size()) < n; ++attempt) {
        const int x = int(_rng.randi_range(SCATTER_MARGIN, size - 1 - SCATTER_MARGIN));
        const int y = int(_rng.randi_range(SCATTER_MARGIN, size - 1 - SCATTER_MARGIN));
        const Vec2i c{x, y};
        if (!_occ.resource_ok(c) || _grids.is_solid(c) || PathGrids::distance(c, avoid) < AVOID_RADIUS) continue;
        bool crowded = false;
        // Relics mark no grid, so this list is what keeps two of one call from sharing a cell.
        for (const Vec2i p : placed) crowded = crowded || PathGrids::distance(c, p) < APART;
        if (crowded) continue;
        placed.push_back(c);
        add_relic({float(x), float(y)});
    }
}

int RelicRegistry::held_count() const {
    if (!_held) return 0;
    int n = 0;
    for (const auto& r : _relics)
        if (const Relic* relic = r.get(); relic && _held(*relic)) ++n;
    return n;
}

int RelicRegistry::income(double dt) {
    const int held = held_count();
    // Written as a negation so that a NaN step also pays nothing and cannot spoil the running
    // fraction.
    if (held == 0 || !(dt > 0.0)) return 0;
    // Two held relics over one second add 2 * 0.75 = 1.5: 1 is paid and 0.5 stays. The next such
    // step reaches 2.0 and pays 2.
    relic_gold += held * GOLD_PER_SECOND * dt;
    const double whole = std::floor(relic_gold);
    relic_gold -= whole;
    return int(whole);
}

}  // namespace quill
