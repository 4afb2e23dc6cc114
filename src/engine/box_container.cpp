/*
 * Measures and places children along one axis, with _vertical choosing which coordinate is length
 * and which is breadth. content_minimum_size adds up the minimum lengths and gaps. layout_children
 * collects the children in a list, settles their lengths in rounds, then walks the list to place
 * each cell.
 */
#include "engine/box_container.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quill {

BoxContainer::BoxContainer(bool vertical) : _vertical(vertical) {}

BoxContainer::BoxContainer(std::string name, bool vertical) : Control(std::move(name)), _vertical(vertical) {}

void BoxContainer::set_separation(float px) {
    _separation = std::max(0.0f, px);
    queue_layout();
}

void BoxContainer::set_alignment(Alignment a) {
    _alignment = a;
    queue_layout();
}

Vec2 BoxContainer::content_minimum_size() const {
    float along = 0.0f, across = 0.0f;
    int n = 0;
    for_each_layout_child([&](Control& c) {
        Vec2 m = c.minimum_size();
        along += _vertical ? m.y : m.x;
        across = std::max(across, _vertical ? m.x : m.y);
        ++n;
    });
    if (n > 1) along += _separation * static_cast<float>(n - 1);
    return _vertical ? Vec2{across, along} : Vec2{along, across};
}

void BoxContainer::layout_children() {
    struct Item {
        Control* c;
        float min;
        float len;
        bool stretch;
    };
    std::vector<Item> items;
    for_each_layout_child([&](Control& c) {
        Vec2 m = c.minimum_size();
        uint8_t flags = _vertical ? c.v_size_flags() : c.h_size_flags();
        float min = _vertical ? m.y : m.x;
        // A stretch ratio of zero makes an expanding child fixed, so it keeps its minimum and
        // takes no part in the sharing.
        items.push_back({&c, min, min, (flags & SizeExpand) != 0 && c.stretch_ratio() > 0.0f});
    });
    // Must come before the gap sum: size() - 1 on an empty list would wrap to a huge unsigned
    // number.
    if (items.empty()) return;
    const float length = _vertical ? size().y : size().x;
    const float breadth = _vertical ? size().x : size().y;
    const float seps = _separation * static_cast<float>(items.size() - 1);

    float fixed = 0.0f;
    for (const Item& it : items) fixed += it.stretch ? 0.0f : it.min;
    // Share the room among the stretching children; drop any whose share is
    // below its minimum and share again, until the shares hold.
    bool any_stretch = false;
    // Ends because each repeated round drops at least one stretching child. With length 100, no
    // gaps, equal ratios and minimums 70 and 10, both shares are 50; the first child falls back to
    // 70 and the next round gives the second 30.
    for (;;) {
        float ratio_sum = 0.0f;
        for (const Item& it : items) ratio_sum += it.stretch ? it.c->stretch_ratio() : 0.0f;
        if (ratio_sum <= 0.0f) break;
        // Stays set even if all stretching children drop out later; alignment is then skipped and
        // the group starts at 0.
        any_stretch = true;
        float room = std::max(0.0f, length - seps - fixed);
        bool refused = false;
        for (Item& it : items) {
            if (!it.stretch) continue;
            float share = room * it.c->stretch_ratio() / ratio_sum;
            if (share < it.min) {
                it.stretch = false;
                it.len = it.min;
                fixed += it.min;
                refused = true;
            }
        }
        if (refused) continue;
        // Whole pixels; the last stretching child takes the rounding rest.
        float given = 0.0f;
        Item* last = nullptr;
        for (Item& it : items) {
            if (!it.stretch) continue;
            // Room 100 over three equal ratios floors to 33 each, and the last child ends with 34.
            it.len = std::floor(room * it.c->stretch_ratio() / ratio_sum);
            given += it.len;
            last = &it;
        }
        if (last) last->len += room - given;
        break;
    }

    float used = seps;
    for (const Item& it : items) used += it.len;
    float pos = 0.0f;
    if (!any_stretch) {
        // Never negative, so a group longer than the box starts at 0 and runs past the far end.
        float spare = std::max(0.0f, length - used);
        if (_alignment == Alignment::Center) pos = std::floor(spare * 0.5f);
        if (_alignment == Alignment::End) pos = spare;
    }
    for (const Item& it : items) {
        Rect2 cell = _vertical ? Rect2{0.0f, pos, breadth, it.len} : Rect2{pos, 0.0f, it.len, breadth};
        fit_child(*it.c, cell);
        // Along the axis the cell's length is the child's, whatever its flags.
        Rect2 r = it.c->rect();
        if (_vertical) {
            r.y = pos;
            r.h = it.len;
        } else {
            r.x = pos;
            r.w = it.len;
        }
        it.c->set_rect(r);
        pos += it.len + _separation;
    }
}

}  // namespace quill
