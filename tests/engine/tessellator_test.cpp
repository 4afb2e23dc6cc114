/*
 * Tests polygon filling and line stroking mostly by counts and extents, which hold whichever
 * diagonals or vertex order are chosen. Triangulations must have the right number of triangles and
 * cover the polygon's area; strokes are judged by the vertices and indices that joints and caps
 * add, and by the mesh bounds. A mesh reused for several shapes is cleared before a new count is
 * taken, so the numbers belong to one shape.
 */
#include "engine/tessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quill {
namespace {

// Each triangle adds half the absolute cross product of two edges, so winding doesn't matter.
// Because areas can't cancel, overlapping triangles push the sum above the polygon's own area and
// gaps leave it below.
float tri_area_sum(std::span<const Vec2> pts, const std::vector<int>& idx) {
    float sum = 0.0f;
    // Writing the test as i + 2 < size avoids the unsigned wrap that size - 2 would give for an
    // empty list.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 a = pts[static_cast<size_t>(idx[i])], b = pts[static_cast<size_t>(idx[i + 1])],
             c = pts[static_cast<size_t>(idx[i + 2])];
        sum += std::fabs((b - a).cross(c - a)) * 0.5f;
    }
    return sum;
}

TEST(Tessellator, EarClipsConcavePolygonsInEitherWinding) {
    // An L, a star (very concave) and a comb, each also reversed.
    std::vector<std::vector<Vec2>> shapes = {
        {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}},
        {},
        {{0, 0}, {10, 0}, {10, 5}, {8, 5}, {8, 1}, {6, 1}, {6, 5}, {4, 5}, {4, 1}, {2, 1}, {2, 5}, {0, 5}},
    };
    // Fills the empty second shape with a star: ten points, 36 degrees apart, with the radius
    // alternating between 10 and 2.
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 ? 2.0f : 10.0f;
        float a = static_cast<float>(i) * 3.14159265f / 5.0f;
        shapes[1].push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (auto pts : shapes) {
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> idx;
            ASSERT_TRUE(Tessellator::triangulate(pts, idx));
            // A simple polygon with n corners splits into n - 2 triangles; the L has 6 corners, so
            // 4 triangles and 12 indices.
            EXPECT_EQ(idx.size(), (pts.size() - 2) * 3);
            // Reversing the points flips the sign of the area, hence the absolute value.
            EXPECT_NEAR(tri_area_sum(pts, idx), std::fabs(Tessellator::signed_area(pts)), 1e-3f);
            std::reverse(pts.begin(), pts.end());
        }
    }
}

TEST(Tessellator, RefusesSelfIntersectingAndDegeneratePolygons) {
    std::vector<std::vector<Vec2>> bad = {
        {{0, 0}, {4, 4}, {4, 0}, {0, 4}},          // bow tie
        {{0, 0}, {1, 1}, {2, 2}},                  // collinear
        {{0, 0}, {1, 0}},                          // too few
        {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}},  // vertex touching an edge
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {6, 2}},  // edge crossing
        {{0, 0}, {4, 0}, {2, 0}, {2, 3}},          // folds back on itself
        {{0, 0}, {NAN, 0}, {1, 1}},
    };
    for (const auto& pts : bad) {
        // Starting with stale indices shows that a refusal empties the list and doesn't just leave
        // it alone.
        std::vector<int> idx{1, 2, 3};
        EXPECT_FALSE(Tessellator::triangulate(pts, idx)) << pts.size();
        EXPECT_TRUE(idx.empty());
    }
    EXPECT_FALSE(Tessellator::is_simple(bad[0]));
    // Repeated points and a closing duplicate are fine.
    std::vector<Vec2> dup = {{0, 0}, {0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}};
    std::vector<int> idx;
    EXPECT_TRUE(Tessellator::triangulate(dup, idx));
    // The area is looked up in dup itself, so the indices must refer to the caller's points,
    // repeats included. The distinct points form a 3 by 3 square, hence 9.
    EXPECT_NEAR(tri_area_sum(dup, idx), 9.0f, 1e-4f);
    Mesh m;
    EXPECT_FALSE(Tessellator::fill_polygon(m, bad[0], {}));
    EXPECT_TRUE(m.vertices.empty());
}

TEST(Tessellator, ThickPolylineVertexCounts) {
    // Five points make four segments and three inner corners, which the counts below build on.
    std::vector<Vec2> zig = {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}};
    Mesh m;
    Tessellator::polyline(m, zig, 4.0f, {}, false, LineJoint::Miter);
    EXPECT_EQ(m.vertices.size(), 10u);    // two per point
    EXPECT_EQ(m.indices.size(), 4u * 6);  // a quad per segment
    // Miter corner lands on the outside at (hw, hw) beyond the corner.
    Rect2 b = m.bounds();
    // Half of the width 4 is 2. The first segment runs along y = 0 and reaches y = -2, the last
    // runs along x = 20 and reaches 22, and the start has no cap, so x begins at 0.
    EXPECT_NEAR(b.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.y, -2.0f, 1e-4f);
    EXPECT_NEAR(b.x + b.w, 22.0f, 1e-4f);

    m.clear();
    Tessellator::polyline(m, zig, 4.0f, {}, true, LineJoint::Miter);
    EXPECT_EQ(m.indices.size(), 5u * 6);  // closing segment added

    m.clear();
    Tessellator::polyline(m, zig, 4.0f, {}, false, LineJoint::Bevel);
    // Each end has two vertices and each of the three corners has three, 13 in all. The extra
    // corner vertex brings one more triangle per corner to close the outer gap.
    EXPECT_EQ(m.vertices.size(), 2u + 3u * 3 + 2u);
    EXPECT_EQ(m.indices.size(), 4u * 6 + 3u * 3);

    // A spike past the miter limit bevels instead of shooting out.
    std::vector<Vec2> spike = {{0, 0}, {100, 0}, {0, 5}};
    m.clear();
    Tessellator::polyline(m, spike, 4.0f, {}, false, LineJoint::Miter);
    // The line turns back at (100, 0) with only about 0.05 radians between its arms. A full miter
    // would reach 2 / sin(0.025), about 80 units, past the corner.
    EXPECT_LT(m.bounds().x + m.bounds().w, 100.0f + 2.0f * Tessellator::MITER_LIMIT);

    m.clear();
    // Two equal points give no direction to stroke along. Neither this call nor the zero width
    // below adds anything, so the mesh needs no clearing in between.
    Tessellator::polyline(m, std::vector<Vec2>{{1, 1}, {1, 1}}, 4.0f, {});
    EXPECT_TRUE(m.empty());
    Tessellator::polyline(m, zig, 0.0f, {});
    EXPECT_TRUE(m.empty());
    Tessellator::polyline(m, zig, 4.0f, {}, false, LineJoint::Round, LineCap::Round);
    EXPECT_GT(m.vertices.size(), 10u);
}

TEST(Tessellator, DashesArcsRingsAndBoxes) {
    Mesh m;
    std::vector<Vec2> line = {{0, 0}, {100, 0}};
    Tessellator::dashed_polyline(m, line, 2.0f, {}, 14.0f, 6.0f);
    EXPECT_EQ(m.indices.size() / 6, 5u);  // 0-14, 20-34, 40-54, 60-74, 80-94
    m.clear();
    Tessellator::dashed_polyline(m, line, 2.0f, {}, 0.0f, 5.0f);  // bad dash: solid
    EXPECT_EQ(m.indices.size(), 6u);

    m.clear();
    Tessellator::ring(m, {0, 0}, 5.0f, 10.0f, {}, 0.0f, 6.2831853f, 16);
    EXPECT_EQ(m.indices.size(), 16u * 6);
    Rect2 b = m.bounds();
    // Segment ends fall at both 0 and half a turn, so the width is the full outer diameter, 2 *
    // 10.
    EXPECT_NEAR(b.w, 20.0f, 1e-3f);

    m.clear();
    Tessellator::arc(m, {0, 0}, 10.0f, 0.0f, 3.14159265f, 2.0f, {}, 8);
    EXPECT_EQ(m.indices.size(), 8u * 6);

    m.clear();
    // A radius of 100 can't fit a 40 by 20 box and must be cut down; the bounds show that neither
    // the corners nor the border spill outside.
    Tessellator::rounded_box(m, {0, 0, 40, 20}, 100.0f, {1, 1, 1, 1}, 2.0f, {0, 0, 0, 1}, 4);
    b = m.bounds();
    EXPECT_NEAR(b.w, 40.0f, 1e-3f);
    EXPECT_NEAR(b.h, 20.0f, 1e-3f);
    EXPECT_FALSE(m.empty());
    m.clear();
    Tessellator::rounded_box(m, {0, 0, 0, 20}, 4.0f, {1, 1, 1, 1});
    EXPECT_TRUE(m.empty());

    m.clear();
    Tessellator::fill_ellipse(m, {0, 0}, {18, 9}, {}, 24);
    // All 24 vertices lie on the rim with none in the centre, so the fill takes 24 - 2 = 22
    // triangles.
    EXPECT_EQ(m.vertices.size(), 24u);
    EXPECT_EQ(m.indices.size(), 22u * 3);
}

}  // namespace
}  // namespace quill
