#pragma once
#include <algorithm>
#include <cmath>

#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

// Affine 2D transform as two basis columns and an origin; composes the way
// nodes nest (parent * child).
struct Transform2D {
    Vec2 x{1.0f, 0.0f};
    Vec2 y{0.0f, 1.0f};
    Vec2 origin;

    constexpr bool operator==(const Transform2D&) const = default;

    static Transform2D translation(Vec2 t) { return {{1.0f, 0.0f}, {0.0f, 1.0f}, t}; }
    static Transform2D scaling(Vec2 s) { return {{s.x, 0.0f}, {0.0f, s.y}, {}}; }
    // Scale first, then rotate (radians, clockwise on screen since y grows down), then move.
    static Transform2D from(Vec2 position, float rotation, Vec2 scale) {
        if (rotation == 0.0f) return {{scale.x, 0.0f}, {0.0f, scale.y}, position};
        float c = std::cos(rotation);
        float s = std::sin(rotation);
        return {{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, position};
    }

    constexpr Vec2 xform(Vec2 p) const { return {x.x * p.x + y.x * p.y + origin.x, x.y * p.x + y.y * p.y + origin.y}; }
    constexpr Vec2 basis_xform(Vec2 v) const { return {x.x * v.x + y.x * v.y, x.y * v.x + y.y * v.y}; }
    constexpr Vec2 operator*(Vec2 p) const { return xform(p); }
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    constexpr float determinant() const { return x.x * y.y - x.y * y.x; }
    constexpr bool is_axis_aligned() const { return x.y == 0.0f && y.x == 0.0f; }

    // A singular transform inverts to identity rather than to infinities.
    Transform2D inverse() const {
        float d = determinant();
        if (d == 0.0f) return {};
        float id = 1.0f / d;
        Transform2D r{{y.y * id, -x.y * id}, {-y.x * id, x.x * id}, {}};
        r.origin = -r.basis_xform(origin);
        return r;
    }

    // Bounding box of a transformed rectangle.
    constexpr Rect2 xform_rect(const Rect2& r) const {
        if (is_axis_aligned()) {
            // The common case (no rotation): two corners decide it.
            float ax = x.x * r.x + origin.x, bx = x.x * (r.x + r.w) + origin.x;
            float ay = y.y * r.y + origin.y, by = y.y * (r.y + r.h) + origin.y;
            float x0 = ax < bx ? ax : bx, y0 = ay < by ? ay : by;
            return {x0, y0, (ax < bx ? bx : ax) - x0, (ay < by ? by : ay) - y0};
        }
        Vec2 a = xform({r.x, r.y});
        Vec2 b = xform({r.x + r.w, r.y});
        Vec2 c = xform({r.x, r.y + r.h});
        Vec2 d = xform({r.x + r.w, r.y + r.h});
        float minx = std::min(std::min(a.x, b.x), std::min(c.x, d.x));
        float maxx = std::max(std::max(a.x, b.x), std::max(c.x, d.x));
        float miny = std::min(std::min(a.y, b.y), std::min(c.y, d.y));
        float maxy = std::max(std::max(a.y, b.y), std::max(c.y, d.y));
        return {minx, miny, maxx - minx, maxy - miny};
    }
};

}  // namespace quill
