/*
 * Edits one line of text with a caret, a selection and sideways scrolling. Touches, keys and typed
 * text enter through gui_input, and edits that alter the text end in changed, which refreshes the
 * length, the drawn item, the caret limits and the scroll before telling listeners. The selection
 * lies between _anchor and _caret, and equal values mean there is none. Gaining and losing focus
 * start and stop the platform's text input, so focus and editing are one state.
 */
#include "engine/line_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas_batch.h"
#include "engine/clock.h"
#include "engine/scene_tree.h"
#include "engine/text_cache.h"
#include "engine/text_input_host.h"
#include "engine/translation.h"
#include "engine/utf8.h"

namespace quill {

namespace {
// Valid UTF-8 without control characters: a one-line field has no use for them.
std::string clean(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    size_t pos = 0;
    while (pos < in.size()) {
        char32_t cp = Utf8::decode_next(in, pos);
        // Control characters are dropped, not replaced: "a", tab, "b" becomes "ab".
        if (cp < 0x20 || cp == 0x7F) continue;
        Utf8::append(out, cp);
    }
    return out;
}

constexpr float CARET_W = 2.0f;
}  // namespace

LineEdit::LineEdit() { init(); }

LineEdit::LineEdit(std::string name) : Control(std::move(name)) { init(); }

LineEdit::~LineEdit() {
    // A field destroyed while being edited still has to end the platform's text input.
    if (has_focus() && TextInputHost::current()) TextInputHost::current()->stop_text_input();
}

void LineEdit::init() {
    set_input_filter(InputFilter::Stop);
    set_clip_contents(true);
    set_h_size_flags(SizeExpandFill);
    _style = StyleBox::flat({0.3f, 0.25f, 0.18f, 1.0f}, {0.66f, 0.55f, 0.38f, 1.0f}, 2.0f, 0.0f, 10.0f, 6.0f);
    _focus_style = _style;
    _focus_style.border = _caret_color;
    _item.set_size_px(20);
    _hint.set_size_px(20);
    _item.set_color(_text_color);
    _hint.set_color(_placeholder_color);
    _language = Translation::changed().connect([this] { refresh_placeholder(); });
}

void LineEdit::refresh_placeholder() { _hint.set_text(Utf8::sanitize(Translation::tr(_placeholder))); }

// Call after each change to _text. The length comes first because the limits below use it, the
// columns are marked stale before keep_caret_visible measures them, and the signal goes last so
// that listeners see a consistent field.
void LineEdit::changed() {
    _length = Utf8::length(_text);
    _item.set_text(_text);
    _columns_dirty = true;
    _caret = std::min(_caret, _length);
    _anchor = std::min(_anchor, _length);
    keep_caret_visible();
    text_changed.emit(_text);
}

void LineEdit::set_text(std::string_view text) {
    std::string t = clean(text);
    // Cutting before the comparison means an overlong text that shortens to the present one moves
    // no caret and emits no signal.
    if (_max_length > 0) t = std::string(Utf8::cut(t, _max_length));
    if (t == _text) return;
    _text = std::move(t);
    _caret = _anchor = Utf8::length(_text);
    changed();
}

void LineEdit::set_placeholder(std::string key) {
    _placeholder = std::move(key);
    refresh_placeholder();
}

void LineEdit::set_max_length(size_t n) {
    _max_length = n;
    if (n > 0 && _length > n) {
        _text = std::string(Utf8::cut(_text, n));
        changed();
    }
}

void LineEdit::set_caret(size_t column) {
    _caret = _anchor = std::min(column, _length);
    keep_caret_visible();
}

void LineEdit::select_all() {
    _anchor = 0;
    _caret = _length;
    keep_caret_visible();
}

// Turns a code point column into a byte offset: in "ñandú" column 1 is byte 2, as ñ takes two
// bytes.
size_t LineEdit::byte_at(size_t column) const { return Utf8::cut(_text, column).size(); }

std::string LineEdit::selected_text() const {
    size_t a = byte_at(selection_begin()), b = byte_at(selection_end());
    return _text.substr(a, b - a);
}

size_t LineEdit::insert_text(std::string_view text) {
    std::string add = clean(text);
    size_t a = selection_begin(), b = selection_end();
    size_t kept = _length - (b - a);
    // Selected text makes room for its replacement. With a cap of 5, a full field and 2 selected,
    // 3 are kept and 2 fit, so inserting "xyz" takes "xy".
    size_t room = _max_length > 0 ? (_max_length > kept ? _max_length - kept : 0) : SIZE_MAX;
    std::string_view taken = Utf8::cut(add, room);
    size_t n = Utf8::length(taken);
    // Empty input with a selection goes on and removes the selection, which the two delete methods
    // rely on.
    if (n == 0 && a == b) return 0;
    size_t ba = byte_at(a), bb = byte_at(b);
    _text.replace(ba, bb - ba, taken);
    _caret = _anchor = a + n;
    changed();
    return n;
}

void LineEdit::delete_backward() {
    if (!has_selection()) {
        if (_caret == 0) return;
        // Selects the one code point before the caret for insert_text to remove: from caret 3 the
        // anchor becomes 2, and the caret ends at 2.
        _anchor = _caret - 1;
    }
    insert_text({});
}

void LineEdit::delete_forward() {
    if (!has_selection()) {
        if (_caret >= _length) return;
        _anchor = _caret + 1;
    }
    insert_text({});
}

float LineEdit::column_x(size_t column) const {
    if (_columns_dirty) {
        // Entry i is the width of the first i code points, so there is one entry more than the
        // text has code points. Measuring whole prefixes, not summing single glyphs, keeps the
        // caret in line with the text as it is laid out.
        _columns.assign(1, 0.0f);
        TextCache& cache = TextCache::current();
        size_t pos = 0;
        while (pos < _text.size()) {
            Utf8::decode_next(_text, pos);
            _columns.push_back(static_cast<float>(
                cache.measure(std::string_view(_text).substr(0, pos), _item.size_px(), _item.style()).x));
        }
        _columns_dirty = false;
    }
    return _columns[std::min(column, _columns.size() - 1)];
}

size_t LineEdit::column_at(float x) const {
    // Called only to bring _columns up to date before the loop reads it.
    column_x(0);
    size_t best = 0;
    float best_d = std::fabs(x);
    for (size_t i = 1; i < _columns.size(); ++i) {
        float d = std::fabs(_columns[i] - x);
        // The strict comparison keeps the earlier column on a tie: with widths 0, 10 and 20, an x
        // of 15 gives column 1.
        if (d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

// The margins come from the normal style even while focused, so text and caret stay put when the
// look changes.
Rect2 LineEdit::inner_rect() const { return _style.content_rect({0.0f, 0.0f, size().x, size().y}); }

void LineEdit::keep_caret_visible() {
    float w = inner_rect().w;
    if (w <= 0.0f) {
        _scroll_x = 0.0f;
        return;
    }
    float x = column_x(_caret);
    // Scrolls just far enough to fit the caret at the right edge: with w 100 and the caret at 150,
    // the scroll becomes 52 and the caret covers 98 to 100.
    if (x - _scroll_x > w - CARET_W) _scroll_x = x - w + CARET_W;
    if (x < _scroll_x) _scroll_x = x;
    float end = column_x(_length);
    // After a deletion this pulls the text back, so no gap stays at the right while text is hidden
    // at the left.
    _scroll_x = std::clamp(_scroll_x, 0.0f, std::max(0.0f, end - w + CARET_W));
}

void LineEdit::set_font_size(int px) {
    _item.set_size_px(px);
    _hint.set_size_px(px);
    _columns_dirty = true;
    queue_layout();
}

void LineEdit::set_bold(bool on) {
    _item.set_style(on ? FontStyle::Bold : FontStyle::Regular);
    _hint.set_style(_item.style());
    _columns_dirty = true;
    queue_layout();
}

void LineEdit::set_colors(Color text, Color placeholder, Color caret, Color selection) {
    _text_color = text;
    _placeholder_color = placeholder;
    _caret_color = caret;
    _selection_color = selection;
    _item.set_color(text);
    _hint.set_color(placeholder);
}

void LineEdit::set_style(const StyleBox& normal, const StyleBox& focused) {
    _style = normal;
    _focus_style = focused;
    _mesh_dirty = true;
    queue_layout();
}

Vec2 LineEdit::content_minimum_size() const {
    int lh = TextCache::current().line_height(_item.size_px(), _item.style());
    Vec2 m = _style.margins_size();
    // The width ignores the text, since a long one scrolls; four caret widths, 8 pixels, is all it
    // asks beyond the margins.
    return {m.x + 4.0f * CARET_W, m.y + static_cast<float>(lh)};
}

void LineEdit::start_platform_input() {
    if (TextInputHost* host = TextInputHost::current()) host->start_text_input(screen_rect());
}

void LineEdit::focus_entered() {
    _mesh_dirty = true;
    start_platform_input();
    if (tree()) {
        // Listens on the tree while editing, because a press elsewhere must end it.
        _outside_press = tree()->add_input_hook([this](const InputEvent& e) {
            if (e.type == InputEvent::Type::TouchDown && !has_screen_point(e.pos)) release_focus();
            return false;
        });
    }
}

void LineEdit::focus_exited() {
    _mesh_dirty = true;
    _outside_press.disconnect();
    // The key-up may arrive after focus has gone; a modifier left set would make later arrow keys
    // select.
    _shift = _ctrl = false;
    if (TextInputHost* host = TextInputHost::current()) host->stop_text_input();
}

void LineEdit::press_at(Vec2 screen) {
    // Each press ends the editing under way and starts it again afresh.
    if (has_focus()) release_focus();
    int64_t now = Clock::current().now_us() / 1000;
    bool double_tap = now - _last_press_ms < DOUBLE_TAP_MS;
    // Stamped on each press, so a third quick one also selects all.
    _last_press_ms = now;
    grab_focus();
    if (double_tap) {
        select_all();
        return;
    }
    Vec2 local = screen_to_local(screen);
    // Removes the left margin and adds the scroll: local x 30, margin 10 and scroll 52 look up x
    // 72 in the text.
    set_caret(column_at(local.x - inner_rect().x + _scroll_x));
}

bool LineEdit::key(const InputEvent& e) {
    if (e.type == InputEvent::Type::KeyUp) {
        if (e.key == Key::Shift) _shift = false;
        if (e.key == Key::Ctrl) _ctrl = false;
        return e.key == Key::Shift || e.key == Key::Ctrl;
    }
    auto move = [&](size_t to) {
        _caret = std::min(to, _length);
        // With Shift held the anchor stays, so the selection stretches from it to the caret.
        if (!_shift) _anchor = _caret;
        keep_caret_visible();
    };
    switch (e.key) {
        case Key::Shift: _shift = true; return true;
        case Key::Ctrl: _ctrl = true; return true;
        case Key::Left:
            // Without Shift, an arrow collapses a selection to its edge instead of stepping: for 2
            // to 5, Left goes to 2 and Right to 5.
            if (has_selection() && !_shift) move(selection_begin());
            else move(_caret > 0 ? _caret - 1 : 0);
            return true;
        case Key::Right:
            if (has_selection() && !_shift) move(selection_end());
            else move(_caret + 1);
            return true;
        case Key::Home: move(0); return true;
        case Key::End: move(_length); return true;
        case Key::Backspace: delete_backward(); return true;
        case Key::Delete: delete_forward(); return true;
        case Key::A:
            // A plain A is not consumed here; the letter itself is inserted by a Text event.
            if (!_ctrl) return false;
            select_all();
            return true;
        case Key::Enter: {
            // Copied before focus is released, so a change made by code that runs on the way does
            // not alter what is submitted. Emitting last also lets a listener take focus again.
            std::string t = _text;
            release_focus();
            submitted.emit(t);
            return true;
        }
        case Key::Escape:
        case Key::Back: release_focus(); return true;
        default: return false;
    }
}

bool LineEdit::gui_input(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case Type::TouchDown:
            // One finger at a time: further presses are consumed but neither move the caret nor
            // restart editing.
            if (_finger >= 0) return true;
            _finger = e.finger;
            _press_at = e.pos;
            press_at(e.pos);
            return true;
        case Type::TouchMove:
            if (e.finger != _finger) return false;
            // Once a scroll area has the drag, the finger is forgotten and its later moves are no
            // longer claimed here.
            if (hand_drag_to_scroll_area(e.finger, _press_at, e.pos)) _finger = -1;
            return true;
        case Type::TouchUp:
            if (e.finger != _finger) return false;
            _finger = -1;
            return true;
        case Type::Text: insert_text(e.text); return true;
        case Type::KeyDown:
        case Type::KeyUp: return key(e);
        default: return false;
    }
}

void LineEdit::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    const StyleBox& look = style();
    // Rebuilt only after a change of size, style or focus, then reused.
    if (_mesh_dirty) {
        _mesh.clear();
        look.build(_mesh, {0.0f, 0.0f, size().x, size().y});
        _mesh_dirty = false;
    }
    if (!_mesh.empty()) batch.add_mesh(_mesh, xf, modulate);
    Rect2 inner = inner_rect();
    int lh = batch.text_cache().line_height(_item.size_px(), _item.style());
    float y = std::floor(inner.y + (inner.h - static_cast<float>(lh)) * 0.5f);
    // Selection, text and caret share this scrolled origin, while the placeholder is drawn
    // unscrolled from inner.x.
    float x0 = inner.x - _scroll_x;
    // Drawn before the text, so the glyphs lie on top of the highlight.
    if (has_selection()) {
        float a = column_x(selection_begin()), b = column_x(selection_end());
        batch.add_rect(xf, {x0 + a, y, b - a, static_cast<float>(lh)}, _selection_color * modulate);
    }
    if (_text.empty()) {
        if (!_hint.text().empty()) _hint.draw(batch, xf * Transform2D::translation({inner.x, y}), modulate);
    } else {
        _item.draw(batch, xf * Transform2D::translation({x0, y}), modulate);
    }
    if (has_focus()) {
        batch.add_rect(xf, {x0 + column_x(_caret), y, CARET_W, static_cast<float>(lh)}, _caret_color * modulate);
    }
}

}  // namespace quill
