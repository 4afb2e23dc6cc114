#pragma once
#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

// The 2:1 isometric view: tile positions (fractional cells, where everything
// on the map lives) to screen pixels and back, and 8-way facings. A cell's
// diamond is 96 by 48 pixels, centred on the point to_world gives for it.
// Class-level only.
class Iso {
public:
    static constexpr float HW = 48.0f;  // half a diamond's width
    static constexpr float HH = 24.0f;  // half a diamond's height

    static Vec2 to_world(Vec2 tile) { return {(tile.x - tile.y) * HW, (tile.x + tile.y) * HH}; }
    static Vec2 to_world(Vec2i cell) { return to_world(Vec2{float(cell.x), float(cell.y)}); }
    static Vec2 to_tile(Vec2 world);
    // The cell under a screen point; halves round away from zero.
    static Vec2i to_cell(Vec2 world);

    // Facing 0..7 of a non-zero tile-space direction: 0 down the screen, then
    // clockwise (1 down-left, 2 left, ... 6 right, 7 down-right). A direction
    // on a sector border takes the facing nearer to up. Decided by exact
    // comparisons rather than atan2, so no libm rounding can move a border.
    // A zero direction gives 0.
    static int dir8(float dx, float dy);

    // The map's world rectangle (the camera's bounds) for a map of `size` cells.
    static Rect2 world_rect(int size) {
        return {-float(size) * HW, -HH, 2.0f * float(size) * HW, 2.0f * float(size) * HH};
    }
};

}  // namespace quill
