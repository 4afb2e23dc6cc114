#include "units/map_object.h"

#include <algorithm>

namespace quill {

namespace {

void grow(std::optional<Rect2>& acc, const Rect2& r) { acc = acc ? acc->merge(r) : r; }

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
