/*
 * Turns text into cached textures and sizes, and splits it into rows that fit a width. line() and
 * measure() cut the text to MAX_TEXT_BYTES, build a byte key in _key and ask the FontSource only
 * on a miss; a hit just stamps the entry with the current frame. wrap() takes its widths from
 * measure(), so trial widths are cached too. end_frame() has to run once per frame, since it
 * advances the count that stamps and eviction rely on. Nothing here locks and lookups overwrite
 * the shared _key, so one cache must not be used from two threads at once.
 */
#include "engine/text_cache.h"

#include <cmath>
#include <cstring>

#include "engine/utf8.h"

namespace quill {

namespace {
TextCache* g_current = nullptr;

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte at the cut is the first one dropped; while it is a continuation byte the cut moves
// back, so no code point is split. A three-byte character at bytes 4095 to 4097 is dropped whole
// and 4095 bytes stay.
std::string_view bounded(std::string_view text) {
    if (text.size() <= TextCache::MAX_TEXT_BYTES) return text;
    size_t cut = TextCache::MAX_TEXT_BYTES;
    while (cut > 0 && is_continuation(text[cut])) --cut;
    return text.substr(0, cut);
}

size_t code_points(std::string_view text) {
    size_t n = 0;
    for (char c : text) n += is_continuation(c) ? 0 : 1;
    return n;
}

void put_int(std::string& key, int v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    key.append(b, sizeof v);
}

void put_color(std::string& key, Color c) {
    key.push_back(static_cast<char>(Color::to8(c.r)));
    key.push_back(static_cast<char>(Color::to8(c.g)));
    key.push_back(static_cast<char>(Color::to8(c.b)));
    key.push_back(static_cast<char>(Color::to8(c.a)));
}
}  // namespace

// The fields before the text have a fixed length within each map, so the text can go last without
// a separator. The outline colour is zeroed when there is no outline, so calls differing only in
// that unused colour share one texture. With color given and outline_px above 0, outline must not
// be null.
void TextCache::make_key(std::string_view text, int size_px, FontStyle style, const Color* color, int outline_px,
                         const Color* outline) {
    _key.clear();
    put_int(_key, size_px);
    _key.push_back(static_cast<char>(style));
    if (color) {
        put_color(_key, *color);
        put_int(_key, outline_px);
        put_color(_key, outline_px > 0 ? *outline : Color{0, 0, 0, 0});
    }
    _key.append(text);
}

void TextCache::set_source(FontSource* source) {
    if (source == _source) return;
    _source = source;
    _lines.clear();
    _measures.clear();
    _bytes = 0;
    // A TextItem compares this number to know that it must lay out again; until then its
    // shared_ptrs keep the old textures alive.
    ++_generation;
}

std::shared_ptr<Texture> TextCache::line(std::string_view text, int size_px, FontStyle style, Color color,
                                         int outline_px, Color outline) {
    text = bounded(text);
    if (!_source || text.empty() || size_px <= 0) return nullptr;
    outline_px = std::max(0, outline_px);
    make_key(text, size_px, style, &color, outline_px, &outline);
    auto it = _lines.find(_key);
    if (it != _lines.end()) {
        it->second.used = _frame;
        return it->second.texture;
    }
    Image img = _source->render(text, size_px, style, color, outline_px, outline);
    LineEntry e;
    e.used = _frame;
    // A failed render is remembered too, so it is not retried every frame.
    if (!img.empty()) {
        _bytes += img.byte_size();
        e.texture = Texture::make(std::move(img));
    }
    auto [pos, inserted] = _lines.emplace(_key, std::move(e));
    (void)inserted;
    return pos->second.texture;
}

Vec2i TextCache::measure(std::string_view text, int size_px, FontStyle style) {
    text = bounded(text);
    if (size_px <= 0) return {};
    if (!_source) {
        // Five code points at size 16 give 5 * 16 * 0.5 = 40 pixels.
        int w = static_cast<int>(std::lround(static_cast<double>(code_points(text)) * size_px * 0.5));
        return {w, line_height(size_px, style)};
    }
    make_key(text, size_px, style, nullptr, 0, nullptr);
    auto it = _measures.find(_key);
    if (it != _measures.end()) {
        it->second.used = _frame;
        return it->second.size;
    }
    Vec2i s = _source->measure(text, size_px, style);
    _measures.emplace(_key, MeasureEntry{s, _frame});
    return s;
}

int TextCache::line_height(int size_px, FontStyle style) {
    if (size_px <= 0) return 0;
    if (!_source) return static_cast<int>(std::lround(size_px * 1.25));
    make_key({}, size_px, style, nullptr, 0, nullptr);
    _key.push_back('\n');  // no text measures to this key
    auto it = _measures.find(_key);
    if (it != _measures.end()) {
        it->second.used = _frame;
        return it->second.size.y;
    }
    int h = _source->line_height(size_px, style);
    _measures.emplace(_key, MeasureEntry{{0, h}, _frame});
    return h;
}

void TextCache::wrap(std::string_view text, int size_px, FontStyle style, float wrap_width,
                     std::vector<std::string>& out, bool break_words) {
    // Cuts the front of an over-wide line onto lines of their own: each the
    // most code points that fit, found by halving, and at least one.
    auto break_line = [&](std::string& line) {
        while (break_words && measure(line, size_px, style).x > wrap_width) {
            size_t lo = 1, hi = Utf8::length(line);
            if (hi <= 1) break;
            // lo is a count known to fit, or the minimum of 1; mid rounds up so that the range
            // still shrinks when hi is lo + 1. With 10 pixels per code point, a width of 50 and 12
            // code points, mid goes 7, 4, 5, 6 and lo ends at 5, so the rows get 5, 5 and 2.
            while (lo < hi) {
                size_t mid = (lo + hi + 1) / 2;
                if (measure(Utf8::cut(line, mid), size_px, style).x <= wrap_width) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            size_t cut = Utf8::cut(line, lo).size();
            if (cut >= line.size()) break;
            out.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
    };
    // text must not view strings held in out, because they are destroyed here before text is read.
    out.clear();
    text = bounded(text);
    size_t start = 0;
    // The <= gives an empty last row to text ending in '\n', and one empty row to empty text.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (wrap_width <= 0.0f) {
            out.emplace_back(para);
        } else {
            std::string line;
            size_t i = 0;
            bool any = false;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
                std::string candidate = line.empty() && !any ? std::string(word) : line + " " + std::string(word);
                if (!any || measure(candidate, size_px, style).x <= wrap_width) {
                    line = std::move(candidate);
                    // Only the first word on a row can be too wide here. The tail left after
                    // cutting stays in line, so later words can still join it.
                    if (!any) break_line(line);
                } else {
                    out.push_back(std::move(line));
                    line = std::string(word);
                    break_line(line);
                }
                any = true;
                if (sp == std::string_view::npos) break;
                i = sp + 1;
            }
            out.push_back(std::move(line));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

void TextCache::end_frame() {
    ++_frame;
    // Sweeping on every 60th frame spares the others a walk over both maps. An entry last used at
    // frame 10 survives the sweep at 300 and goes at 360, the first sweep past 310.
    if (_frame % 60 != 0) return;
    for (auto it = _lines.begin(); it != _lines.end();) {
        if (it->second.used + EVICT_FRAMES < _frame) {
            // This balances the addition in line() only while the texture's picture keeps the byte
            // size it was cached with.
            if (it->second.texture) _bytes -= it->second.texture->image().byte_size();
            it = _lines.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(_measures, [&](const auto& kv) { return kv.second.used + EVICT_FRAMES < _frame; });
}

TextCache& TextCache::current() {
    static TextCache fallback;
    return g_current ? *g_current : fallback;
}

// The pointer is not owned: pass null or another cache before destroying the one set here.
void TextCache::set_current(TextCache* cache) { g_current = cache; }

}  // namespace quill
