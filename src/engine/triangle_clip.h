#pragma once
#include <span>
#include <vector>

#include "engine/rect2.h"
#include "engine/renderer.h"

namespace quill {

// Cuts triangles to a rectangle, carrying colour and texture coordinates
// along the cut edges. SDL's software rasteriser misdraws, and can crash
// on, textured triangles that reach far past the target (the fog veil
// stretched over a whole map), so the backend hands it only what shows.
class TriangleClip {
public:
    // False when every vertex already lies inside `bounds`: draw the input
    // as it is. Otherwise `out_vertices` and `out_indices` hold the clipped
    // triangles (triangles wholly outside dropped; bad indices skipped).
    // Without indices the vertices are taken three by three.
    static bool clip(std::span<const Vertex> vertices, std::span<const int> indices, Rect2 bounds,
                     std::vector<Vertex>& out_vertices, std::vector<int>& out_indices);
};

}  // namespace quill
