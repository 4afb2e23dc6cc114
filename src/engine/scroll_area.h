#pragma once
#include "engine/control.h"
#include "engine/signal.h"

namespace quill {

// A clipped window onto one content control (its first control child),
// moved by a finger drag or the wheel. The content gets the area's width
// (or height) on an axis that does not scroll, and at least the area's
// size on one that does. A press on a button inside becomes a drag of the
// area once the finger passes the slop (Control::hand_drag_to_scroll_area);
// the button then presses nothing. Vertical only by default.
class ScrollArea : public Control {
public:
    static constexpr float WHEEL_STEP = 48.0f;  // pixels per notch

    ScrollArea();
    explicit ScrollArea(std::string name);

    bool scroll_horizontal() const { return _h; }
    bool scroll_vertical() const { return _v; }
    void set_scroll_horizontal(bool on);
    void set_scroll_vertical(bool on);

    Vec2 scroll() const { return _scroll; }
    // Clamped into 0 .. max_scroll().
    void set_scroll(Vec2 s);
    void scroll_to_end();
    Vec2 max_scroll() const;
    // Whether a finger moving by `delta` would move the content.
    bool can_scroll_along(Vec2 delta) const;
    bool dragging() const { return _drag_finger >= 0; }

    // Takes over a finger (already captured for this area) from now on.
    void begin_drag(int finger, Vec2 at);

    // Sent after every change of the offset.
    Signal<Vec2> scrolled;

    Vec2 content_minimum_size() const override;
    bool gui_input(const InputEvent& event) override;

protected:
    void layout_children() override;
    // How large the scrolled content is; the content child's size unless a
    // subclass draws its own.
    virtual Vec2 extent() const;
    Control* content() const;

private:
    void init();

    bool _h = false;
    bool _v = true;
    Vec2 _scroll;
    int _track_finger = -1;
    int _drag_finger = -1;
    Vec2 _start;
    Vec2 _last;
};

}  // namespace quill
