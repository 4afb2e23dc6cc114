#include "engine/rect2.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(Rect2, IntersectionAndMerge) {
    struct Case {
        Rect2 a, b, common, both;
    };
    const Case cases[] = {
        // Overlapping corners.
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
        // One inside the other.
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},
        // Apart: the common part is empty, at the nearer corner.
        {{0, 0, 2, 2}, {5, 6, 1, 1}, {5, 6, 0, 0}, {0, 0, 6, 7}},
        // Touching edges share nothing.
        {{0, 0, 4, 4}, {4, 0, 4, 4}, {4, 0, 0, 4}, {0, 0, 8, 4}},
        // Negative positions.
        {{-8, -6, 4, 4}, {-6, -4, 10, 1}, {-6, -4, 2, 1}, {-8, -6, 12, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersection(c.b), c.common);
        EXPECT_EQ(c.b.intersection(c.a), c.common);
        EXPECT_EQ(c.a.merge(c.b), c.both);
        EXPECT_EQ(c.b.merge(c.a), c.both);
        EXPECT_EQ(c.a.intersects(c.b), c.common.w > 0 && c.common.h > 0);
    }
    static_assert(Rect2{0, 0, 2, 2}.merge({1, 1, 2, 2}) == Rect2{0, 0, 3, 3});
}

}  // namespace
}  // namespace quill
