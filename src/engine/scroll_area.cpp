/*
 * Scrolls by placing the content child at the negative of an offset kept between 0 and max_scroll.
 * Finger moves, the wheel, scroll_to_end and layout all change the offset through set_scroll,
 * which moves the child and emits the signal. A press is tracked first and becomes a drag once it
 * passes the slop; the two finger fields hold that state, with -1 for none.
 */
#include "engine/scroll_area.h"

#include <algorithm>
#include <cmath>

namespace quill {

ScrollArea::ScrollArea() { init(); }

ScrollArea::ScrollArea(std::string name) : Control(std::move(name)) { init(); }

void ScrollArea::init() {
    set_clip_contents(true);
    set_input_filter(InputFilter::Stop);
}

void ScrollArea::set_scroll_horizontal(bool on) {
    _h = on;
    queue_layout();
}

void ScrollArea::set_scroll_vertical(bool on) {
    _v = on;
    queue_layout();
}

Control* ScrollArea::content() const {
    for (const auto& c : children()) {
        if (c->is_control()) return static_cast<Control*>(c.get());
    }
    return nullptr;
}

Vec2 ScrollArea::extent() const {
    Control* c = content();
    return c && c->visible() ? c->size() : Vec2{};
}

Vec2 ScrollArea::max_scroll() const {
    Vec2 e = extent();
    return {_h ? std::max(0.0f, e.x - size().x) : 0.0f, _v ? std::max(0.0f, e.y - size().y) : 0.0f};
}

// An unchanged offset returns early, so `scrolled` fires only on a real change and a slot that
// sets the same value again does not recurse.
void ScrollArea::set_scroll(Vec2 s) {
    Vec2 m = max_scroll();
    s = {std::clamp(std::round(s.x), 0.0f, m.x), std::clamp(std::round(s.y), 0.0f, m.y)};
    if (s == _scroll) return;
    _scroll = s;
    if (Control* c = content()) c->set_position(-_scroll);
    scrolled.emit(_scroll);
}

void ScrollArea::scroll_to_end() {
    // max_scroll reads the content's size from the last layout, which may be out of date.
    layout_now();
    set_scroll(max_scroll());
}

// The longer component picks the axis, and a tie goes to vertical.
bool ScrollArea::can_scroll_along(Vec2 delta) const {
    Vec2 m = max_scroll();
    bool along_v = std::fabs(delta.y) >= std::fabs(delta.x);
    return along_v ? m.y > 0.0f : m.x > 0.0f;
}

Vec2 ScrollArea::content_minimum_size() const {
    Control* c = content();
    if (!c || !c->visible()) return {};
    Vec2 m = c->minimum_size();
    // A scrolling axis needs none of the content's length.
    return {_h ? 0.0f : m.x, _v ? 0.0f : m.y};
}

void ScrollArea::layout_children() {
    Control* c = content();
    if (!c) return;
    Vec2 m = c->minimum_size();
    Vec2 s = size();
    c->set_rect({-_scroll.x, -_scroll.y, _h ? std::max(m.x, s.x) : s.x, _v ? std::max(m.y, s.y) : s.y});
    // The content may have shrunk under the offset.
    Vec2 mx = max_scroll();
    // If the content drops from 500 to 300 high in an area of 200, the limit drops from 300 to 100
    // and an offset of 250 becomes 100.
    if (_scroll.x > mx.x || _scroll.y > mx.y) set_scroll({std::min(_scroll.x, mx.x), std::min(_scroll.y, mx.y)});
}

// Setting both fields skips the slop, and the next move scrolls by its distance from `at`.
void ScrollArea::begin_drag(int finger, Vec2 at) {
    _track_finger = finger;
    _drag_finger = finger;
    _last = at;
}

bool ScrollArea::gui_input(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case Type::TouchDown:
            // A second finger is swallowed but not followed.
            if (_track_finger >= 0) return true;
            _track_finger = e.finger;
            _drag_finger = -1;
            _start = _last = e.pos;
            return true;
        case Type::TouchMove:
            if (e.finger != _track_finger) return false;
            if (_drag_finger < 0) {
                if ((e.pos - _start).length() <= DRAG_SLOP) return true;
                // A drag this area cannot follow belongs to one around it.
                if (!can_scroll_along(e.pos - _start) && hand_drag_to_scroll_area(e.finger, _start, e.pos)) {
                    _track_finger = -1;
                    return true;
                }
                // Dragging starts where the finger is, so the content does not jump by the slop.
                _drag_finger = e.finger;
                _last = e.pos;
                return true;
            }
            // Subtracted so the content follows the finger: a move from y 300 to 280 raises the
            // offset by 20.
            set_scroll(_scroll - (e.pos - _last));
            _last = e.pos;
            return true;
        case Type::TouchUp:
            if (e.finger != _track_finger) return false;
            _track_finger = -1;
            _drag_finger = -1;
            return true;
        case Type::Wheel: {
            Vec2 before = _scroll;
            if (_v) {
                set_scroll({_scroll.x, _scroll.y - e.wheel * WHEEL_STEP});
            } else if (_h) {
                set_scroll({_scroll.x - e.wheel * WHEEL_STEP, _scroll.y});
            }
            // False at the end of the range, so a notch that moves nothing is not claimed.
            return _scroll != before;
        }
        default: return false;
    }
}

}  // namespace quill
