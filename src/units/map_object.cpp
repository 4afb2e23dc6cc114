#include "units/map_object.h"

#include <algorithm>

namespace quill {

namespace {

void grow(std::optional<Rect2>& acc, const Rect2& r) {
    if (!acc) {
        acc = r;
        return;
    }
    float x0 = std::min(acc->x, r.x);
    float y0 = std::min(acc->y, r.y);
    float x1 = std::max(acc->x + acc->w, r.x + r.w);
    float y1 = std::max(acc->y + acc->h, r.y + r.h);
    acc = Rect2{x0, y0, x1 - x0, y1 - y0};
}

void collect(const CanvasItem& item, const Transform2D& xf, std::optional<Rect2>& acc) {
    if (!item.visible()) return;
    if (std::optional<Rect2> b = item.local_bounds()) grow(acc, xf.xform_rect(*b));
    for (const auto& child : item.children()) {
        if (!child->is_canvas_item()) continue;
        const auto& c = static_cast<const CanvasItem&>(*child);
        collect(c, xf * c.local_transform(), acc);
    }
}

}  // namespace

std::optional<Rect2> MapObject::drawn_rect() const {
    std::optional<Rect2> acc;
    collect(*this, global_transform(), acc);
    return acc;
}

}  // namespace quill
