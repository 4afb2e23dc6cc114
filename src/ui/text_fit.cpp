/*
 * Scales a control's font by measuring its text in the current text cache at the base size and
 * comparing the widest piece with the free width. attach() hangs a fitter under the control and
 * ties fit() to the resize signal; process() compares the shown text and width with those of the
 * last fit and calls fit() on a difference. Measuring starts from the base size and not the
 * applied one, so earlier fits don't affect the result and the font can grow back.
 */
#include "ui/text_fit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/text_cache.h"

namespace quill {

namespace {

// Appends to `out` without clearing it, so fit() can gather the words of several lines in one
// list. The pieces are views and live no longer than `text`. Empty text gives one empty piece, as
// does each doubled or trailing separator.
void split(std::string_view text, char at, std::vector<std::string_view>& out) {
    size_t from = 0;
    while (from <= text.size()) {
        size_t to = text.find(at, from);
        if (to == std::string_view::npos) to = text.size();
        out.push_back(text.substr(from, to - from));
        from = to + 1;
    }
}

}  // namespace

TextFit::TextFit(Control& control, float min_scale) : Node("TextFit"), _control(&control), _min_scale(min_scale) {}

TextFit* TextFit::attach(Control& control, float min_scale) {
    int base = 0;
    if (auto* l = dynamic_cast<Label*>(&control)) {
        base = l->font_size();
    } else if (auto* b = dynamic_cast<Button*>(&control)) {
        base = b->font_size();
    } else {
        return nullptr;
    }
    // The constructor is private, which std::make_unique can't reach. Nothing is fitted here:
    // _fitted_width starts at -1, so the first process() sees a difference and fits.
    auto* fit = control.add_child(std::unique_ptr<TextFit>(new TextFit(control, min_scale)));
    fit->_base = base;
    control.own(control.resized.connect([fit] { fit->fit(); }));
    return fit;
}

// With base 30, room 200 and widest 300 the shrunk size is 20; a min_scale of 0.8f raises that to
// 24, and the text may then still be too wide. The early return also keeps a zero width out of the
// division.
int TextFit::wanted_size(int base, float min_scale, float room, float widest) {
    if (widest <= room || widest <= 0.0f) return base;
    const int shrunk = static_cast<int>(std::floor(static_cast<double>(base) * room / widest));
    // A floor such as 0.8f is a hair above 0.8: without the slack 30 x 0.8 would round up to 25.
    const int floor_px = static_cast<int>(std::ceil(static_cast<double>(base) * min_scale - 1e-4));
    return std::max(shrunk, floor_px);
}

void TextFit::process(double) {
    // Text changes (a language switch, a new caption) show up here; the
    // resize signal covers the rest.
    Control* c = _control.get();
    if (!c) return;
    const std::string* shown = nullptr;
    if (auto* l = dynamic_cast<Label*>(c)) shown = &l->shown_text();
    if (auto* b = dynamic_cast<Button*>(c)) shown = &b->shown_caption();
    if (shown && (*shown != _fitted_text || c->size().x != _fitted_width)) fit();
}

void TextFit::fit() {
    Control* c = _control.get();
    if (_guard || !c) return;
    auto* label = dynamic_cast<Label*>(c);
    auto* button = dynamic_cast<Button*>(c);
    float room = c->size().x;
    std::string text;
    bool words = false;
    FontStyle style = FontStyle::Regular;
    if (label) {
        text = label->shown_text();
        words = label->wrap();
        style = label->bold() ? FontStyle::Bold : FontStyle::Regular;
    } else if (button) {
        const StyleBox& look = button->style(Button::Look::Normal);
        room -= look.margin_left + look.margin_right + BUTTON_SLACK;
        text = button->shown_caption();
        style = FontStyle::Bold;
    } else {
        return;
    }
    // Recorded before the MIN_ROOM return, so a control that is still too narrow isn't fitted
    // again until its text or width changes.
    _fitted_text = text;
    _fitted_width = c->size().x;
    if (room < MIN_ROOM) return;

    std::vector<std::string_view> lines, pieces;
    split(text, '\n', lines);
    for (std::string_view line : lines) {
        // A wrapping label can break at spaces, so only its longest word has to fit; otherwise
        // each whole line must.
        if (words) {
            split(line, ' ', pieces);
        } else {
            pieces.push_back(line);
        }
    }
    TextCache& cache = TextCache::current();
    float widest = 0.0f;
    for (std::string_view p : pieces) {
        if (!p.empty()) widest = std::max(widest, static_cast<float>(cache.measure(p, _base, style).x));
    }
    const int wanted = wanted_size(_base, _min_scale, room, widest);
    if (_applied && *_applied == wanted) return;
    // If the new font size resizes the control, its resized signal calls fit() again; the guard
    // makes that nested call return at once.
    _guard = true;
    if (label) label->set_font_size(wanted);
    if (button) button->set_font_size(wanted);
    _applied = wanted;
    _guard = false;
}

}  // namespace quill
