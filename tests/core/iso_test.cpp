#include "core/iso.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quill {
namespace {

TEST(IsoTest, Dir8OfTheEightDirections) {
    struct Case {
        float dx, dy;
        int facing;
    };
    // Tile directions: +x is screen down-right, +y down-left.
    const Case cases[] = {
        {1, 1, 0}, {0, 1, 1},      {-1, 1, 2},  {-1, 0, 3}, {-1, -1, 4},       {0, -1, 5}, {1, -1, 6},
        {1, 0, 7}, {0.001f, 0, 7}, {250, 0, 7}, {3, 3, 0},  {-0.5f, -0.5f, 4}, {0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Iso::dir8(c.dx, c.dy), c.facing) << c.dx << "," << c.dy;
}

// Against the plain formula (atan2 of the screen direction, -theta over 45
// degrees rounded half away from zero, mod 8), away from sector borders.
TEST(IsoTest, Dir8MatchesTheAngleFormulaAllRound) {
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < 3600; ++i) {
        const double a = (i + 0.37) * 2.0 * pi / 3600.0;
        const double sx = std::sin(a), sy = std::cos(a);  // angle from straight down
        // Back to tile space: sx = (dx - dy) * 48, sy = (dx + dy) * 24.
        const double dx = (sx / 48.0 + sy / 24.0) / 2.0, dy = (sy / 24.0 - sx / 48.0) / 2.0;
        const double f = -std::atan2(sx, sy) / (pi / 4.0);
        if (std::fabs(std::fabs(f - std::trunc(f)) - 0.5) < 1e-3) continue;
        const int want = ((int(std::round(f)) % 8) + 8) % 8;
        EXPECT_EQ(Iso::dir8(float(dx), float(dy)), want) << i;
    }
}

TEST(IsoTest, ToCellOfEveryCellCentreAndHalves) {
    for (int y = -2; y < 240; ++y)
        for (int x = -2; x < 240; ++x) ASSERT_EQ(Iso::to_cell(Iso::to_world(Vec2i{x, y})), (Vec2i{x, y}));
    struct Case {
        Vec2 tile;
        Vec2i cell;
    };
    // Halves round away from zero on both axes.
    const Case cases[] = {{{0.5f, 0.5f}, {1, 1}},  {{-0.5f, -0.5f}, {-1, -1}}, {{0.5f, -0.5f}, {1, -1}},
                          {{2.5f, 3.25f}, {3, 3}}, {{-1.5f, 0.0f}, {-2, 0}},   {{0.49f, 0.51f}, {0, 1}}};
    for (const Case& c : cases) EXPECT_EQ(Iso::to_cell(Iso::to_world(c.tile)), c.cell) << c.tile.x << "," << c.tile.y;
}

TEST(IsoTest, ProjectionAndInverse) {
    EXPECT_EQ(Iso::to_world(Vec2{1, 0}), (Vec2{48, 24}));
    EXPECT_EQ(Iso::to_world(Vec2{0, 1}), (Vec2{-48, 24}));
    for (Vec2 t : {Vec2{3.25f, -7.5f}, Vec2{119.9f, 0.1f}, Vec2{-2.0f, 5.75f}}) {
        Vec2 back = Iso::to_tile(Iso::to_world(t));
        EXPECT_NEAR(back.x, t.x, 1e-4);
        EXPECT_NEAR(back.y, t.y, 1e-4);
    }
    EXPECT_EQ(Iso::world_rect(120), (Rect2{-5760, -24, 11520, 5760}));
}

}  // namespace
}  // namespace quill
