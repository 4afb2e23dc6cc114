/*
 * The add_ methods pass their arguments and the shared _mesh to Tessellator, so geometry is built
 * once and draw() only submits the finished mesh with the transform, colour and texture.
 * local_bounds() refreshes its cached rectangle when the vertex count differs from the one it was
 * computed for, which is why the add_ methods do no invalidation of their own.
 */
#include "engine/shape.h"

#include "engine/canvas_batch.h"

namespace quill {

bool Shape::add_polygon(std::span<const Vec2> points, Color color) {
    return Tessellator::fill_polygon(_mesh, points, color);
}

void Shape::add_convex(std::span<const Vec2> points, Color color) { Tessellator::fill_convex(_mesh, points, color); }

void Shape::add_rect(Rect2 rect, Color color) { Tessellator::fill_rect(_mesh, rect, color); }

void Shape::add_circle(Vec2 center, float radius, Color color, int segments) {
    Tessellator::fill_ellipse(_mesh, center, {radius, radius}, color, segments);
}

void Shape::add_ellipse(Vec2 center, Vec2 radii, Color color, int segments) {
    Tessellator::fill_ellipse(_mesh, center, radii, color, segments);
}

void Shape::add_line(Vec2 a, Vec2 b, float width, Color color, LineCap cap) {
    const Vec2 pts[2] = {a, b};
    // Two points with closed false leave no corner to join, so the Miter argument has nothing to
    // act on and cap alone shapes the ends.
    Tessellator::polyline(_mesh, pts, width, color, false, LineJoint::Miter, cap);
}

void Shape::add_polyline(std::span<const Vec2> points, float width, Color color, bool closed, LineJoint joint,
                         LineCap cap) {
    Tessellator::polyline(_mesh, points, width, color, closed, joint, cap);
}

void Shape::add_dashed_polyline(std::span<const Vec2> points, float width, Color color, float dash, float gap,
                                bool closed) {
    Tessellator::dashed_polyline(_mesh, points, width, color, dash, gap, closed);
}

void Shape::add_arc(Vec2 center, float radius, float start, float end, float width, Color color, int segments) {
    Tessellator::arc(_mesh, center, radius, start, end, width, color, segments);
}

void Shape::add_ring(Vec2 center, float inner, float outer, Color color, int segments) {
    // The sweep runs from 0 to 2π radians, a full turn.
    Tessellator::ring(_mesh, center, inner, outer, color, 0.0f, 6.28318530718f, segments);
}

void Shape::add_rounded_box(Rect2 rect, float radius, Color fill, float border_width, Color border,
                            int corner_segments) {
    Tessellator::rounded_box(_mesh, rect, radius, fill, border_width, border, corner_segments);
}

std::optional<Rect2> Shape::local_bounds() const {
    // SIZE_MAX, set by clear() and edit_mesh(), matches no real vertex count and so forces a
    // recompute, as does growing from 4 vertices to 8.
    if (_mesh.vertices.size() != _bounds_count) {
        _bounds = _mesh.bounds();
        _bounds_count = _mesh.vertices.size();
    }
    return _bounds;
}

void Shape::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    batch.add_mesh(_mesh, xf, modulate, _texture.get());
}

}  // namespace quill
