/*
 * Shows a text through a TextItem, keeping the source string apart from what is drawn. Changes of
 * text, translation setting or language go through refresh, which derives the shown string and
 * asks for layout only if it differs. When wrapping, size and text depend on each other: a new
 * width rewraps the text, and a changed height queues another layout.
 */
#include "engine/label.h"

#include <algorithm>

#include "engine/translation.h"
#include "engine/utf8.h"

namespace quill {

namespace {
std::string safe(std::string s) { return Utf8::valid(s) ? s : Utf8::sanitize(s); }
}  // namespace

Label::Label() { init(); }

Label::Label(std::string text) : _text(std::move(text)) { init(); }

void Label::init() {
    set_input_filter(InputFilter::Ignore);
    _item.set_size_px(20);
    // A word too long for the line is cut rather than left sticking out.
    _item.set_break_words(true);
    // The callback captures this, so it must not run once the label is gone; _language holds its
    // connection.
    _language = Translation::changed().connect([this] { refresh(); });
    refresh();
}

void Label::refresh() {
    std::string shown = safe(_translate ? Translation::tr(_text) : _text);
    if (shown == _item.text()) return;
    _item.set_text(std::move(shown));
    queue_layout();
}

void Label::set_text(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    refresh();
}

void Label::set_translated(bool on) {
    if (on == _translate) return;
    _translate = on;
    refresh();
}

void Label::set_wrap(bool on) {
    if (on == _wrap) return;
    _wrap = on;
    _item.set_wrap_width(on ? size().x : 0.0f);
    queue_layout();
}

void Label::set_align(HAlign a) { _item.set_align(a); }

// Only the drawing offset depends on this, so no layout is queued.
void Label::set_v_align(VAlign a) { _v_align = a; }

void Label::set_outline(int px, Color c) {
    _item.set_outline(px, c);
    queue_layout();
}

void Label::set_font_size(int px) {
    if (px == _item.size_px()) return;
    _item.set_size_px(px);
    queue_layout();
}

void Label::set_bold(bool on) {
    _item.set_style(on ? FontStyle::Bold : FontStyle::Regular);
    queue_layout();
}

void Label::size_changed() {
    if (!_wrap) return;
    float before = _item.size().y;
    // Kept at 1 or more, because set_wrap passes 0 to turn wrapping off.
    _item.set_wrap_width(std::max(1.0f, size().x));
    // The height at the new width decides the minimum size: lay out again.
    if (_item.size().y != before) queue_layout();
}

Vec2 Label::content_minimum_size() const {
    Vec2 t = _item.size();
    if (_wrap) return {0.0f, t.y};
    return t;
}

Vec2 Label::text_offset() const {
    Vec2 t = _item.size();
    Vec2 s = size();
    float x = 0.0f;
    if (!_wrap) {
        // A text 41 wide in a label 100 wide starts at 29, as 29.5 is floored to a whole pixel. A
        // text wider than the label gets a negative offset and sticks out on both sides.
        if (_item.align() == HAlign::Center) x = std::floor((s.x - t.x) * 0.5f);
        if (_item.align() == HAlign::Right) x = s.x - t.x;
    }
    float y = 0.0f;
    if (_v_align == VAlign::Center) y = std::floor((s.y - t.y) * 0.5f);
    if (_v_align == VAlign::Bottom) y = s.y - t.y;
    return {x, y};
}

std::optional<Rect2> Label::local_bounds() const {
    Vec2 o = text_offset();
    std::optional<Rect2> t = _item.local_bounds();
    Rect2 r{0.0f, 0.0f, size().x, size().y};
    if (!t) return r;
    // Text can be larger than the label, so the bounds cover both the label's box and the shifted
    // text.
    return r.merge({o.x + t->x, o.y + t->y, t->w, t->h});
}

void Label::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    _item.draw(batch, xf * Transform2D::translation(text_offset()), modulate);
}

}  // namespace quill
