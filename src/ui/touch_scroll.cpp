/*
 * Tracks one finger from touch down to touch up and turns it into either a scroll or a button
 * press. Buttons inside are set to ignore input, both at layout and in process(), so that the area
 * gets the touch and presses them itself through button_at(). Other event types go to ScrollArea.
 */
#include "ui/touch_scroll.h"

#include <cmath>
#include <vector>

#include "engine/button.h"

namespace quill {

namespace {

template <class F>
void each_button(const Node& node, F&& f) {
    for (const auto& c : node.children()) {
        if (auto* b = dynamic_cast<Button*>(c.get())) f(*b);
        each_button(*c, f);
    }
}

}  // namespace

TouchScroll::TouchScroll() : ScrollArea("TouchScroll") { set_scroll_horizontal(false); }

TouchScroll::TouchScroll(std::string name) : ScrollArea(std::move(name)) { set_scroll_horizontal(false); }

void TouchScroll::claim_buttons() {
    each_button(*this, [](Button& b) {
        if (b.input_filter() != InputFilter::Ignore) b.set_input_filter(InputFilter::Ignore);
    });
}

void TouchScroll::layout_children() {
    ScrollArea::layout_children();
    // Rows added since the last frame are laid out here before any touch
    // can reach them.
    claim_buttons();
}

void TouchScroll::process(double real_dt) {
    claim_buttons();
    ScrollArea::process(real_dt);
}

Button* TouchScroll::button_at(Vec2 screen) const {
    Button* hit = nullptr;
    each_button(*this, [&](Button& b) {
        if (b.is_visible_in_tree() && !b.disabled() && b.has_screen_point(screen)) hit = &b;
    });
    return hit;
}

bool TouchScroll::gui_input(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case Type::TouchDown:
            // While one finger is tracked, a second is refused and can't disturb the gesture.
            if (_finger >= 0 || !is_visible_in_tree()) return false;
            _finger = e.finger;
            _start = _last = e.pos;
            _dragging = false;
            return true;
        case Type::TouchMove: {
            if (e.finger != _finger) return false;
            // Once past SLOP the gesture stays a drag, even if the finger returns to its start.
            if (!_dragging) {
                if ((e.pos - _start).length() <= SLOP) return true;
                // The content does not jump by the slop.
                _dragging = true;
                _last = e.pos;
                return true;
            }
            // Scrolling goes in whole pixels and against the finger: moving up from y 300 to 295
            // gives dy -5, so the scroll offset grows by 5.
            const float dy = std::trunc(e.pos.y - _last.y);
            if (dy != 0.0f) set_scroll({scroll().x, scroll().y - dy});
            _last = e.pos;
            return true;
        }
        case Type::TouchUp: {
            if (e.finger != _finger) return false;
            const bool tap = !_dragging;
            // The touch is closed before activate(), so a press handler finds tracking() already
            // false. The button is looked up where the finger lifts, not where it landed.
            _finger = -1;
            _dragging = false;
            if (tap) {
                if (Button* b = button_at(e.pos)) b->activate();
            }
            return true;
        }
        default: return ScrollArea::gui_input(e);
    }
}

}  // namespace quill
