/*
 * Builds the bar's widgets in the constructor and then keeps them in step with the controller.
 * Button presses go out through controller calls or the callback members; changes come back
 * through the selection and placing signals, which lead to refresh_commands, sync and
 * placing_step. On each process call the bar is refitted to the viewport and sync is repeated on a
 * timer. Margins, fonts and button sizes go through px and so follow the scale _s, while border
 * widths do not. Glyph slots stay empty until set_icon_maker fills them.
 */
#include "hud/bottom_bar.h"

#include <algorithm>

#include "engine/button.h"
#include "engine/grid.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/log_sink.h"
#include "engine/scene_tree.h"
#include "engine/style_box.h"
#include "engine/v_box.h"
#include "hud/controller.h"
#include "hud/selection_panel.h"
#include "units/building.h"

namespace quill {

namespace {

constexpr Color MINIMAP_FILL{0.03f, 0.04f, 0.03f, 1.0f};
constexpr Color QUICK_FILL{0.34f, 0.25f, 0.14f, 1.0f};
constexpr Color DANGER_FILL{0.45f, 0.14f, 0.1f, 1.0f};
constexpr Color DANGER_EDGE{0.9f, 0.4f, 0.3f, 1.0f};
constexpr Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

// A scale that is zero, negative or NaN becomes 1, because px multiplies sizes by it.
BottomBar::BottomBar(GameMap& map, Controller& controller, float s)
    : Panel("BottomBar"), _controller(controller), _s(s > 0.0f ? s : 1.0f) {
    StyleBox style = StyleBox::flat(PANEL, CommandArea::EDGE, 3.0f, 0.0f);
    style.set_margins(px(30.0f), px(14.0f));
    set_style(style);
    auto* row = emplace_child<HBox>("BottomRow");
    row->set_separation(px(22.0f));

    auto* frame = row->emplace_child<Panel>("MinimapFrame");
    StyleBox framed = StyleBox::flat(MINIMAP_FILL, CommandArea::GOLD, 3.0f, px(8.0f));
    framed.set_margins(px(4.0f), px(4.0f));
    frame->set_style(framed);
    // A plain panel: it lays the minimap the display puts in over itself.
    _minimap = frame->emplace_child<Panel>("MinimapSlot");
    _minimap->set_input_filter(InputFilter::Pass);
    _minimap->set_custom_minimum_size({px(260.0f), px(260.0f)});

    // The row takes ownership of both panels and the members are plain pointers into it. They get
    // the checked _s, not the raw argument.
    _card = row->add_child(std::make_unique<SelectionPanel>(map, controller, _s));
    _commands = row->add_child(std::make_unique<CommandArea>(map, controller, _s));
    // open_market is tested at the press, so it may be set after construction; unset, the press
    // does nothing here.
    _commands->open_market = [this] {
        if (open_market) open_market();
    };

    auto* quick = row->emplace_child<Grid>("QuickSelects");
    quick->set_columns(2);
    quick->set_separation(px(8.0f), px(8.0f));
    _idle = quick_select(*quick, "Idle", "villager", {1.0f, 0.75f, 0.3f, 1.0f},
                         [this] { _controller.select_idle_villager(); });
    quick_select(*quick, "All", "villagers", {0.55f, 0.8f, 1.0f, 1.0f}, [this] { _controller.select_all_villagers(); });
    quick_select(*quick, "Army", "shield", {0.45f, 0.65f, 1.0f, 1.0f}, [this] { _controller.select_army(); });
    quick_select(*quick, "Clear", "clear", {0.9f, 0.85f, 0.7f, 1.0f}, [this] { _controller.clear_selection(); });

    _deconstruct = row->emplace_child<Button>("Deconstruct");
    _deconstruct->set_custom_minimum_size({px(150.0f), px(250.0f)});
    CommandArea::style_all(*_deconstruct, StyleBox::flat(DANGER_FILL, DANGER_EDGE, 2.0f, px(12.0f)));
    glyph_above(*_deconstruct, "cross", {1.0f, 0.7f, 0.6f, 1.0f}, 60.0f, 24);
    own(_deconstruct->pressed.connect([this] {
        if (ask_deconstruct) {
            ask_deconstruct();
        } else {
            log_info("[hud] no deconstruction question is available yet");
        }
    }));
    _deconstruct->hide();

    // Both handlers capture this, so their connections are handed to own() to tie them to the bar.
    own(_controller.selection_changed.connect([this] {
        refresh_commands();
        sync();
    }));
    own(_controller.placing_changed.connect([this] { placing_step(); }));
}

BottomBar::~BottomBar() = default;

// Hands the maker to both panels, then refills the slots recorded by glyph_above. An empty maker
// clears the slots, and a null picture leaves its slot empty, so the caption label stands alone.
void BottomBar::set_icon_maker(IconMaker maker) {
    _commands->make_icon = maker;
    _card->make_icon = maker;
    for (const Glyph& g : _glyphs) {
        for (const auto& c : g.slot->children()) c->queue_free();
        if (!maker) continue;
        if (std::unique_ptr<Control> pic = maker(g.key, g.tint, g.px)) {
            pic->set_input_filter(InputFilter::Ignore);
            g.slot->add_child(std::move(pic));
        }
    }
}

Button* BottomBar::quick_select(Control& parent, const std::string& label, const std::string& glyph, Color tint,
                                std::function<void()> action) {
    auto* b = parent.emplace_child<Button>(label);
    b->set_custom_minimum_size({px(160.0f), px(118.0f)});
    CommandArea::style_all(*b, StyleBox::flat(QUICK_FILL, CommandArea::EDGE, 2.0f, px(12.0f)));
    glyph_above(*b, glyph, tint, 46.0f, 26);
    // The button owns this connection, whereas the constructor's own() calls give theirs to the
    // bar.
    b->own(b->pressed.connect(std::move(action)));
    return b;
}

// The caption stays the button's name (scripts press it by that) but is
// drawn by a label under the glyph.
void BottomBar::glyph_above(Button& b, const std::string& glyph, Color tint, float glyph_px, int font) {
    // Only the colour is cleared, in these four looks, so the caption can still be read by
    // b.caption() below.
    for (Button::Look look : {Button::Look::Normal, Button::Look::Hover, Button::Look::Pressed, Button::Look::Disabled})
        b.set_caption_color(look, CLEAR);
    b.set_font_size(int(px(float(font))));
    auto* column = b.emplace_child<VBox>("Glyph");
    column->set_input_filter(InputFilter::Ignore);
    column->set_alignment(BoxContainer::Alignment::Center);
    auto* slot = column->emplace_child<Control>("GlyphSlot");
    slot->set_custom_minimum_size({px(glyph_px), px(glyph_px)});
    slot->set_h_size_flags(SizeShrinkCenter);
    slot->set_input_filter(InputFilter::Ignore);
    // Stores the size already scaled, so the maker gets final pixels: 46 at a scale of 1.5 is kept
    // as 69.
    _glyphs.push_back({slot, "g:" + glyph, tint, px(glyph_px)});
    auto* text = column->emplace_child<Label>(b.caption());
    text->set_align(HAlign::Center);
    text->set_font_size(int(px(float(font))));
    text->set_color(CommandArea::INK);
    text->set_input_filter(InputFilter::Ignore);
}

void BottomBar::refresh_commands() {
    const Building* b = _controller.sel_b.get();
    // valid() must come before the kind is read, as the selection may be empty or its building
    // gone.
    _deconstruct->set_visible(_controller.placing.empty() && MapObject::valid(b) && b->kind != "tc");
    _commands->refresh_commands();
}

// prune comes first so that both panels read the selection as it stands afterwards.
void BottomBar::sync() {
    _controller.prune();
    _commands->sync();
    _card->update_card();
}

void BottomBar::placing_step() {
    set_visible(_controller.placing.empty());
    refresh_commands();
}

// Does nothing outside a scene tree, which has no viewport to ask. With a 1920 by 1080 view and a
// minimum height of 300 the bar gets y 780, and an unchanged rectangle is not set again.
void BottomBar::fit_viewport() {
    if (!tree()) return;
    const Vec2 view = tree()->viewport_size();
    const float h = minimum_size().y;
    const Rect2 want{0.0f, view.y - h, view.x, h};
    if (!(rect() == want)) set_rect(want);
}

void BottomBar::process(double real_dt) {
    fit_viewport();
    _sync_in -= real_dt;
    // The countdown starts at zero, so the first process call syncs at once. It is reset rather
    // than topped up, so a long frame causes one sync, not several.
    if (_sync_in <= 0.0) {
        _sync_in = SYNC_EVERY;
        sync();
    }
    Panel::process(real_dt);
}

}  // namespace quill
