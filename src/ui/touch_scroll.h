#pragma once
#include "engine/scroll_area.h"

namespace quill {

class Button;

// The vertical scroll area of the menu pages' lists and long texts. It
// decides what a touch means for everything inside it: a finger that moves
// more than SLOP drags the content, one that lifts sooner is a tap that
// presses the button under it. Buttons inside, at any depth and added at any
// time, ignore touches of their own. A slider inside takes its own finger
// first, so it never scrolls the list. The mouse arrives as finger 0, so the
// desktop and test scripts press buttons in a list as a finger would.
class TouchScroll : public ScrollArea {
public:
    static constexpr float SLOP = 14.0f;

    TouchScroll();
    explicit TouchScroll(std::string name);

    bool tracking() const { return _finger >= 0; }
    bool dragging_finger() const { return _dragging; }

    // The button a tap at this screen point presses: among the buttons
    // inside, depth-first, the last one shown, enabled and under the point.
    Button* button_at(Vec2 screen) const;

    bool gui_input(const InputEvent& event) override;
    void process(double real_dt) override;

protected:
    void layout_children() override;

private:
    void claim_buttons();

    int _finger = -1;
    Vec2 _start;
    Vec2 _last;
    bool _dragging = false;
};

}  // namespace quill
