/*
 * Clips a triangle list to a rectangle by cutting each triangle against the four sides in turn.
 * Triangles fully inside keep their original indices, those beyond one side are dropped, and the
 * rest become small convex polygons split into fans. New vertices go after a full copy of the
 * input, so old and new indices work in the same buffer.
 */
#include "engine/triangle_clip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quill {

namespace {

// Edges count as inside, matching the >= 0 test in cut().
bool inside(const Vertex& v, const Rect2& r) {
    return v.pos.x >= r.x && v.pos.y >= r.y && v.pos.x <= r.x + r.w && v.pos.y <= r.y + r.h;
}

uint8_t mix(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(std::clamp(a + (b - a) * t, 0.0f, 255.0f)));
}

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    Vertex v;
    v.pos = a.pos + (b.pos - a.pos) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.r = mix(a.r, b.r, t);
    v.g = mix(a.g, b.g, t);
    v.b = mix(a.b, b.b, t);
    v.a = mix(a.a, b.a, t);
    return v;
}

// A convex polygon of at most 3 + 4 vertices: each cut adds at most one.
struct Poly {
    // Seven vertices are the most four cuts can produce from a triangle; cut() also checks the
    // limit of 8 before each write.
    std::array<Vertex, 8> v;
    int n = 0;
};

// Keeps the part where side(v) >= 0, side being linear in the position.
template <class Side>
Poly cut(const Poly& in, Side side) {
    Poly out;
    // Walks the edges a to b, the last one closing the ring. An empty polygon never enters the
    // loop, so the modulo never sees zero.
    for (int i = 0; i < in.n; ++i) {
        const Vertex& a = in.v[static_cast<size_t>(i)];
        const Vertex& b = in.v[static_cast<size_t>((i + 1) % in.n)];
        float sa = side(a), sb = side(b);
        if (sa >= 0.0f && out.n < 8) out.v[static_cast<size_t>(out.n++)] = a;
        if ((sa >= 0.0f) != (sb >= 0.0f) && out.n < 8) {
            // From the same end whichever way the edge runs, so two triangles
            // sharing it get the very same point and no crack opens between them.
            const bool flip = b.pos.x < a.pos.x || (b.pos.x == a.pos.x && b.pos.y < a.pos.y);
            // With sa = -2 and sb = 6 the crossing lies 2 / 8 = 0.25 of the way from a, or 6 / 8 =
            // 0.75 from b. The signs differ here, so the divisor is never zero.
            out.v[static_cast<size_t>(out.n++)] = flip ? lerp(b, a, sb / (sb - sa)) : lerp(a, b, sa / (sa - sb));
        }
    }
    return out;
}

}  // namespace

bool TriangleClip::clip(std::span<const Vertex> vertices, std::span<const int> indices, Rect2 bounds,
                        std::vector<Vertex>& out_vertices, std::vector<int>& out_indices) {
    // An empty vertex list also ends here. The output vectors are left untouched, so on false the
    // caller must not read them.
    if (std::all_of(vertices.begin(), vertices.end(), [&](const Vertex& v) { return inside(v, bounds); })) {
        return false;
    }
    // The input spans must not view the output vectors, which are overwritten from here on.
    out_vertices.assign(vertices.begin(), vertices.end());
    out_indices.clear();
    const size_t count = indices.empty() ? vertices.size() : indices.size();
    const float x0 = bounds.x, y0 = bounds.y, x1 = bounds.x + bounds.w, y1 = bounds.y + bounds.h;
    // One or two leftover entries at the end form no triangle and are ignored.
    for (size_t t = 0; t + 2 < count; t += 3) {
        std::array<int, 3> id{};
        bool valid = true;
        for (size_t k = 0; k < 3; ++k) {
            id[k] = indices.empty() ? static_cast<int>(t + k) : indices[t + k];
            valid = valid && id[k] >= 0 && static_cast<size_t>(id[k]) < vertices.size();
        }
        if (!valid) continue;
        const Vertex& a = vertices[static_cast<size_t>(id[0])];
        const Vertex& b = vertices[static_cast<size_t>(id[1])];
        const Vertex& c = vertices[static_cast<size_t>(id[2])];
        if (inside(a, bounds) && inside(b, bounds) && inside(c, bounds)) {
            out_indices.insert(out_indices.end(), id.begin(), id.end());
            continue;
        }
        // Only a quick rejection: a triangle passing a corner diagonally gets through and is cut
        // down to nothing below.
        if (std::max({a.pos.x, b.pos.x, c.pos.x}) < x0 || std::min({a.pos.x, b.pos.x, c.pos.x}) > x1 ||
            std::max({a.pos.y, b.pos.y, c.pos.y}) < y0 || std::min({a.pos.y, b.pos.y, c.pos.y}) > y1) {
            continue;
        }
        Poly p;
        p.v[0] = a;
        p.v[1] = b;
        p.v[2] = c;
        p.n = 3;
        p = cut(p, [x0](const Vertex& v) { return v.pos.x - x0; });
        p = cut(p, [x1](const Vertex& v) { return x1 - v.pos.x; });
        p = cut(p, [y0](const Vertex& v) { return v.pos.y - y0; });
        p = cut(p, [y1](const Vertex& v) { return y1 - v.pos.y; });
        if (p.n < 3) continue;
        const int base = static_cast<int>(out_vertices.size());
        for (int i = 0; i < p.n; ++i) out_vertices.push_back(p.v[static_cast<size_t>(i)]);
        // Fan around the first vertex, valid because the polygon is convex: five vertices give
        // (0,1,2), (0,2,3) and (0,3,4).
        for (int i = 1; i + 1 < p.n; ++i) {
            out_indices.push_back(base);
            out_indices.push_back(base + i);
            out_indices.push_back(base + i + 1);
        }
    }
    return true;
}

}  // namespace quill
