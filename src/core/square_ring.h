#pragma once
#include "engine/vec2.h"

namespace quill {

// The cells at Chebyshev distance exactly r from a centre (ring 0 is the
// centre), x in the outer loop and y in the inner one. Every search round a
// cell walks rings in this order, so which of two equally good cells wins is
// fixed. Cells off the map are visited too: callers test bounds.
class SquareRing {
public:
    // fn(cell) returns true to stop; visit then returns true as well.
    template <class Fn>
    static bool visit(Vec2i centre, int r, Fn&& fn) {
        if (r <= 0) return r == 0 && fn(centre);
        for (int x = centre.x - r; x <= centre.x + r; ++x) {
            const bool edge = x == centre.x - r || x == centre.x + r;
            if (edge) {
                for (int y = centre.y - r; y <= centre.y + r; ++y)
                    if (fn(Vec2i{x, y})) return true;
            } else if (fn(Vec2i{x, centre.y - r}) || fn(Vec2i{x, centre.y + r})) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace quill
