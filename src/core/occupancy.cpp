/*
 * Fills the occupancy bytes from the terrain, then lets single cells be taken and released, with
 * `_wet` remembering what lies beneath.
 */
#include "core/occupancy.h"

#include <algorithm>

#include "core/terrain_blend.h"

namespace quill {

void Occupancy::build(int size, std::span<const uint8_t> tgrid, std::span<const uint8_t> inland) {
    _size = std::max(0, size);
    const size_t n = size_t(_size) * size_t(_size);
    _occ.assign(n, FREE);
    _wet.assign(n, 0);
    _inland.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (i < tgrid.size() && (tgrid[i] == TerrainBlend::WATER || tgrid[i] == TerrainBlend::SHALLOWS)) {
            _wet[i] = 1;
            _occ[i] = WET;
        }
        if (i < inland.size()) _inland[i] = inland[i] != 0;
    }
}

void Occupancy::set_occ(Vec2i c, bool v) {
    if (!in_bounds(c)) return;
    const int i = index(c);
    // Releasing a cell reads `_wet`, because TAKEN has overwritten the byte that told water from
    // dry ground.
    _occ[i] = v ? TAKEN : (_wet[i] ? WET : FREE);
}

}  // namespace quill
