#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/vec2.h"

namespace quill {

// Where a building may stand: one byte per cell, row by row. 0 is free dry
// ground, 1 a building, wall, gate or resource, 2 water or shallows. Made
// once from the terrain and changed cell by cell after that.
//
// It keeps its own copies of the terrain's water cells and of `inland`:
// both are fixed once the map is generated, and a copy cannot dangle.
// Outside the map every cell reads as occupied and never as a place for a
// resource.
class Occupancy {
public:
    static constexpr uint8_t FREE = 0;
    static constexpr uint8_t TAKEN = 1;
    static constexpr uint8_t WET = 2;

    Occupancy() = default;

    // `tgrid` and `inland` are size * size bytes; a shorter grid leaves the
    // missing cells dry and not inland.
    void build(int size, std::span<const uint8_t> tgrid, std::span<const uint8_t> inland);

    int size() const { return _size; }
    bool in_bounds(Vec2i c) const { return c.x >= 0 && c.y >= 0 && c.x < _size && c.y < _size; }

    // TAKEN outside the map.
    uint8_t at(Vec2i c) const { return in_bounds(c) ? _occ[index(c)] : TAKEN; }
    bool is_occupied(Vec2i c) const { return at(c) != FREE; }
    bool is_inland(Vec2i c) const { return in_bounds(c) && _inland[index(c)] != 0; }
    // Inside, free and inland: where a resource or relic may be put.
    bool resource_ok(Vec2i c) const { return in_bounds(c) && _occ[index(c)] == FREE && _inland[index(c)] != 0; }

    // TAKEN when v; else back to WET on water and shallows, FREE elsewhere.
    void set_occ(Vec2i c, bool v);

    const std::vector<uint8_t>& cells() const { return _occ; }

private:
    int index(Vec2i c) const { return c.y * _size + c.x; }

    int _size = 0;
    std::vector<uint8_t> _occ;
    std::vector<uint8_t> _wet;
    std::vector<uint8_t> _inland;
};

}  // namespace quill
