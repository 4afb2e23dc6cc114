/*
 * Checks which point lists the overlay draws, which of them it also fills, and how the interface
 * scale widens its mesh. One overlay goes through the whole table, so each row also shows that
 * set_points replaces what the row before left.
 */
#include "hud/lasso_overlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

TEST(LassoOverlay, DrawsTheLoopAndFillsItOnlyWhileSimple) {
    struct Case {
        std::vector<Vec2> points;
        bool drawn;
        bool filled;
    };
    const Case cases[] = {
        {{}, false, false},
        {{{10, 10}}, false, false},
        {{{10, 10}, {80, 10}}, true, false},
        {{{10, 10}, {80, 10}, {80, 70}, {10, 70}}, true, true},
        {{{10, 10}, {80, 70}, {80, 10}, {10, 70}}, true, false},  // crosses itself
    };
    LassoOverlay overlay;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        overlay.set_points(c.points);
        EXPECT_EQ(overlay.points().size(), c.points.size());
        EXPECT_EQ(!overlay.empty(), c.drawn);
        EXPECT_EQ(overlay.filled(), c.filled);
    }
    EXPECT_FALSE(overlay.input(InputEvent{}));  // touches pass through
}

TEST(LassoOverlay, WidthsFollowTheLayoutUnit) {
    const std::vector<Vec2> loop = {{100, 100}, {200, 100}, {200, 200}};
    LassoOverlay a, b;
    b.set_scale_ui(2.0f);
    a.set_points(loop);
    b.set_points(loop);
    // Only the reach left of the first point, at x = 100, is compared: if the bounds of a start at
    // 97, those of b must start near 94.
    Rect2 ra = a.mesh().bounds(), rb = b.mesh().bounds();
    // The dot on the first point and the strokes reach twice as far out.
    EXPECT_NEAR(100.0f - rb.x, 2.0f * (100.0f - ra.x), 0.5f);
    a.set_points({});
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(a.points().empty());
}

}  // namespace
}  // namespace quill
