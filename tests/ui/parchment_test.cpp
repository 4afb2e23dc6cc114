/*
 * Checks the torn paper outline, the shared textures and the planks of the backdrop as pure
 * geometry and pixels, with no menu or scene. Outlines are built for many sizes and handed to the
 * tessellator, which must find them simple and able to be cut into triangles. Where a test needs
 * exact numbers, it works out the expected margin, point count or plank width itself and compares.
 */
#include "ui/parchment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tessellator.h"
#include "engine/texture.h"
#include "ui/backdrop.h"

namespace quill {
namespace {

// The depth of the tear for a size: 2.8 per cent of the shorter side, held between 5 and 24. A
// page of 800 by 500 gets 14, one of 40 by 40 gets 5 rather than 1.12, and one of 4000 by 2000
// gets 24 rather than 56.
float amplitude(float w, float h) { return std::clamp(std::min(w, h) * 0.028f, 5.0f, 24.0f); }

TEST(Parchment, OutlinesAreSimpleAndSeededBySize) {
    // The smallest side allowed, long thin strips, and neighbours one pixel apart, whose outlines
    // differ by seed.
    const Vec2 sizes[] = {{40, 40},    {41, 40},     {120, 40},  {300, 200}, {495, 550},   {777, 333},
                          {1228, 691}, {1920, 1080}, {40, 2000}, {2000, 40}, {4000, 2000}, {3999, 1999}};
    for (Vec2 s : sizes) {
        const Parchment::Outline o = Parchment::outline_for(s.x, s.y);
        ASSERT_FALSE(o.points.empty()) << s.x << "x" << s.y;
        EXPECT_TRUE(o.torn) << s.x << "x" << s.y;
        EXPECT_TRUE(Tessellator::is_simple(o.points)) << s.x << "x" << s.y;
        std::vector<int> tris;
        EXPECT_TRUE(Tessellator::triangulate(o.points, tris)) << s.x << "x" << s.y;
        // Clockwise on screen: positive area with y downwards.
        EXPECT_GT(Tessellator::signed_area(o.points), 0.0f) << s.x << "x" << s.y;
        EXPECT_EQ(Parchment::outline_for(s.x, s.y).points, o.points) << "the same size, the same outline";
    }
    EXPECT_NE(Parchment::outline_for(300, 200).points, Parchment::outline_for(300, 201).points);
    // A side below 40 gives no outline at all, even by a tenth of a pixel and whichever side it
    // is.
    EXPECT_TRUE(Parchment::outline_for(39, 400).points.empty());
    EXPECT_TRUE(Parchment::outline_for(400, 39.9f).points.empty());
}

TEST(Parchment, CornersStayAndTheTearFadesInBesideThem) {
    const float w = 800, h = 500, a = amplitude(w, h);
    const Parchment::Outline o = Parchment::make_outline(w, h, a);
    // With a tear of 14 the margin is 22.2 and the step 11, which gives 68 segments across and 41
    // down: 218 points, with the corners at indices 0, 68, 109 and 177.
    const float m = 1.3f * a + 4.0f;
    EXPECT_FLOAT_EQ(o.margin, m);
    const float step = std::max(9.0f, std::min(w, h) * 0.022f);
    const int across = std::max(2, static_cast<int>((w - 2 * m) / step));
    const int down = std::max(2, static_cast<int>((h - 2 * m) / step));
    ASSERT_EQ(o.points.size(), static_cast<size_t>(2 * across + 2 * down));
    const size_t corner_at[4] = {0, static_cast<size_t>(across), static_cast<size_t>(across + down),
                                 static_cast<size_t>(2 * across + down)};
    const Vec2 corners[4] = {{m, m}, {w - m, m}, {w - m, h - m}, {m, h - m}};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(o.points[corner_at[c]], corners[c]) << c;
    // Along the top side the tear is vertical: the first points after the
    // corner move at most a third and two thirds of a full tear.
    EXPECT_LE(std::abs(o.points[1].y - m), a / 3.0f + 1e-4f);
    EXPECT_LE(std::abs(o.points[2].y - m), 2.0f * a / 3.0f + 1e-4f);
    // The tear fades out again towards the next corner, whose index is across.
    EXPECT_LE(std::abs(o.points[static_cast<size_t>(across) - 1].y - m), a / 3.0f + 1e-4f);
}

TEST(Parchment, AnOutlineThatStaysTangledGivesWayToTheMarginRectangle) {
    int attempts = 0;
    // A check that rejects everything forces each attempt to be used up.
    const Parchment::Outline o = Parchment::outline_for(600, 400, [&](std::span<const Vec2>) {
        ++attempts;
        return false;
    });
    EXPECT_EQ(attempts, Parchment::ATTEMPTS);
    EXPECT_FALSE(o.torn);
    // The tear has shrunk to 0.6 of itself five times: 11.2 becomes about 0.87, and the margin of
    // the plain rectangle about 5.13.
    const float a = amplitude(600, 400) * std::pow(0.6f, 5.0f);
    const float m = 1.3f * a + 4.0f;
    EXPECT_NEAR(o.margin, m, 1e-4);
    ASSERT_EQ(o.points.size(), 4u);
    EXPECT_EQ(o.points[2], (Vec2{600 - o.margin, 400 - o.margin}));
    EXPECT_TRUE(Tessellator::is_simple(o.points));
}

TEST(Parchment, TilesAreMadeOnceAndShared) {
    // Compares addresses, not pixels: a second call must hand back the same texture.
    EXPECT_EQ(Parchment::paper_texture().get(), Parchment::paper_texture().get());
    EXPECT_EQ(Parchment::paper_texture()->size(), (Vec2i{192, 192}));
    EXPECT_EQ(Backdrop::wood_texture()->size(), (Vec2i{256, 256}));
    EXPECT_EQ(Backdrop::vignette_texture()->size(), (Vec2i{128, 128}));
    // Paper lies between its dark and light colours and has no see-through.
    const Image& paper = Parchment::paper_texture()->image();
    // Strides of 17 and 13 take a sample across the whole tile instead of reading every pixel.
    for (int y = 0; y < 192; y += 17) {
        for (int x = 0; x < 192; x += 13) {
            const Pixel p = paper.pixel(x, y);
            EXPECT_EQ(p.a, 255);
            EXPECT_GE(p.r, 203);
            EXPECT_LE(p.r, 238);
        }
    }
}

TEST(Backdrop, PlanksAreANinthOfTheWidthAndAtLeast120Wide) {
    struct Case {
        float width;
        float plank;
        int count;
    };
    // A ninth of 1000 is about 111, so the plank is widened to 120, and nine of them are needed to
    // cover the width. From 1080 upwards the ninth wins, as with 1800 and its planks of 200.
    for (Case c : {Case{1000, 120, 9}, Case{720, 120, 6}, Case{1800, 200, 9}, Case{2000, 2000.0f / 9.0f, 9},
                   Case{100, 120, 1}}) {
        EXPECT_FLOAT_EQ(Backdrop::plank_width(c.width), c.plank) << c.width;
        EXPECT_EQ(Backdrop::plank_count(c.width), c.count) << c.width;
    }
    // Within each group of three the tint rises by 0.072 a plank, then falls by 0.126 to begin the
    // next group, so neighbours always differ.
    const float tints[9] = {0.82f, 0.892f, 0.964f, 0.838f, 0.91f, 0.982f, 0.856f, 0.928f, 1.0f};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(Backdrop::plank_tint(i), tints[i], 1e-5) << i;
}

}  // namespace
}  // namespace quill
