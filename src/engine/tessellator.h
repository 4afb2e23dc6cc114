#pragma once
#include <span>
#include <vector>

#include "engine/color.h"
#include "engine/mesh.h"
#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

enum class LineJoint { Miter, Bevel, Round };
enum class LineCap { Butt, Square, Round };

// Turns drawing primitives into triangles. Angles are radians, clockwise on
// screen (y down); segment counts are clamped to sane ranges. Pure
// functions of their input, so shapes can be built once and redrawn free.
class Tessellator {
public:
    static constexpr int MAX_POLYGON_POINTS = 4096;
    static constexpr float MITER_LIMIT = 4.0f;  // in half-widths; beyond it a miter bevels

    // Ear clipping of a simple polygon in either winding. Writes triangles
    // as indices into `points`. False, with `out` emptied, for fewer than 3
    // points, zero area, too many points, or self-intersecting edges.
    static bool triangulate(std::span<const Vec2> points, std::vector<int>& out);
    // No two non-adjacent edges touch (consecutive duplicates are ignored).
    static bool is_simple(std::span<const Vec2> points);
    static float signed_area(std::span<const Vec2> points);

    // Filled polygon, convex or concave; false (nothing added) when it cannot
    // be triangulated.
    static bool fill_polygon(Mesh& mesh, std::span<const Vec2> points, Color color);
    // Fan fill for points known to be convex.
    static void fill_convex(Mesh& mesh, std::span<const Vec2> points, Color color);
    static void fill_rect(Mesh& mesh, Rect2 rect, Color color);
    // Filled ellipse through `segments` points at equal angles.
    static void fill_ellipse(Mesh& mesh, Vec2 center, Vec2 radii, Color color, int segments = 32);

    // Thick line through the points, joined at corners. Consecutive
    // duplicate points are skipped; fewer than two distinct points draw nothing.
    static void polyline(Mesh& mesh, std::span<const Vec2> points, float width, Color color, bool closed = false,
                         LineJoint joint = LineJoint::Miter, LineCap cap = LineCap::Butt);
    // The same path cut into dashes of `dash` length with `gap` between
    // them, measured along the whole path.
    static void dashed_polyline(Mesh& mesh, std::span<const Vec2> points, float width, Color color, float dash,
                                float gap, bool closed = false);
    // Points of an elliptic arc from `start` to `end`, both ends included.
    static void arc_points(std::vector<Vec2>& out, Vec2 center, Vec2 radii, float start, float end, int segments);
    static void arc(Mesh& mesh, Vec2 center, float radius, float start, float end, float width, Color color,
                    int segments = 32);
    // Filled band between two radii over an angle range (a full ring by default).
    static void ring(Mesh& mesh, Vec2 center, float inner, float outer, Color color, float start = 0.0f,
                     float end = 6.28318530718f, int segments = 48);
    // Box with rounded corners: the fill, then a border of `border_width`
    // drawn inside the edge. A radius larger than half a side is reduced.
    static void rounded_box(Mesh& mesh, Rect2 rect, float radius, Color fill, float border_width = 0.0f,
                            Color border = {}, int corner_segments = 6);
};

}  // namespace quill
