/*
 * Fills a generated map with resource nodes in one fixed sequence, led by start_resources: clumps
 * beside the bases, clumps far from them, fish, relics, and forests on what is left. Clumps and
 * stands share scatter_items, which throws normally spread offsets round a centre until enough
 * nodes are accepted. Random choices come from the registry's one Rng, and how many draws a step
 * takes depends on the cells already occupied. Moving a call, a loop or a draw therefore changes
 * everything placed after it.
 */
#include "units/resource_scatter.h"

#include <cmath>
#include <vector>

#include "core/number_cast.h"
#include "core/occupancy.h"
#include "core/path_grids.h"
#include "core/resource_art.h"
#include "core/terrain_blend.h"
#include "engine/noise.h"
#include "engine/rng.h"
#include "units/relic_registry.h"
#include "units/resource_registry.h"

namespace quill {

namespace {

// Tree picture pools: oaks, and everything else as pines, in index order.
struct TreePools {
    std::vector<int> oaks;
    std::vector<int> pines;
};

TreePools tree_pools(const ResourceArt* art) {
    TreePools p;
    // Without art the count is zero and both pools stay empty; scatter_forests then plants variant
    // 0.
    const int n = art ? art->strip_count("trees") : 0;
    for (int i = 0; i < n; ++i) (art->item_kind("trees", i) == "oak" ? p.oaks : p.pines).push_back(i);
    return p;
}

struct Clump {
    std::string_view strip;
    Vec2i offset;
    int count;
    double spread;
};
// Offsets are cells from the base centre: for a base at (50, 50) the berries gather round (41,
// 56).
constexpr Clump NEAR_CLUMPS[3] = {
    {"berries", {-9, 6}, 6, 1.4},
    {"gold", {9, -8}, 6, 1.5},
    {"stone", {-8, -9}, 5, 1.4},
};

// area_per_clump is in map cells, so the number of clumps grows with the map while each keeps its
// size.
struct FarClump {
    std::string_view strip;
    int area_per_clump;
    int count;
    double spread;
};
constexpr FarClump FAR_CLUMPS[3] = {
    {"gold", 2600, 5, 1.6},
    {"stone", 3200, 5, 1.6},
    {"berries", 2200, 5, 1.5},
};

}  // namespace

void ResourceScatter::scatter_forests(int64_t seed, Vec2i clear_center, double clear_radius, Vec2i clear_center2) {
    const TreePools pools = tree_pools(_res.art());
    // Seeds wrap as unsigned, as the terrain's do.
    Noise forest{uint64_t(seed)};
    forest.set_frequency(0.04f);
    forest.set_octaves(3);
    // The shifted seed keeps the kind of tree from following the density, and the lower frequency
    // makes its regions broader than the woods.
    Noise kind(uint64_t(seed) + 7);
    kind.set_frequency(0.02f);
    Rng& rng = _res.rng();
    const Occupancy& occ = _res.occupancy();
    const int size = _res.grids().size();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec2i c{x, y};
            if (PathGrids::distance(c, clear_center) < clear_radius ||
                PathGrids::distance(c, clear_center2) < clear_radius)
                continue;
            if (!occ.resource_ok(c)) continue;
            const float v = forest.get(float(x), float(y));
            // Dense wood, thin edge and open ground: a noise value of 0.10 falls in the edge and
            // plants 22 cells in a hundred.
            const double chance = v > 0.16f ? 0.78 : v > 0.08f ? 0.22 : 0.012;
            // Cells skipped above take no draw, so occupancy must already agree on both devices
            // for the streams to match.
            if (!(rng.randf() < chance)) continue;
            const std::vector<int>* pool = kind.get(float(x), float(y)) > 0.05f ? &pools.pines : &pools.oaks;
            // A store without one of the kinds plants the other; one draw a
            // tree whatever the store holds, so the stream stays in step.
            if (pool->empty()) pool = pool == &pools.pines ? &pools.oaks : &pools.pines;
            const uint32_t raw = rng.next_u32();
            const int variant = pool->empty() ? 0 : (*pool)[raw % uint32_t(pool->size())];
            _res.spawn_res_node("trees", variant, c);
        }
}

// Returns how many nodes were placed, which is less than count when the ground is crowded: 6 items
// get at most 72 tries.
int ResourceScatter::scatter_items(std::string_view strip, Vec2i centre, int count, double spread) {
    Rng& rng = _res.rng();
    const Occupancy& occ = _res.occupancy();
    const uint32_t pictures = uint32_t(_res.strip_count(strip));
    int placed = 0;
    for (int tries = 0; placed < count && tries < count * TRIES_PER_ITEM; ++tries) {
        // Separate statements fix the order, x before y. A refused cell has used these offsets but
        // takes no picture draw.
        const double dx = rng.randfn(0.0, spread);
        const double dy = rng.randfn(0.0, spread);
        const Vec2i c{centre.x + NumberCast::round_int(dx, 0), centre.y + NumberCast::round_int(dy, 0)};
        if (!occ.resource_ok(c)) continue;
        if (_res.spawn_res_node(strip, int(rng.next_u32() % pictures), c)) ++placed;
    }
    return placed;
}

int ResourceScatter::scatter_stand(Vec2i centre, int count, double spread) {
    return scatter_items("trees", centre, count, spread);
}

int ResourceScatter::scatter_clump(std::string_view rname, Vec2i centre, int count, double spread) {
    return scatter_items(rname, centre, count, spread);
}

void ResourceScatter::scatter_fish() {
    Rng& rng = _res.rng();
    const PathGrids& grids = _res.grids();
    const int size = grids.size();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec2i c{x, y};
            if (!grids.is_water(c)) continue;
            // Drawn before the occupancy test, so a taken water cell uses this draw too.
            if (rng.next_u32() % FISH_ODDS != 0) continue;
            if (_res.at(c)) continue;
            // One draw decides whether the school is rare, and a common one takes a second draw to
            // pick among the five ids.
            const int uid = rng.next_u32() % RARE_FISH_ODDS == 0 ? RARE_FISH : DEEP_FISH[rng.next_u32() % 5];
            _res.spawn_fish(uid, c);
        }
}

void ResourceScatter::scatter_shore_fish() {
    Rng& rng = _res.rng();
    const PathGrids& grids = _res.grids();
    const int size = grids.size();
    // Collecting all candidates before choosing spreads the fish over the map; placing during the
    // scan would fill the top rows first.
    std::vector<Vec2i> spots;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec2i c{x, y};
            if (grids.terrain_at(c) == TerrainBlend::SHALLOWS && !_res.at(c) && _res.fish_reachable_cell(c))
                spots.push_back(c);
        }
    // 25 * (size / 200)^2, rounded down, in whole numbers.
    const int64_t wanted = int64_t(25) * size * size / 40000;
    // Shuffles from the last spot down to index 1; lists of no or one spot take no draw.
    for (size_t i = spots.size(); i-- > 1;) {
        const size_t j = size_t(rng.randi_range(0, int64_t(i)));
        std::swap(spots[i], spots[j]);
    }
    std::vector<Vec2i> placed;
    for (const Vec2i s : spots) {
        if (int64_t(placed.size()) >= wanted) break;
        bool close = false;
        // Spots (10, 10) and (12, 11) are 2 apart and clash, while (13, 10) is 3 from the first
        // and passes. Rejected spots are not replaced, so fewer than wanted may be placed.
        for (const Vec2i p : placed)
            close = close || std::max(std::abs(p.x - s.x), std::abs(p.y - s.y)) < SHORE_FISH_APART;
        if (close) continue;
        _res.spawn_fish(ResourceRegistry::SHORE_FISH, s);
        placed.push_back(s);
    }
}

// Each try draws x and then y, even if the spot is refused. The range needs a map at least 13
// cells wide, and an empty list of starts accepts the first try. The fallback is returned without
// a distance test.
Vec2i ResourceScatter::far_spot(std::span<const Vec2i> starts) {
    Rng& rng = _res.rng();
    const int size = _res.grids().size();
    for (int t = 0; t < FAR_TRIES; ++t) {
        const int x = int(rng.randi_range(FAR_MARGIN, size - 1 - FAR_MARGIN));
        const int y = int(rng.randi_range(FAR_MARGIN, size - 1 - FAR_MARGIN));
        bool far = true;
        for (const Vec2i s : starts) far = far && PathGrids::distance({x, y}, s) > FAR_FROM_START;
        if (far) return {x, y};
    }
    return FAR_FALLBACK;
}

void ResourceScatter::near_clumps(Vec2i centre) {
    for (const Clump& c : NEAR_CLUMPS)
        scatter_clump(c.strip, {centre.x + c.offset.x, centre.y + c.offset.y}, c.count, c.spread);
}

void ResourceScatter::far_clumps(std::span<const Vec2i> starts) {
    const int64_t area = int64_t(_res.grids().size()) * _res.grids().size();
    for (const FarClump& f : FAR_CLUMPS)
        for (int64_t i = 0; i < area / f.area_per_clump; ++i) {
            // Spots are compared with the starts but not with one another, so two clumps may run
            // together.
            const Vec2i spot = far_spot(starts);
            scatter_clump(f.strip, spot, f.count, f.spread);
        }
}

void ResourceScatter::start_resources(int64_t seed, std::span<const Vec2i> starts, RelicRegistry& relics) {
    // The relics and forests below read starts[0], which needs at least one start.
    if (starts.empty()) return;
    // Base clumps go first so that nothing else scattered here has taken their cells.
    for (const Vec2i s : starts) near_clumps(s);
    far_clumps(starts);
    scatter_fish();
    scatter_shore_fish();
    relics.scatter_relics(START_RELICS, starts[0]);
    // Forests come last and fill free cells; planted earlier, they would crowd out the clumps.
    // With one start, the second centre lies far outside START_CLEAR of the map and clears
    // nothing.
    scatter_forests(seed, starts[0], START_CLEAR, starts.size() > 1 ? starts[1] : Vec2i{-1000, -1000});
}

}  // namespace quill
