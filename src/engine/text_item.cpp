/*
 * Lays text out into positioned line textures and draws them. Setters only mark the layout dirty;
 * size(), line_count(), local_bounds() and draw() each call layout() first, which rebuilds the
 * mutable line list if it is stale. Rows come from TextCache::wrap() and their pictures from
 * TextCache::line(). The lines share ownership of their textures, so the item keeps drawing them
 * after the cache has evicted its own entries.
 */
#include "engine/text_item.h"

#include <algorithm>

#include "engine/canvas_batch.h"
#include "engine/text_cache.h"

namespace quill {

void TextItem::set_text(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

void TextItem::set_size_px(int size) {
    size = std::clamp(size, 1, 1024);
    if (size == _size_px) return;
    _size_px = size;
    _dirty = true;
}

void TextItem::set_style(FontStyle s) {
    if (s == _style) return;
    _style = s;
    _dirty = true;
}

void TextItem::set_color(Color c) {
    if (c == _color) return;
    _color = c;
    _dirty = true;
}

void TextItem::set_outline(int px, Color c) {
    px = std::clamp(px, 0, 64);
    if (px == _outline_px && c == _outline_color) return;
    _outline_px = px;
    _outline_color = c;
    _dirty = true;
}

void TextItem::set_align(HAlign a) {
    if (a == _align) return;
    _align = a;
    _dirty = true;
}

void TextItem::set_wrap_width(float w) {
    w = std::max(0.0f, w);
    if (w == _wrap_width) return;
    _wrap_width = w;
    _dirty = true;
}

void TextItem::set_break_words(bool on) {
    if (on == _break_words) return;
    _break_words = on;
    _dirty = true;
}

void TextItem::set_cache(TextCache* cache) {
    _cache = cache;
    _dirty = true;
}

TextCache& TextItem::cache() const { return _cache ? *_cache : TextCache::current(); }

void TextItem::layout() const {
    TextCache& c = cache();
    // A clean item is still stale if the cache it resolves to has changed, through set_current()
    // for instance, or if that cache got a new source.
    if (!_dirty && _laid_out_with == &c && _generation == c.generation()) return;
    _dirty = false;
    _laid_out_with = &c;
    _generation = c.generation();
    _lines.clear();
    _size = {};
    if (_text.empty()) return;
    std::vector<std::string> rows;
    c.wrap(_text, _size_px, _style, _wrap_width, rows, _break_words);
    // The outline adds its width both above and below, so a height of 20 with a 2 pixel outline
    // makes rows 24 apart.
    float lh = static_cast<float>(c.line_height(_size_px, _style) + 2 * _outline_px);
    float y = 0.0f;
    float widest = 0.0f;
    for (const std::string& row : rows) {
        Line line;
        line.texture = row.empty() ? nullptr : c.line(row, _size_px, _style, _color, _outline_px, _outline_color);
        if (line.texture) {
            line.size = {static_cast<float>(line.texture->width()), static_cast<float>(line.texture->height())};
        } else {
            // Rows without a picture, such as blank lines or all rows when there is no source,
            // still get a size, so they take up space.
            Vec2i m = c.measure(row, _size_px, _style);
            line.size = {static_cast<float>(m.x + 2 * _outline_px), lh};
        }
        line.pos = {0.0f, y};
        y += std::max(lh, 1.0f);
        widest = std::max(widest, line.size.x);
        _lines.push_back(std::move(line));
    }
    float box = _wrap_width > 0.0f ? _wrap_width : widest;
    // Alignment needs a second pass because without wrapping the box width is known only once all
    // rows are measured. In a box of 200, a line of 120 starts at 40 when centred and at 80 when
    // right-aligned.
    for (Line& l : _lines) {
        if (_align == HAlign::Center) l.pos.x = (box - l.size.x) * 0.5f;
        if (_align == HAlign::Right) l.pos.x = box - l.size.x;
    }
    _size = {box, y};
}

Vec2 TextItem::size() const {
    layout();
    return _size;
}

int TextItem::line_count() const {
    layout();
    return static_cast<int>(_lines.size());
}

// A line wider than the box sticks out of it, so the bounds are widened to cover it. A line of 140
// centred in a box of 100 starts at -20, giving bounds from -20 to 120.
std::optional<Rect2> TextItem::local_bounds() const {
    layout();
    float minx = 0.0f, maxx = _size.x;
    for (const Line& l : _lines) {
        minx = std::min(minx, l.pos.x);
        maxx = std::max(maxx, l.pos.x + l.size.x);
    }
    return Rect2{minx, 0.0f, maxx - minx, _size.y};
}

void TextItem::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    layout();
    for (const Line& l : _lines) {
        if (!l.texture) continue;
        batch.add_texture_rect(*l.texture, xf, {l.pos.x, l.pos.y, l.size.x, l.size.y}, {0.0f, 0.0f, l.size.x, l.size.y},
                               modulate);
    }
}

}  // namespace quill
