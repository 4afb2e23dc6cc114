/*
 * Builds a dialog's fixed frame once, in the constructor: veil, centred panel, column and heading.
 * What changes goes into a body that new_body() replaces, while label() and button() put styled
 * controls into any parent handed to them. Both take sizes in layout units and multiply them by _s
 * themselves, so callers pass unscaled numbers.
 */
#include "hud/hud_dialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/button.h"
#include "engine/center.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/style_box.h"
#include "engine/v_box.h"
#include "hud/hud.h"

namespace quill {

namespace {

// Each channel stops at 1 and alpha is kept: a red of 0.95 raised by 0.1 gives 1, not 1.05.
Color lighter(Color c, float by) {
    return {std::min(1.0f, c.r + by), std::min(1.0f, c.g + by), std::min(1.0f, c.b + by), c.a};
}

}  // namespace

// A scale of zero or less falls back to 1, so no size below collapses or turns negative.
HudDialog::HudDialog(std::string name, std::string title, Color title_colour, float column_width, float s)
    : ModalLayer(std::move(name)), _s(s > 0.0f ? s : 1.0f), _width(column_width) {
    set_veil(SHADE);
    set_fills_viewport(true);
    auto* centre = emplace_child<Center>("Centre");
    centre->set_input_filter(InputFilter::Pass);
    auto* panel = centre->emplace_child<Panel>("Panel");
    StyleBox style = StyleBox::flat(FILL, Hud::GOLD, std::floor(4.0f * _s), std::floor(22.0f * _s));
    style.set_margins(std::floor(44.0f * _s), std::floor(34.0f * _s));
    panel->set_style(style);
    _column = panel->emplace_child<VBox>("Column");
    _column->set_separation(std::floor(16.0f * _s));
    _column->set_custom_minimum_size({std::floor(_width * _s), 0.0f});
    // The heading sits directly in the column, not in the body, so it survives every refill.
    Label* heading = label(*_column, title, 52, title_colour);
    heading->set_outline(std::max(1, int(3.0f * _s)), {0.0f, 0.0f, 0.0f, 0.9f});
}

Label* HudDialog::label(Control& parent, const std::string& text, int size, Color colour) {
    auto* l = parent.emplace_child<Label>(text);
    l->set_translated(false);
    // Truncated to whole pixels but never below 1: size 26 at scale 1.5 gives 39.
    l->set_font_size(std::max(1, int(float(size) * _s)));
    l->set_color(colour);
    l->set_align(HAlign::Center);
    l->set_wrap(true);
    return l;
}

Button* HudDialog::button(Control& parent, const std::string& caption, Vec2 size, int font, Color fill,
                          std::function<void()> action) {
    auto* b = parent.emplace_child<Button>(caption);
    b->set_translated(false);
    b->set_custom_minimum_size(size * _s);
    b->set_font_size(std::max(1, int(float(font) * _s)));
    // The border keeps at least one pixel: at scale 0.4, 2 * 0.4 floors to 0 and is raised to 1.
    const float w = std::max(1.0f, std::floor(2.0f * _s)), r = std::floor(12.0f * _s);
    b->set_style(Button::Look::Normal, StyleBox::flat(fill, Hud::EDGE, w, r));
    b->set_style(Button::Look::Hover, StyleBox::flat(lighter(fill, 0.1f), lighter(Hud::EDGE, 0.2f), w, r));
    b->set_style(Button::Look::Pressed, StyleBox::flat(lighter(fill, 0.25f), lighter(Hud::EDGE, 0.4f), w, r));
    b->set_focus_style(StyleBox::flat({0, 0, 0, 0}, {1, 1, 1, 0.95f}, std::floor(4.0f * _s), r));
    b->set_caption_color(Button::Look::Normal, Hud::INK);
    own(b->pressed.connect(std::move(action)));
    return b;
}

VBox& HudDialog::new_body() {
    for (const auto& kid : _column->children()) {
        // A body already queued is still among the children until the frame ends, so a second
        // refill in the same frame passes over it. The cast below relies on every column child
        // named "Body" being a Control.
        if (kid->name() != "Body" || kid->is_queued_for_deletion()) continue;
        // Hidden at once, since the old body would otherwise show beside the new one until it is
        // freed.
        static_cast<Control&>(*kid).hide();
        kid->queue_free();
    }
    auto* body = _column->emplace_child<VBox>("Body");
    body->set_separation(std::floor(16.0f * _s));
    return *body;
}

}  // namespace quill
