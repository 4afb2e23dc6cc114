#include "hud/lasso_region.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

TEST(LassoRegion, AThinStrokeIsItsEndsRectangleAFatOneItsPolygon) {
    // A diagonal drag with a little wobble: flat, so the rectangle spanned
    // by its first and last points.
    const std::vector<Vec2> drag = {{100, 100}, {150, 152}, {200, 199}, {300, 300}};
    const LassoRegion thin(drag);
    EXPECT_TRUE(thin.flat());
    EXPECT_TRUE(thin.contains({280, 120}));  // far off the stroke, inside the box
    EXPECT_FALSE(thin.contains({310, 200}));

    // A C shape: fat, so the notch of the C is outside.
    const std::vector<Vec2> c = {{100, 100}, {300, 100}, {300, 140}, {140, 140},
                                 {140, 260}, {300, 260}, {300, 300}, {100, 300}};
    const LassoRegion fat(c);
    EXPECT_FALSE(fat.flat());
    EXPECT_TRUE(fat.contains({120, 200}));
    EXPECT_TRUE(fat.contains({250, 120}));
    EXPECT_FALSE(fat.contains({250, 200}));  // in the notch: in the box, not the loop
    EXPECT_FALSE(fat.contains({350, 200}));

    // The share that decides it.
    const std::vector<Vec2> box = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_FLOAT_EQ(LassoRegion(box).area(), 10000.0f);
    EXPECT_FALSE(LassoRegion(box).flat());
    const std::vector<Vec2> sliver = {{0, 0}, {100, 100}, {100, 80}};
    EXPECT_TRUE(LassoRegion(sliver).flat());  // 1000 of 10000

    // Fewer than three points hold nothing.
    const std::vector<Vec2> two = {{0, 0}, {100, 100}};
    EXPECT_TRUE(LassoRegion(two).empty());
    EXPECT_FALSE(LassoRegion(two).contains({50, 50}));
}

}  // namespace
}  // namespace quill
