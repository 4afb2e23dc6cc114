/*
 * Builds the menu pages' widgets in one shared style. A page first gets its size unit u from the
 * height of its drawing area and the interface scale, then passes u to the makers, which turn
 * design units into pixels and return widgets the caller owns. Button looks come from a few base
 * colours, lightened or darkened; the selected and normal looks are applied over them later, which
 * is how a segmented row shows its choice. Nothing is kept between calls.
 */
#include "ui/menu_kit.h"

#include <algorithm>
#include <cmath>

#include "core/defs.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/panel.h"
#include "ui/text_fit.h"

namespace quill {

namespace {

// Cuts to whole pixels and never goes below 1: 44 units at u = 0.55 is 24.2 and gives 24, while
// 0.4 gives 1.
int px(float v) { return std::max(1, static_cast<int>(v)); }

}  // namespace

// Only the height counts: 1840 pixels give 1.0, and 920 give 0.5, raised to 0.55. The interface
// scale is applied after the clamp, so the result can leave the range: 1.6 at a scale of 1.25 is
// 2.0.
float MenuKit::unit(Vec2 area, double ui_scale) {
    const double base = std::clamp(static_cast<double>(area.y) / DESIGN_HEIGHT, UNIT_MIN, UNIT_MAX);
    return static_cast<float>(base * ui_scale);
}

float MenuKit::unit(Vec2 area) { return unit(area, Defs::load_ui_scale()); }

// Moves each channel the share a of its way to 1 and keeps alpha: 0.4 with a = 0.12 becomes 0.472.
Color MenuKit::lightened(Color c, float a) {
    return {c.r + (1.0f - c.r) * a, c.g + (1.0f - c.g) * a, c.b + (1.0f - c.b) * a, c.a};
}

Color MenuKit::darkened(Color c, float a) { return {c.r * (1.0f - a), c.g * (1.0f - a), c.b * (1.0f - a), c.a}; }

float MenuKit::border_width(float u) { return std::floor(std::max(3.0f * u, 2.0f)); }

// Width and radius are cut to whole pixels and a negative width counts as none; the margins mx and
// my are passed on as given. Callers multiply by u beforehand.
StyleBox MenuKit::box(Color fill, Color border, float width, float radius, float mx, float my) {
    return StyleBox::flat(fill, border, std::floor(std::max(width, 0.0f)), std::floor(radius), mx, my);
}

// The size is already in pixels, unlike the size given to button. Ignoring input leaves touches to
// the controls around the text.
std::unique_ptr<Label> MenuKit::label(std::string text, float size_px, Color color, HAlign align, bool bold) {
    auto l = std::make_unique<Label>(std::move(text));
    l->set_font_size(px(size_px));
    l->set_color(color);
    l->set_align(align);
    l->set_bold(bold);
    l->set_wrap(true);
    l->set_input_filter(InputFilter::Ignore);
    TextFit::attach(*l, LABEL_FLOOR);
    return l;
}

// Width and height are minimums, so a container may stretch the button. The caption colour applies
// to the normal look alone; the other three looks have fixed ones.
std::unique_ptr<Button> MenuKit::button(std::string text, Action action, float u, float w, float h, float size,
                                        Color caption) {
    auto b = std::make_unique<Button>(std::move(text));
    b->set_custom_minimum_size({w * u, h * u});
    b->set_font_size(px(size * u));
    b->set_bold(true);
    b->set_clip_caption(true);
    b->set_clip_contents(true);
    b->set_outline(static_cast<int>(4.0f * u), CAPTION_OUTLINE);
    const float bw = border_width(u);
    b->set_style(Button::Look::Normal, box(SLATE, RIM, bw));
    b->set_style(Button::Look::Hover, box(lightened(SLATE, 0.12f), lightened(RIM, 0.2f), bw));
    b->set_style(Button::Look::Pressed, box(SLATE_DARK, lightened(RIM, 0.35f), bw));
    b->set_style(Button::Look::Disabled, box(darkened(SLATE, 0.25f), darkened(RIM, 0.3f), bw));
    b->set_caption_color(Button::Look::Normal, caption);
    b->set_caption_color(Button::Look::Hover, WHITE);
    b->set_caption_color(Button::Look::Pressed, TITLE_YELLOW);
    b->set_caption_color(Button::Look::Disabled, DISABLED_CAPTION);
    // An empty action connects nothing. Otherwise the button owns its own connection, so the
    // caller has none to keep.
    if (action) b->own(b->pressed.connect(std::move(action)));
    TextFit::attach(*b, LABEL_FLOOR);
    return b;
}

std::unique_ptr<Panel> MenuKit::well(float u) {
    auto p = std::make_unique<Panel>("well");
    p->set_style(box(WELL_FILL, WELL_BORDER, border_width(u), 0.0f, 14.0f * u, 12.0f * u));
    return p;
}

std::unique_ptr<Control> MenuKit::spacer(float h_px) {
    auto c = std::make_unique<Control>("spacer");
    c->set_custom_minimum_size({0.0f, h_px});
    c->set_input_filter(InputFilter::Ignore);
    return c;
}

// Replaces just the normal and hover looks, so pressed and disabled stay as button made them. The
// border is cut to whole pixels twice: at u = 1 it is 3, then 4.5, then 4.
void MenuKit::set_selected_look(Button& b, float u, float border_scale) {
    const float bw = std::floor(border_width(u) * border_scale);
    b.set_style(Button::Look::Normal, box(SELECTED_FILL, TITLE_YELLOW, bw));
    b.set_style(Button::Look::Hover, box(SELECTED_HOVER, TITLE_YELLOW, bw));
    b.set_caption_color(Button::Look::Normal, WHITE);
    b.set_caption_color(Button::Look::Hover, WHITE);
}

// Must reset everything set_selected_look changes, or a deselected button would keep traces of the
// mark. The caption returns to LIGHT, even if the button was made with another colour.
void MenuKit::set_normal_look(Button& b, float u) {
    const float bw = border_width(u);
    b.set_style(Button::Look::Normal, box(SLATE, RIM, bw));
    b.set_style(Button::Look::Hover, box(lightened(SLATE, 0.12f), lightened(RIM, 0.2f), bw));
    b.set_caption_color(Button::Look::Normal, LIGHT);
    b.set_caption_color(Button::Look::Hover, WHITE);
}

std::unique_ptr<BoxContainer> MenuKit::segmented(const std::vector<std::string>& options, int selected,
                                                 IndexAction action, float u, float size, float h) {
    auto row = std::make_unique<HBox>("segmented");
    row->set_separation(10.0f * u);
    // The handlers keep this plain pointer. It stays valid when the row is returned, since only
    // ownership moves, and the buttons holding it are the row's own children.
    BoxContainer* raw = row.get();
    for (size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        auto b = button(
            options[i],
            [raw, index, action, u] {
                // The action may rebuild the page; the row is freed only
                // after this event, so marking it is still safe.
                if (action) action(index);
                // Marking comes after the action and does not depend on its outcome, so the tapped
                // segment ends up marked whatever the action did.
                mark_segment(*raw, index, u);
            },
            u, 100.0f, h, size);
        b->set_h_size_flags(SizeExpandFill);
        row->add_child(std::move(b));
    }
    mark_segment(*row, selected, u);
    return row;
}

// The index counts buttons only: a child of another kind is passed over and does not shift the
// numbering.
void MenuKit::mark_segment(Control& row, int selected, float u) {
    int i = 0;
    for (const auto& c : row.children()) {
        auto* b = dynamic_cast<Button*>(c.get());
        if (!b) continue;
        if (i == selected) {
            set_selected_look(*b, u);
        } else {
            set_normal_look(*b, u);
        }
        ++i;
    }
}

// The minimum width is 0 because the field is meant to stretch across its row.
std::unique_ptr<LineEdit> MenuKit::line_edit(float u, std::string placeholder, size_t max_len) {
    auto f = std::make_unique<LineEdit>("line_edit");
    f->set_custom_minimum_size({0.0f, 80.0f * u});
    f->set_h_size_flags(SizeExpandFill);
    f->set_max_length(max_len);
    f->set_placeholder(std::move(placeholder));
    f->set_bold(true);
    f->set_font_size(px(44.0f * u));
    f->set_colors(LIGHT, PLACEHOLDER, TITLE_YELLOW, {0.45f, 0.55f, 0.9f, 0.5f});
    const float bw = std::floor(3.0f * u);
    // The two boxes differ only in border colour; equal widths and margins keep the text in place
    // when one replaces the other.
    f->set_style(box(SLATE_DARK, RIM, bw, 0.0f, 14.0f * u, 8.0f * u),
                 box(SLATE_DARK, TITLE_YELLOW, bw, 0.0f, 14.0f * u, 8.0f * u));
    return f;
}

}  // namespace quill
