/*
 * Sizes, lays out and draws a styled box, with the style supplying margins, content rectangle and
 * mesh. A new style or size only raises _dirty, and the next draw rebuilds the cached mesh before
 * adding it to the batch.
 */
#include "engine/panel.h"

#include <algorithm>

#include "engine/canvas_batch.h"

namespace quill {

Panel::Panel() { set_input_filter(InputFilter::Stop); }

Panel::Panel(std::string name) : Control(std::move(name)) { set_input_filter(InputFilter::Stop); }

void Panel::set_style(const StyleBox& style) {
    if (style == _style) return;
    _style = style;
    _dirty = true;
    queue_layout();
}

Vec2 Panel::content_minimum_size() const {
    Vec2 m;
    for_each_layout_child([&](Control& c) {
        Vec2 s = c.minimum_size();
        // Children share one rectangle, so each axis takes its own maximum: 40 by 10 and 20 by 30
        // need 40 by 30.
        m = {std::max(m.x, s.x), std::max(m.y, s.y)};
    });
    return m + _style.margins_size();
}

void Panel::layout_children() {
    Rect2 inner = _style.content_rect({0.0f, 0.0f, size().x, size().y});
    for_each_layout_child([&](Control& c) { fit_child(c, inner); });
}

std::optional<Rect2> Panel::local_bounds() const { return _style.draw_bounds({0.0f, 0.0f, size().x, size().y}); }

void Panel::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    if (_dirty) {
        _mesh.clear();
        _style.build(_mesh, {0.0f, 0.0f, size().x, size().y});
        _dirty = false;
    }
    if (!_mesh.empty()) batch.add_mesh(_mesh, xf, modulate);
}

}  // namespace quill
