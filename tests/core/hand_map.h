#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/terrain_blend.h"
#include "engine/vec2.h"

namespace quill::test {

// A hand-made terrain grid: grass, a strip of dirt and of the other grasses,
// and round lakes of deep water inside a ring of shallows inside a ring of
// beach, as generation lays shores. `inland` follows the 7 by 7 rule.
struct HandMap {
    static constexpr uint8_t GRASS = TerrainBlend::GRASS, GRASS2 = TerrainBlend::GRASS2, GRASS3 = TerrainBlend::GRASS3,
                             DIRT = TerrainBlend::DIRTS[2], WATER = TerrainBlend::WATER, BEACH = TerrainBlend::BEACH,
                             SHALLOWS = TerrainBlend::SHALLOWS;

    int size = 0;
    std::vector<uint8_t> tgrid;
    std::vector<uint8_t> inland;

    struct Lake {
        Vec2i centre;
        double radius;  // of the deep water
    };

    static HandMap make(int size, std::vector<Lake> lakes) {
        HandMap m;
        m.size = size;
        m.tgrid.assign(size_t(size) * size, GRASS);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                uint8_t& t = m.tgrid[size_t(y) * size + x];
                if (x % 17 == 3) t = DIRT;
                if (y % 23 == 5) t = x % 2 ? GRASS2 : GRASS3;
                for (const Lake& l : lakes) {
                    const double d = std::hypot(double(x - l.centre.x), double(y - l.centre.y));
                    if (d < l.radius) t = WATER;
                    else if (d < l.radius + 1.5 && t != WATER) t = SHALLOWS;
                    else if (d < l.radius + 3.0 && t != WATER && t != SHALLOWS) t = BEACH;
                }
            }
        m.inland.assign(m.tgrid.size(), 0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                bool dry = true;
                for (int dy = -3; dy <= 3 && dry; ++dy)
                    for (int dx = -3; dx <= 3 && dry; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                        dry = TerrainBlend::is_grass(m.tgrid[size_t(ny) * size + nx]);
                    }
                m.inland[size_t(y) * size + x] = dry;
            }
        return m;
    }

    uint8_t at(Vec2i c) const { return tgrid[size_t(c.y) * size + c.x]; }
};

}  // namespace quill::test
