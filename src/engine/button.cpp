/*
 * Draws a styled box with a caption and turns touches, Enter and Space into activation. gui_input
 * follows one finger from down to up, and a release that still counts goes through activate, as
 * the keys do. Changes of state go through restyle, which recolours the caption and marks the
 * cached mesh stale for draw to rebuild. Changes that can alter the button's size queue a layout.
 */
#include "engine/button.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas_batch.h"
#include "engine/translation.h"
#include "engine/utf8.h"

namespace quill {

namespace {
std::string safe(std::string s) { return Utf8::valid(s) ? s : Utf8::sanitize(s); }

constexpr size_t idx(Button::Look l) { return static_cast<size_t>(l); }
}  // namespace

Button::Button() { init(); }

Button::Button(std::string caption) : _caption(std::move(caption)) { init(); }

// Runs in the constructor bodies, when _caption is already set, so the closing refresh shows it at
// once.
void Button::init() {
    set_input_filter(InputFilter::Stop);
    const Color edge{0.62f, 0.48f, 0.24f, 1.0f};
    _styles[idx(Look::Normal)] = StyleBox::flat({0.34f, 0.25f, 0.14f, 1.0f}, edge, 2.0f, 6.0f, 12.0f, 6.0f);
    _styles[idx(Look::Hover)] = StyleBox::flat({0.41f, 0.33f, 0.23f, 1.0f}, {0.7f, 0.58f, 0.39f, 1.0f}, 2.0f, 6.0f,
                                               12.0f, 6.0f);
    _styles[idx(Look::Pressed)] = StyleBox::flat({0.5f, 0.44f, 0.36f, 1.0f}, {0.77f, 0.69f, 0.54f, 1.0f}, 3.0f, 6.0f,
                                                 12.0f, 6.0f);
    _styles[idx(Look::Disabled)] = StyleBox::flat({0.22f, 0.16f, 0.09f, 1.0f}, {0.37f, 0.29f, 0.14f, 1.0f}, 2.0f, 6.0f,
                                                  12.0f, 6.0f);
    _colors[idx(Look::Normal)] = {0.96f, 0.91f, 0.76f, 1.0f};
    _colors[idx(Look::Hover)] = {1.0f, 1.0f, 1.0f, 1.0f};
    _colors[idx(Look::Pressed)] = {1.0f, 1.0f, 1.0f, 1.0f};
    _colors[idx(Look::Disabled)] = {0.55f, 0.5f, 0.42f, 1.0f};
    _item.set_size_px(20);
    _item.set_align(HAlign::Center);
    _item.set_color(_colors[idx(Look::Normal)]);
    // The callback captures this, so it must not run once the button is gone; _language holds the
    // connection.
    _language = Translation::changed().connect([this] { refresh(); });
    refresh();
}

void Button::refresh() {
    std::string shown = safe(_translate ? Translation::tr(_caption) : _caption);
    // Compares the shown text, not the key, so a language change that leaves the wording alone
    // costs no layout.
    if (shown == _item.text()) return;
    _item.set_text(std::move(shown));
    queue_layout();
}

void Button::set_caption(std::string caption) {
    if (caption == _caption) return;
    _caption = std::move(caption);
    refresh();
}

void Button::set_translated(bool on) {
    if (on == _translate) return;
    _translate = on;
    refresh();
}

// The order of the tests is the precedence: disabled hides everything else, and held or toggled on
// wins over hovered.
Button::Look Button::look() const {
    if (_disabled) return Look::Disabled;
    if (_finger >= 0 || _toggled) return Look::Pressed;
    if (_hovered) return Look::Hover;
    return Look::Normal;
}

void Button::restyle() {
    _item.set_color(_colors[idx(look())]);
    _mesh_dirty = true;
}

void Button::set_disabled(bool on) {
    if (on == _disabled) return;
    _disabled = on;
    // Drops a held press, so the release that follows finds _finger at -1 and does not activate.
    if (on) cancel();
    restyle();
}

void Button::set_toggle_mode(bool on) {
    _toggle_mode = on;
    // Leaving toggle mode also clears the state; otherwise the button would go on looking pressed.
    if (!on) set_toggled_on(false);
}

void Button::set_toggled_on(bool on) {
    if (on == _toggled) return;
    _toggled = on;
    restyle();
}

void Button::set_hovered(bool on) {
    if (on == _hovered) return;
    _hovered = on;
    restyle();
}

void Button::set_style(Look l, const StyleBox& style) {
    _styles[idx(l)] = style;
    _mesh_dirty = true;
    queue_layout();
}

void Button::set_focus_style(const StyleBox& style) {
    _focus_style = style;
    _mesh_dirty = true;
}

void Button::set_caption_color(Look l, Color c) {
    _colors[idx(l)] = c;
    restyle();
}

void Button::set_font_size(int px) {
    if (px == _item.size_px()) return;
    _item.set_size_px(px);
    queue_layout();
}

void Button::set_bold(bool on) {
    _item.set_style(on ? FontStyle::Bold : FontStyle::Regular);
    queue_layout();
}

void Button::set_outline(int px, Color c) {
    _item.set_outline(px, c);
    queue_layout();
}

void Button::set_clip_caption(bool on) {
    _clip_caption = on;
    set_clip_contents(on);
    queue_layout();
}

// Ends the hold but leaves _track_finger alone, so the finger's later moves are still taken here
// and may yet become a scroll.
void Button::cancel() {
    if (_finger < 0) return;
    _finger = -1;
    restyle();
}

void Button::activate() {
    if (_disabled) return;
    if (_toggle_mode) {
        // Flipped before either signal goes out, so listeners of both toggled and pressed read the
        // new state.
        _toggled = !_toggled;
        restyle();
        toggled.emit(_toggled);
    }
    pressed.emit();
}

Vec2 Button::content_minimum_size() const {
    // The margins of Normal serve for every look, here and in layout_children, so hovering or
    // pressing does not change the size.
    const StyleBox& s = _styles[idx(Look::Normal)];
    Vec2 text = _item.text().empty() ? Vec2{} : _item.size();
    // Only the width is dropped; the caption still claims its height.
    if (_clip_caption) text.x = 0.0f;
    Vec2 inner = text;
    for_each_layout_child([&](Control& c) {
        Vec2 m = c.minimum_size();
        // Caption and children share one rectangle, so the larger of them counts, not their sum.
        inner = {std::max(inner.x, m.x), std::max(inner.y, m.y)};
    });
    Vec2 margins = s.margins_size();
    return {inner.x + margins.x, inner.y + margins.y};
}

void Button::layout_children() {
    Rect2 inner = _styles[idx(Look::Normal)].content_rect({0.0f, 0.0f, size().x, size().y});
    for_each_layout_child([&](Control& c) { fit_child(c, inner); });
}

bool Button::gui_input(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case Type::TouchDown:
            // A second finger is swallowed while the first is tracked and cannot take over the
            // press.
            if (_track_finger >= 0) return true;
            _track_finger = e.finger;
            _press_at = e.pos;
            // Comes after _track_finger is set: a disabled button follows the finger to its
            // release and can still pass a drag on, but _finger stays -1.
            if (_disabled) return true;
            _finger = e.finger;
            _press_scroll = scroll_signature();
            restyle();
            return true;
        case Type::TouchMove:
            if (e.finger != _track_finger) return false;
            // A finger that slid off still scrolls the list once past the slop.
            if (hand_drag_to_scroll_area(e.finger, _press_at, e.pos)) {
                // From here on, this finger's moves and release return false.
                _track_finger = -1;
                cancel();
            } else if (!has_screen_point(e.pos)) {
                // Sliding back in does not restore the press, because only a touch down sets
                // _finger.
                cancel();
            }
            return true;
        case Type::TouchUp: {
            if (e.finger != _track_finger) return false;
            _track_finger = -1;
            // Must be worked out before cancel, which clears _finger.
            const bool inside = _finger >= 0 && has_screen_point(e.pos) && scroll_signature() == _press_scroll;
            // The hold ends before activate, so listeners see the button as no longer held.
            cancel();
            if (inside) activate();
            return true;
        }
        case Type::KeyDown:
            if (e.key == Key::Enter || e.key == Key::Space) {
                activate();
                return true;
            }
            return false;
        default: return false;
    }
}

std::optional<Rect2> Button::local_bounds() const {
    return _styles[idx(look())].draw_bounds({0.0f, 0.0f, size().x, size().y});
}

void Button::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    Look l = look();
    // The mesh is built in local coordinates and kept between draws; moving the button changes
    // only xf and needs no rebuild.
    if (_mesh_dirty || l != _mesh_look) {
        _mesh.clear();
        Rect2 r{0.0f, 0.0f, size().x, size().y};
        _styles[idx(l)].build(_mesh, r);
        if (has_focus()) _focus_style.build(_mesh, r);
        _mesh_look = l;
        _mesh_dirty = false;
    }
    if (!_mesh.empty()) batch.add_mesh(_mesh, xf, modulate);
    if (_item.text().empty()) return;
    Rect2 inner = _styles[idx(l)].content_rect({0.0f, 0.0f, size().x, size().y});
    Vec2 t = _item.size();
    // Floored to whole units: an inner width of 101 at x 0 and a caption of 40 give 30, not 30.5.
    // A caption wider than the room spills over both sides.
    Vec2 at{std::floor(inner.x + (inner.w - t.x) * 0.5f), std::floor(inner.y + (inner.h - t.y) * 0.5f)};
    _item.draw(batch, xf * Transform2D::translation(at), modulate);
}

}  // namespace quill
