/*
 * Insets children by four margins that are never negative: the minimum size adds them to the
 * largest child, and layout gives each child the same inner rectangle.
 */
#include "engine/margin.h"

#include <algorithm>

namespace quill {

void Margin::set_margins(float left, float top, float right, float bottom) {
    _l = std::max(0.0f, left);
    _t = std::max(0.0f, top);
    _r = std::max(0.0f, right);
    _b = std::max(0.0f, bottom);
    queue_layout();
}

Vec2 Margin::content_minimum_size() const {
    Vec2 m;
    for_each_layout_child([&](Control& c) {
        Vec2 s = c.minimum_size();
        m = {std::max(m.x, s.x), std::max(m.y, s.y)};
    });
    return {m.x + _l + _r, m.y + _t + _b};
}

void Margin::layout_children() {
    // A width of 100 with side margins of 60 each gives 0, not -20.
    Rect2 inner{_l, _t, std::max(0.0f, size().x - _l - _r), std::max(0.0f, size().y - _t - _b)};
    for_each_layout_child([&](Control& c) { fit_child(c, inner); });
}

}  // namespace quill
