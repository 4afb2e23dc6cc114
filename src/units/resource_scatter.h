#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/vec2.h"

namespace quill {

class RelicRegistry;
class ResourceRegistry;

// The scattering of a new match's resources over a generated map: clumps,
// stands and forests of trees, fish and shore fish, and the order the match
// start calls them in. Every draw comes from the map's shared stream (the
// registry's), in the order written with each operation, so both devices of
// an online match make the same world from one seed; the forest noises are
// seeded from the world seed. Nothing here draws from anything else.
class ResourceScatter {
public:
    static constexpr int TRIES_PER_ITEM = 12;
    static constexpr int FAR_TRIES = 30;
    static constexpr int FAR_MARGIN = 6;
    static constexpr double FAR_FROM_START = 18.0;
    static constexpr Vec2i FAR_FALLBACK{6, 6};
    static constexpr int FISH_ODDS = 28;      // one deep-water cell in 28
    static constexpr int RARE_FISH_ODDS = 9;  // one school in 9 of them is 450
    static constexpr int RARE_FISH = 450;
    static constexpr int DEEP_FISH[5] = {53, 455, 456, 457, 458};
    static constexpr int SHORE_FISH_APART = 3;  // Chebyshev
    static constexpr int START_RELICS = 5;
    static constexpr double START_CLEAR = 10.0;

    explicit ResourceScatter(ResourceRegistry& res) : _res(res) {}

    // The forests of the whole map, keeping clear the circles of
    // clear_radius round the centres; `seed` is the world seed.
    void scatter_forests(int64_t seed, Vec2i clear_center, double clear_radius,
                         Vec2i clear_center2 = Vec2i{-1000, -1000});
    // Up to `count` trees round a cell, normally spread (deviation `spread`).
    int scatter_stand(Vec2i centre, int count, double spread);
    // The same with pictures of a strip: "berries", "gold" or "stone".
    int scatter_clump(std::string_view rname, Vec2i centre, int count, double spread);
    // About one deep-water cell in FISH_ODDS gets a school.
    void scatter_fish();
    // 25 per 200 by 200 cells of shore fish on shallows a villager can reach.
    void scatter_shore_fish();

    // A cell farther than FAR_FROM_START from every start cell, or
    // FAR_FALLBACK after FAR_TRIES misses.
    Vec2i far_spot(std::span<const Vec2i> starts);
    // Berries, gold and stone beside a base.
    void near_clumps(Vec2i centre);
    // Gold, stone and berry clumps over the map, each at a far spot.
    void far_clumps(std::span<const Vec2i> starts);

    // The whole start of a match, in its fixed order: near clumps for each
    // start cell, far clumps, deep-water fish, shore fish, START_RELICS
    // relics away from the first start cell, forests clear of the start
    // cells (the first two). Bases must already be placed: they take cells.
    void start_resources(int64_t seed, std::span<const Vec2i> starts, RelicRegistry& relics);

private:
    int scatter_items(std::string_view strip, Vec2i centre, int count, double spread);

    ResourceRegistry& _res;
};

}  // namespace quill
