#pragma once
#include <cmath>

#include "core/terrain_blend.h"
#include "engine/vec2.h"
#include "units/game_map.h"

namespace quill::bench {

// Grass over the whole map but one round lake of deep water, with
// `shore` cells of shallows and as many of beach round it, and the grids
// made again for it.
inline void lake_map(GameMap& map, Vec2i centre, double radius, double shore) {
    for (int y = 0; y < map.size; ++y) {
        for (int x = 0; x < map.size; ++x) {
            const double d = std::hypot(double(x - centre.x), double(y - centre.y));
            uint8_t t = TerrainBlend::GRASS;
            if (d < radius) {
                t = TerrainBlend::WATER;
            } else if (d < radius + shore) {
                t = TerrainBlend::SHALLOWS;
            } else if (d < radius + 2.0 * shore) {
                t = TerrainBlend::BEACH;
            }
            map.tgrid[size_t(y) * size_t(map.size) + size_t(x)] = t;
        }
    }
    map.inland.assign(map.tgrid.size(), 0);
    map.grids.build(map.size, map.tgrid);
    map.occ.build(map.size, map.tgrid, map.inland);
}

}  // namespace quill::bench
