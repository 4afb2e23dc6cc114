#pragma once
#include <functional>

#include "ui/menu_screen.h"
#include "ui/mp_match_view.h"

namespace quill {

class MpChatPanel;

// The chat page of a running online match: its room's lines so far and a
// field to write in. The sheet slides up out of the way of an on-screen
// keyboard, never closer than 4 pixels to the top of the screen.
class MpGameChatScreen : public MenuScreen {
public:
    static constexpr float PANEL_HEIGHT = 420.0f;
    static constexpr float KEYBOARD_GAP = 12.0f;  // size units between the sheet and the keyboard
    static constexpr float TOP_GAP = 4.0f;        // pixels

    explicit MpGameChatScreen(MpMatchView match);

    MpMatchView game;
    // The on-screen keyboard's height in pixels, 0 while hidden; the
    // platform fills it where it has one.
    static inline std::function<float()> keyboard_height;

    // How far the sheet should rise for a screen of height `h` and a
    // keyboard of height `k`, the sheet's top and bottom measured from the
    // middle of the screen.
    static float wanted_lift(float h, float k, float top, float bottom, float unit);
    // One frame's move of the lift toward the wanted one.
    static float step_lift(float lift, float wanted, double dt);

    float lift() const { return _lift; }
    MpChatPanel* panel() const { return _panel; }

    void process(double real_dt) override;

protected:
    void build() override;
    void layout_children() override;

private:
    MpChatPanel* _panel = nullptr;
    float _lift = 0.0f;
};

}  // namespace quill
