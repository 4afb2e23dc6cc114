#include "hud/wall_plan.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(WallPlan, LegsRunStraightWhenOneAxisIsTwiceTheOtherElseDiagonal) {
    struct Case {
        Vec2i a, q, end;
    };
    const Case cases[] = {
        {{10, 10}, {15, 12}, {15, 10}},    // (5, 2): straight along x
        {{10, 10}, {14, 12}, {14, 10}},    // (4, 2): exactly twice is straight
        {{10, 10}, {13, 12}, {13, 13}},    // (3, 2): diagonal of (3 + 2 + 1) / 2
        {{10, 10}, {12, 16}, {10, 16}},    // straight along y
        {{10, 10}, {7, 8}, {7, 7}},        // diagonal up and left
        {{10, 10}, {10, 10}, {10, 10}},    // no leg
        {{0, 50}, {99, 50}, {60, 50}},     // at most 60 cells
        {{10, 10}, {-5, 10}, {0, 10}},     // cut at the map's edge
        {{95, 95}, {120, 120}, {99, 99}},  // diagonal cut at the corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.q.x << "," << c.q.y);
        EXPECT_EQ(WallPlan::snap(c.a, c.q, 100), c.end);
    }
}

TEST(WallPlan, CellsFollowTheLegsOnceEachAndTheLastPointUndoes) {
    WallPlan plan(40);
    plan.tap({5, 5});
    plan.tap({9, 5});
    plan.tap({9, 9});
    ASSERT_EQ(plan.points().size(), 3u);
    EXPECT_EQ(plan.cells().size(), 9u);  // an L of 5 and 4 more
    EXPECT_EQ(plan.cells().front(), (Vec2i{5, 5}));
    EXPECT_EQ(plan.cells()[4], (Vec2i{9, 5}));
    EXPECT_EQ(plan.cells().back(), (Vec2i{9, 9}));

    // Closing the loop back on its start lists the start once.
    plan.tap({5, 9});
    plan.tap({5, 5});
    EXPECT_EQ(plan.cells().size(), 16u);

    // Tapping the last point removes it, down to nothing.
    plan.tap({5, 5});
    EXPECT_EQ(plan.points().back(), (Vec2i{5, 9}));
    for (int i = 0; i < 4; ++i) plan.tap(plan.points().back());
    EXPECT_TRUE(plan.empty());
    EXPECT_TRUE(plan.cells().empty());

    // A tap off the map is clamped onto it; keeping the last point restarts there.
    plan.tap({-3, 50});
    EXPECT_EQ(plan.points().front(), (Vec2i{0, 39}));
    plan.tap({6, 39});
    plan.clear(true);
    EXPECT_EQ(plan.points(), (std::vector<Vec2i>{{6, 39}}));
    EXPECT_EQ(plan.cells().size(), 1u);
}

}  // namespace
}  // namespace quill
