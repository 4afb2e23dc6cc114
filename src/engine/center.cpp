/*
 * Centres each layout child at its minimum size; the container itself needs the largest child
 * width and the largest child height.
 */
#include "engine/center.h"

#include <algorithm>
#include <cmath>

namespace quill {

Vec2 Center::content_minimum_size() const {
    Vec2 m;
    for_each_layout_child([&](Control& c) {
        Vec2 s = c.minimum_size();
        m = {std::max(m.x, s.x), std::max(m.y, s.y)};
    });
    return m;
}

void Center::layout_children() {
    for_each_layout_child([&](Control& c) {
        Vec2 m = c.minimum_size();
        // Floored to whole pixels: a 40 wide child in 101 gets x 30, not 30.5.
        c.set_rect({std::floor((size().x - m.x) * 0.5f), std::floor((size().y - m.y) * 0.5f), m.x, m.y});
    });
}

}  // namespace quill
