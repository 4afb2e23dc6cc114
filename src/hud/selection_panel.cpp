/*
 * Builds the selection card once and refills it on demand. The constructor lays out a column with
 * the icon and title, two bars and the body, and keeps pointers to the parts that change.
 * `update_card` then asks SelectionInfo for a fresh snapshot and copies it into those parts,
 * hiding a bar that the snapshot does not use. The icon alone is remembered between calls, by its
 * key.
 */
#include "hud/selection_panel.h"

#include <algorithm>

#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/style_box.h"
#include "engine/v_box.h"
#include "hud/command_area.h"
#include "hud/selection_info.h"

namespace quill {

namespace {

constexpr Color PANEL_IN{0.15f, 0.115f, 0.08f, 1.0f};
constexpr Color BAR_BACK{0.05f, 0.04f, 0.03f, 1.0f};
constexpr Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color PROGRESS{0.35f, 0.65f, 1.0f, 1.0f};
constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// A bar: its background holds the fill (a share of its width) and the text.
Panel* bar(VBox& column, float height, Color back, Panel*& fill, Label*& text, int font, float corner) {
    auto* b = column.emplace_child<Panel>("Bar");
    b->set_style(StyleBox::flat(back, BLACK, 2.0f, corner));
    b->set_custom_minimum_size({0.0f, height});
    fill = b->emplace_child<Panel>("Fill");
    // The fill must not stretch over the bar: `update_card` sets its share through the minimum
    // width.
    fill->set_h_size_flags(SizeShrinkBegin);
    text = b->emplace_child<Label>("");
    // The text arrives already in the player's language, so the label must not translate it again.
    text->set_translated(false);
    text->set_align(HAlign::Center);
    text->set_v_align(VAlign::Center);
    text->set_font_size(font);
    text->set_color(WHITE);
    text->set_outline(2, BLACK);
    return b;
}

}  // namespace

// The map and controller are held by reference and must outlive the panel. A scale of zero or less
// becomes 1.
SelectionPanel::SelectionPanel(GameMap& map, Controller& controller, float s)
    : Panel("SelectionCard"), _map(map), _controller(controller), _s(s > 0.0f ? s : 1.0f) {
    StyleBox style = StyleBox::flat(PANEL_IN, CommandArea::EDGE, 2.0f, px(12.0f));
    style.set_margins(px(16.0f), px(10.0f));
    set_style(style);
    set_custom_minimum_size({px(640.0f), 0.0f});
    auto* column = emplace_child<VBox>("SelectionColumn");
    column->set_separation(px(6.0f));
    auto* head = column->emplace_child<HBox>("Head");
    _icon = head->emplace_child<Control>("Icon");
    _icon->set_custom_minimum_size({px(110.0f), px(84.0f)});
    _title = head->emplace_child<Label>("");
    _title->set_translated(false);
    _title->set_font_size(int(px(36.0f)));
    _title->set_color(CommandArea::GOLD);
    _title->set_v_align(VAlign::Center);
    _title->set_h_size_flags(SizeExpandFill);
    _health = bar(*column, px(26.0f), BAR_BACK, _health_fill, _health_text, int(px(22.0f)), px(8.0f));
    _progress = bar(*column, px(22.0f), BAR_BACK, _progress_fill, _progress_text, int(px(22.0f)), px(8.0f));
    // This colour never varies, so it is set once; the health fill gets its style in
    // `update_card`, because its colour follows the value.
    _progress_fill->set_style(StyleBox::flat(PROGRESS, {}, 0.0f, px(8.0f)));
    _progress->hide();
    _body = column->emplace_child<Label>("");
    _body->set_translated(false);
    _body->set_wrap(true);
    _body->set_font_size(int(px(26.0f)));
    _body->set_color(CommandArea::INK);
    _body->set_v_size_flags(SizeExpandFill);
}

bool SelectionPanel::health_shown() const { return _health->visible(); }

bool SelectionPanel::progress_shown() const { return _progress->visible(); }

void SelectionPanel::update_card() {
    const SelectionInfo info = SelectionInfo::of(_map, _controller);
    _title->set_text(info.title);
    _body->set_text(info.body);
    _health->set_visible(info.health);
    if (info.health) {
        // The floor of 1 prevents a division by zero when the maximum is 0.
        const double f = std::clamp(info.hp / std::max(info.max_hp, 1.0), 0.0, 1.0);
        // Runs from red to green: f = 0 gives (1, 0.25, 0.15) and f = 1 gives (0, 0.9, 0.15).
        _health_fill->set_style(
            StyleBox::flat({float(1.0 - f), float(0.25 + 0.65 * f), 0.15f, 1.0f}, {}, 0.0f, px(8.0f)));
        // Uses the bar's present width, so 300 at half health gives 150. A bar not yet laid out
        // gives 0 until a later call.
        _health_fill->set_custom_minimum_size({float(f) * std::max(0.0f, _health->size().x), 0.0f});
        _health_text->set_text(info.health_text);
    }
    _progress->set_visible(info.progress);
    if (info.progress) {
        _progress_fill->set_custom_minimum_size({float(info.fraction) * std::max(0.0f, _progress->size().x), 0.0f});
        _progress_text->set_text(info.progress_text);
    }
    // The key starts as "-", so even an empty first key counts as a change. It is stored whether
    // or not a picture gets made, so `make_icon` has to be set before the first call.
    if (info.icon != _icon_key) {
        _icon_key = info.icon;
        for (const auto& c : _icon->children()) {
            // Hidden as well as queued for freeing, so the old picture does not show beside the
            // new one while it waits.
            c->hide();
            c->queue_free();
        }
        // A group shows the "villagers" glyph under the key "g:villager".
        const std::string shown = info.icon == "g:villager" ? std::string("g:villagers") : info.icon;
        const Color tint = shown == "g:villagers" ? Color{0.55f, 0.8f, 1.0f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f};
        if (make_icon && !shown.empty()) {
            if (std::unique_ptr<Control> pic = make_icon(shown, tint, px(84.0f))) {
                _icon->add_child(std::move(pic));
            }
        }
    }
}

}  // namespace quill
