/*
 * Measures a mesh's bounding box and appends vertices, converting their colour channels with
 * Color::to8.
 */
#include "engine/mesh.h"

#include <algorithm>

namespace quill {

Rect2 Mesh::bounds() const {
    if (vertices.empty()) return {};
    // Seeding from the first vertex rather than zero keeps the origin out of the box when no
    // vertex is near it.
    Vec2 lo = vertices[0].pos, hi = vertices[0].pos;
    for (const Vertex& v : vertices) {
        lo.x = std::min(lo.x, v.pos.x);
        lo.y = std::min(lo.y, v.pos.y);
        hi.x = std::max(hi.x, v.pos.x);
        hi.y = std::max(hi.y, v.pos.y);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

int Mesh::add_vertex(Vec2 pos, Color c, Vec2 uv) {
    Vertex v;
    v.pos = pos;
    v.r = Color::to8(c.r);
    v.g = Color::to8(c.g);
    v.b = Color::to8(c.b);
    v.a = Color::to8(c.a);
    v.uv = uv;
    vertices.push_back(v);
    return static_cast<int>(vertices.size()) - 1;
}

}  // namespace quill
