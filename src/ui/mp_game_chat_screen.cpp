/*
 * Puts a chat panel on a menu sheet and raises that sheet while an on-screen keyboard is up. Each
 * frame process measures the sheet, gets the target from wanted_lift, moves `_lift` part of the
 * way with step_lift and queues a layout, in which layout_children applies the lift.
 */
#include "ui/mp_game_chat_screen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/button.h"
#include "engine/v_box.h"
#include "net/mp_api.h"
#include "ui/menu_kit.h"
#include "ui/mp_chat_panel.h"
#include "ui/parchment.h"

namespace quill {

MpGameChatScreen::MpGameChatScreen(MpMatchView match) : MenuScreen("MpGameChatScreen"), game(std::move(match)) {}

float MpGameChatScreen::wanted_lift(float h, float k, float top, float bottom, float unit) {
    // Written as a negation so that NaN also gives no lift.
    if (!(k > 0.0f) || !std::isfinite(k)) return 0.0f;
    const float free_below = h - (h / 2.0f + bottom);
    const float most = std::max(0.0f, h / 2.0f + top - TOP_GAP);
    // With h 1000, top -200, bottom 200, unit 1 and k 400, 300 pixels are free below, so the lift
    // is 400 - 300 + 12 = 112, under the limit of 296.
    return std::clamp(k - free_below + KEYBOARD_GAP * unit, 0.0f, most);
}

float MpGameChatScreen::step_lift(float lift, float wanted, double dt) {
    // At 60 frames a second a step covers a fifth of the remaining way; from about 0.083 s on it
    // covers all of it. A negative or NaN dt moves nothing.
    const float share = float(std::clamp(12.0 * (dt >= 0.0 ? dt : 0.0), 0.0, 1.0));
    return lift + (wanted - lift) * share;
}

void MpGameChatScreen::build() {
    VBox* col = make_sheet(1400.0f, 900.0f, "Chat");
    auto made = std::make_unique<MpChatPanel>();
    _panel = made.get();
    col->add_child(std::move(made));
    _panel->setup(game.api, game.room_id ? game.room_id() : 0, u, PANEL_HEIGHT);
    if (game.chat_log) _panel->load_history(game.chat_log());
    auto close = MenuKit::button(
        "Close", [this] { back(); }, u, 500.0f, 92.0f, 46.0f);
    close->set_h_size_flags(SizeShrinkCenter);
    col->add_child(std::move(close));
    if (game.mark_read) game.mark_read();
}

void MpGameChatScreen::layout_children() {
    MenuScreen::layout_children();
    // Drawn raised by the lift; the layout itself keeps the sheet's place.
    if (sheet && _lift != 0.0f) {
        Rect2 r = sheet->rect();
        r.y -= _lift;
        sheet->set_rect(r);
    }
}

void MpGameChatScreen::process(double real_dt) {
    MenuScreen::process(real_dt);
    if (!sheet) return;
    const float h = view_size().y;
    const float k = keyboard_height ? keyboard_height() : 0.0f;
    const Rect2 at = sheet->rect();
    // The rect already includes the lift, so it is added back to get the resting place; otherwise
    // the target would shift with every step.
    const float top = at.y + _lift - h / 2.0f;
    const float bottom = top + at.h;
    const float next = step_lift(_lift, wanted_lift(h, k, top, bottom, u), real_dt);
    if (next != _lift) {
        _lift = next;
        queue_layout();
    }
}

}  // namespace quill
