#pragma once
#include <vector>

#include "engine/rect2.h"
#include "engine/renderer.h"

namespace quill {

// Triangles in local space, ready to be transformed and batched. Vertex
// colours carry the primitive's colour; the item's modulate multiplies them.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    // Bounding box of the vertices (empty rect for no vertices).
    Rect2 bounds() const;
    // Appends a vertex and returns its index.
    int add_vertex(Vec2 pos, Color c, Vec2 uv = {});
    void add_triangle(int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
};

}  // namespace quill
