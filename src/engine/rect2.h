/*
 * Float and integer rectangles as plain values, stored as a corner plus a size. The Rect2 methods
 * compare and combine corners, and expect w and h not to be negative.
 */
#pragma once
#include <algorithm>

#include "engine/vec2.h"

namespace quill {

struct Rect2 {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr bool operator==(const Rect2&) const = default;
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr Vec2 end() const { return {x + w, y + h}; }
    // The left and top edges count, the right and bottom ones don't, so a point on the border of
    // two adjoining rectangles belongs to one.
    constexpr bool has_point(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool intersects(const Rect2& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    // The common part; empty (zero size) at the nearer corner when they do not meet.
    constexpr Rect2 intersection(const Rect2& o) const {
        // Each axis is clamped by itself: {0, 0, 10, 10} with {20, 5, 4, 4} gives {20, 5, 0, 4}.
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // The smallest rectangle holding both.
    constexpr Rect2 merge(const Rect2& o) const {
        // An empty rectangle still counts as a point: {} with {5, 5, 1, 1} gives {0, 0, 6, 6}.
        const float x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        const float x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

struct Recti {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const Recti&) const = default;
};

}  // namespace quill
