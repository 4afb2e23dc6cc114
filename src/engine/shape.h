#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "engine/canvas_item.h"
#include "engine/mesh.h"
#include "engine/tessellator.h"
#include "engine/texture.h"

namespace quill {

// An item drawn from a list of primitives, tessellated when added (not per
// frame): markers, icons, loops, boxes. Primitives draw in the order added.
// Rebuild with clear() and the add_ calls when the look changes.
class Shape : public CanvasItem {
public:
    using CanvasItem::CanvasItem;

    void clear() {
        _mesh.clear();
        _bounds_count = SIZE_MAX;
    }
    bool empty() const { return _mesh.empty(); }

    // False, with nothing added, for polygons that cannot be triangulated
    // (self-intersecting or degenerate).
    bool add_polygon(std::span<const Vec2> points, Color color);
    void add_convex(std::span<const Vec2> points, Color color);
    void add_rect(Rect2 rect, Color color);
    void add_circle(Vec2 center, float radius, Color color, int segments = 32);
    void add_ellipse(Vec2 center, Vec2 radii, Color color, int segments = 32);
    void add_line(Vec2 a, Vec2 b, float width, Color color, LineCap cap = LineCap::Butt);
    void add_polyline(std::span<const Vec2> points, float width, Color color, bool closed = false,
                      LineJoint joint = LineJoint::Miter, LineCap cap = LineCap::Butt);
    void add_dashed_polyline(std::span<const Vec2> points, float width, Color color, float dash, float gap,
                             bool closed = false);
    void add_arc(Vec2 center, float radius, float start, float end, float width, Color color, int segments = 32);
    void add_ring(Vec2 center, float inner, float outer, Color color, int segments = 48);
    void add_rounded_box(Rect2 rect, float radius, Color fill, float border_width = 0.0f, Color border = {},
                         int corner_segments = 6);

    // Optional texture sampled with the vertices' uv (pixels of the texture).
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void set_texture(std::shared_ptr<Texture> t) { _texture = std::move(t); }

    const Mesh& mesh() const { return _mesh; }
    Mesh& edit_mesh() {
        _bounds_count = SIZE_MAX;
        return _mesh;
    }

    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

private:
    Mesh _mesh;
    std::shared_ptr<Texture> _texture;
    // Bounds are cached against the vertex count; edit_mesh() resets them.
    mutable Rect2 _bounds;
    mutable size_t _bounds_count = SIZE_MAX;
};

}  // namespace quill
