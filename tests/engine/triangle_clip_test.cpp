/*
 * Checks cutting a triangle list to a box: what stays, what goes, how new corners are
 * interpolated, and that neighbours still meet. TriangleClip::clip takes vertices and optional
 * indices, returns false when the input can be drawn as it stands, and otherwise fills two vectors
 * with a new indexed list. Summing the area of that list lets the tests compare coverage without
 * depending on how a cut polygon is split.
 */
#include "engine/triangle_clip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quill {
namespace {

Vertex vert(float x, float y, float u, float v, uint8_t grey = 255) {
    Vertex out;
    out.pos = {x, y};
    out.uv = {u, v};
    out.r = out.g = out.b = grey;
    return out;
}

// Half the absolute cross product per triangle, so winding does not matter. Overlapping triangles
// count twice, so a polygon split into overlapping pieces shows up as too much area.
float area(const std::vector<Vertex>& v, const std::vector<int>& idx) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 a = v[size_t(idx[i])].pos, b = v[size_t(idx[i + 1])].pos, c = v[size_t(idx[i + 2])].pos;
        sum += std::fabs((b - a).cross(c - a)) / 2.0f;
    }
    return sum;
}

TEST(TriangleClip, InsideIsLeftAloneOutsideIsDroppedAndEdgesAreCut) {
    const Rect2 box{0, 0, 100, 100};
    std::vector<Vertex> ov;
    std::vector<int> oi;

    const Vertex inside[] = {vert(10, 10, 0, 0), vert(90, 10, 1, 0), vert(10, 90, 0, 1)};
    // With an empty index list the vertices are taken three at a time.
    EXPECT_FALSE(TriangleClip::clip(inside, {}, box, ov, oi));

    // One triangle inside, one wholly outside, one across the right edge.
    const Vertex mixed[] = {vert(10, 10, 0, 0),   vert(20, 10, 0, 0),      vert(10, 20, 0, 0),
                            vert(200, 0, 0, 0),   vert(300, 0, 0, 0),      vert(200, 50, 0, 0),
                            vert(50, 0, 0, 0, 0), vert(150, 0, 1, 0, 200), vert(50, 50, 0, 1, 0)};
    const int idx[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9};  // the last names a missing vertex
    ASSERT_TRUE(TriangleClip::clip(mixed, idx, box, ov, oi));
    EXPECT_EQ(std::vector<int>(oi.begin(), oi.begin() + 3), (std::vector<int>{0, 1, 2}));
    // 50, plus the third less its corner right of x = 100 (50 by 25).
    EXPECT_NEAR(area(ov, oi), 50.0f + (2500.0f - 625.0f), 0.01f);
    for (int i : oi) EXPECT_LE(ov[size_t(i)].pos.x, 100.0f);
    // Where the edge (50,0)-(150,0) meets x = 100: half way in uv and colour.
    bool found = false;
    for (const Vertex& v : ov) {
        if (v.pos.x == 100.0f && v.pos.y == 0.0f) {
            found = true;
            EXPECT_FLOAT_EQ(v.uv.x, 0.5f);
            EXPECT_EQ(v.r, 100);
        }
    }
    EXPECT_TRUE(found);
}

TEST(TriangleClip, ATriangleCoveringTheBoxKeepsExactlyTheBox) {
    const Rect2 box{0, 0, 160, 120};
    const Vertex huge[] = {vert(-1e6f, -1e6f, 0, 0), vert(1e6f, -1e6f, 1, 0), vert(0, 1e6f, 0.5f, 1)};
    std::vector<Vertex> ov;
    std::vector<int> oi;
    ASSERT_TRUE(TriangleClip::clip(huge, {}, box, ov, oi));
    // At 1e6 neighbouring floats are 0.0625 apart, so cut points may be slightly off; 0.1 % allows
    // about 19 of 19200.
    EXPECT_NEAR(area(ov, oi), 160.0f * 120.0f, 160.0f * 120.0f * 1e-3f);
    for (int i : oi) {
        EXPECT_GE(ov[size_t(i)].pos.x, -0.01f);
        EXPECT_LE(ov[size_t(i)].pos.y, 120.01f);
    }
}

// Two triangles sharing an edge, cut by the same box: where the box cuts the
// shared edge both get the very same point, so no crack opens between them.
TEST(TriangleClip, TrianglesSharingAnEdgeGetTheSameCutPoints) {
    const Rect2 box{0, 0, 100, 100};
    struct Edge {
        Vec2 p, q;
    };
    int seen = 0;
    for (Edge e : {Edge{{3.7f, -11.3f}, {170.9f, 143.1f}}, Edge{{-7.31f, 91.7f}, {133.3f, 4.9f}},
                   Edge{{51.13f, -20.7f}, {48.2f, 130.77f}}, Edge{{-0.37f, 33.3f}, {100.9f, 66.61f}}}) {
        const Vec2 d = e.q - e.p;
        // At right angles to the edge, so mid + n and mid - n put the third corners on opposite
        // sides of it.
        const Vec2 n{-d.y * 0.4f, d.x * 0.4f};
        const Vec2 mid = (e.p + e.q) * 0.5f;
        const Vertex one[] = {vert(e.p.x, e.p.y, 0, 0), vert(e.q.x, e.q.y, 1, 1), vert(mid.x + n.x, mid.y + n.y, 0, 1)};
        // The shared edge runs from q to p here and from p to q above, so a cut that depended on
        // direction could round differently.
        const Vertex two[] = {vert(e.q.x, e.q.y, 1, 1), vert(e.p.x, e.p.y, 0, 0), vert(mid.x - n.x, mid.y - n.y, 1, 0)};
        std::vector<Vertex> v1, v2;
        std::vector<int> i1, i2;
        ASSERT_TRUE(TriangleClip::clip(one, {}, box, v1, i1));
        ASSERT_TRUE(TriangleClip::clip(two, {}, box, v2, i2));
        // Cut points lie exactly on the box sides, hence the plain comparison. The cross product
        // over the length is the distance to the shared edge's line, which leaves out cuts of the
        // other edges.
        const auto on_edge = [&](Vec2 a) {
            const bool on_box = a.x == 0.0f || a.y == 0.0f || a.x == 100.0f || a.y == 100.0f;
            return on_box && std::fabs((a - e.p).cross(d)) / d.length() < 1e-2f;
        };
        for (int i : i1) {
            const Vec2 a = v1[size_t(i)].pos;
            if (!on_edge(a)) continue;
            ++seen;
            bool same = false;
            // Equality has to be exact: a difference in the last bit would already open a gap.
            for (int j : i2) same = same || (v2[size_t(j)].pos.x == a.x && v2[size_t(j)].pos.y == a.y);
            EXPECT_TRUE(same) << a.x << ", " << a.y;
        }
    }
    // Without this the test would pass even if on_edge matched nothing.
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace quill
