/*
 * Shows long text by indexing where its lines start and drawing just the rows that overlap the
 * view. set_text() fills _text and _starts together, and line() cuts a row out of them on demand.
 * All rows have the same height, so draw() finds the visible range by division instead of walking
 * the text. The background mesh is rebuilt in draw() after a style or size change.
 */
#include "engine/text_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/canvas_batch.h"
#include "engine/text_cache.h"
#include "engine/utf8.h"

namespace quill {

TextView::TextView() { init(); }

TextView::TextView(std::string name) : ScrollArea(std::move(name)) { init(); }

void TextView::init() {
    _style = StyleBox::flat({0.12f, 0.09f, 0.06f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 10.0f, 8.0f);
    // _starts always holds at least this one entry, so empty text counts as one line and
    // scroll_to_line() can subtract 1 from the size.
    _starts.push_back(0);
}

void TextView::set_text(std::string_view text) {
    // The cut may fall inside a code point; the check below then fails and sanitize() deals with
    // the broken end.
    if (text.size() > MAX_BYTES) text = text.substr(0, MAX_BYTES);
    // Checking first keeps the common case a single copy.
    _text = Utf8::valid(text) ? std::string(text) : Utf8::sanitize(text);
    _starts.clear();
    _starts.push_back(0);
    const char* base = _text.data();
    const char* end = base + _text.size();
    for (const char* p = base; p < end;) {
        const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
        if (!nl) break;
        p = static_cast<const char*>(nl) + 1;
        _starts.push_back(static_cast<uint32_t>(p - base));
    }
    set_scroll({});
    queue_layout();
}

std::string_view TextView::line(size_t index) const {
    if (index >= _starts.size()) return {};
    size_t a = _starts[index];
    size_t b = index + 1 < _starts.size() ? _starts[index + 1] - 1 : _text.size();
    std::string_view l(_text.data() + a, b - a);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return l;
}

void TextView::set_font_size(int px) {
    _size_px = std::clamp(px, 1, 256);
    queue_layout();
}

void TextView::set_bold(bool on) {
    _font = on ? FontStyle::Bold : FontStyle::Regular;
    queue_layout();
}

void TextView::set_style(const StyleBox& style) {
    _style = style;
    _mesh_dirty = true;
    queue_layout();
}

float TextView::line_height() const {
    return static_cast<float>(std::max(1, TextCache::current().line_height(_size_px, _font)));
}

Vec2 TextView::extent() const {
    Vec2 m = _style.margins_size();
    return {size().x, m.y + line_height() * static_cast<float>(_starts.size())};
}

void TextView::scroll_to_line(size_t index) {
    layout_now();
    set_scroll({0.0f, line_height() * static_cast<float>(std::min(index, _starts.size() - 1))});
}

std::optional<Rect2> TextView::local_bounds() const { return Rect2{0.0f, 0.0f, size().x, size().y}; }

void TextView::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    if (_mesh_dirty) {
        _mesh.clear();
        _style.build(_mesh, {0.0f, 0.0f, size().x, size().y});
        _mesh_dirty = false;
    }
    if (!_mesh.empty()) batch.add_mesh(_mesh, xf, modulate);
    TextCache& cache = batch.text_cache();
    const float lh = static_cast<float>(std::max(1, cache.line_height(_size_px, _font)));
    // Content y of the view's top and bottom edges.
    const float top = scroll().y - _style.margin_top;
    const float bottom = top + size().y;
    // Negative values are caught before the cast, since converting them to size_t is undefined.
    // With rows of 20, a top margin of 8, scroll 100 and height 200, the edges are 92 and 292, so
    // first is 4 and last is 15, one past the last row drawn.
    size_t first = top <= 0.0f ? 0 : static_cast<size_t>(std::floor(top / lh));
    size_t last = bottom <= 0.0f ? 0 : static_cast<size_t>(std::ceil(bottom / lh));
    last = std::min(last, _starts.size());
    _first_drawn = first;
    _drawn = last > first ? last - first : 0;
    for (size_t i = first; i < last; ++i) {
        std::string_view l = line(i);
        if (l.empty()) continue;
        std::shared_ptr<Texture> tex = cache.line(l, _size_px, _font, _color);
        if (!tex) continue;
        // In that example row 4 lands at 8 + 80 - 100 = -12, partly above the view.
        float y = _style.margin_top + static_cast<float>(i) * lh - scroll().y;
        float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
        batch.add_texture_rect(*tex, xf, {_style.margin_left, y, w, h}, {0.0f, 0.0f, w, h}, modulate);
    }
}

}  // namespace quill
