/*
 * Shows the controller's placing state as a text with buttons and passes their presses back to it.
 * The bar keeps no placing state of its own: placing_step reads the controller on each
 * placing_changed, while process refits the bar every frame and rereads the text every SYNC_EVERY
 * seconds.
 */
#include "hud/placement_bar.h"

#include "engine/button.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/style_box.h"
#include "hud/bottom_bar.h"
#include "hud/command_area.h"
#include "hud/controller.h"

namespace quill {

namespace {

constexpr float ABOVE_EDGE = 24.0f;

}  // namespace

// A scale of 0 or below counts as 1. Sizes go through px, so at a scale of 1.5 a font of 30
// becomes 45.
PlacementBar::PlacementBar(Controller& controller, float s)
    : Panel("PlacementBar"), _controller(controller), _s(s > 0.0f ? s : 1.0f) {
    StyleBox style = StyleBox::flat(BottomBar::PANEL, {}, 0.0f, px(18.0f));
    style.set_margins(px(26.0f), px(14.0f));
    set_style(style);
    auto* row = emplace_child<HBox>("PlacementRow");
    row->set_separation(px(26.0f));
    _text = row->emplace_child<Label>("");
    _text->set_translated(false);
    _text->set_wrap(true);
    _text->set_font_size(int(px(30.0f)));
    _text->set_color(CommandArea::INK);
    _text->set_v_align(VAlign::Center);
    _text->set_custom_minimum_size({px(760.0f), 0.0f});
    _text->set_v_size_flags(SizeExpandFill);

    _turn = row->emplace_child<Button>("Turn");
    _turn->set_custom_minimum_size({px(200.0f), px(124.0f)});
    _turn->set_font_size(int(px(32.0f)));
    CommandArea::style_all(*_turn, StyleBox::flat({0.34f, 0.25f, 0.14f, 1.0f}, CommandArea::EDGE, 2.0f, px(12.0f)));
    own(_turn->pressed.connect([this] { _controller.rotate_gate(); }));

    auto* cancel = row->emplace_child<Button>("Cancel");
    cancel->set_custom_minimum_size({px(240.0f), px(124.0f)});
    cancel->set_font_size(int(px(32.0f)));
    CommandArea::style_all(*cancel,
                           StyleBox::flat({0.45f, 0.14f, 0.1f, 1.0f}, {0.9f, 0.4f, 0.3f, 1.0f}, 2.0f, px(12.0f)));
    own(cancel->pressed.connect([this] { _controller.cancel_pressed(); }));

    auto* place = row->emplace_child<Button>("Place");
    place->set_custom_minimum_size({px(300.0f), px(124.0f)});
    place->set_font_size(int(px(36.0f)));
    CommandArea::style_all(*place,
                           StyleBox::flat({0.2f, 0.42f, 0.2f, 1.0f}, {0.5f, 0.85f, 0.4f, 1.0f}, 2.0f, px(12.0f)));
    own(place->pressed.connect([this] { _controller.confirm_place(); }));

    own(_controller.placing_changed.connect([this] { placing_step(); }));
    // The signal reports only later changes, so this call sets the first state. It must come after
    // _text and _turn are made, since it uses both.
    placing_step();
}

PlacementBar::~PlacementBar() = default;

void PlacementBar::placing_step() {
    const bool placing = !_controller.placing.empty();
    set_visible(placing);
    _turn->set_visible(_controller.placing == "gate");
    if (placing) _text->set_text(_controller.place_text());
}

// Does nothing outside a tree, where there is no viewport to ask. With a scale of 1, a 1920 by
// 1080 view and a minimum size of 1400 by 160, the bar goes to x = 260 and y = 896. The rectangle
// is set only when it differs, so an unchanged layout is left alone.
void PlacementBar::fit_viewport() {
    if (!tree()) return;
    const Vec2 view = tree()->viewport_size();
    const Vec2 want = minimum_size();
    const Rect2 r{(view.x - want.x) / 2.0f, view.y - want.y - px(ABOVE_EDGE), want.x, want.y};
    if (!(rect() == r)) set_rect(r);
}

void PlacementBar::process(double real_dt) {
    fit_viewport();
    // The countdown starts at 0, so the first call already syncs.
    _sync_in -= real_dt;
    if (_sync_in <= 0.0) {
        _sync_in = SYNC_EVERY;
        if (!_controller.placing.empty()) _text->set_text(_controller.place_text());
    }
    Panel::process(real_dt);
}

}  // namespace quill
