#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/color.h"
#include "engine/font_source.h"
#include "engine/texture.h"
#include "engine/vec2.h"

namespace quill {

// Rendered lines of text keyed by (text, size, style, colour, outline), and
// measurements keyed by (text, size, style): text is rasterised once and
// drawn as a texture afterwards. Entries not asked for in EVICT_FRAMES
// frames are dropped at end_frame(). Without a FontSource, measurements are
// estimates (half the size per code point) and no pictures are made, so
// layout works headless.
class TextCache {
public:
    static constexpr uint64_t EVICT_FRAMES = 300;
    static constexpr size_t MAX_TEXT_BYTES = 4096;  // longer lines are cut at a code point

    explicit TextCache(FontSource* source = nullptr) : _source(source) {}

    FontSource* source() const { return _source; }
    // Drops everything made by the previous source.
    void set_source(FontSource* source);
    // Bumped whenever cached pictures may no longer match (source change).
    uint64_t generation() const { return _generation; }

    // One line, no wrapping; null for empty text or without a source.
    std::shared_ptr<Texture> line(std::string_view text, int size_px, FontStyle style, Color color, int outline_px = 0,
                                  Color outline = {0, 0, 0, 1});
    Vec2i measure(std::string_view text, int size_px, FontStyle style);
    int line_height(int size_px, FontStyle style);

    // Splits at '\n' and, when wrap_width > 0, between words so that each
    // line fits; a word wider than the width gets a line of its own, or with
    // break_words is cut between code points over as many lines as it needs.
    void wrap(std::string_view text, int size_px, FontStyle style, float wrap_width, std::vector<std::string>& out,
              bool break_words = false);

    void end_frame();
    size_t entry_count() const { return _lines.size(); }
    size_t byte_count() const { return _bytes; }

    // The process-wide cache (one without a source unless set).
    static TextCache& current();
    static void set_current(TextCache* cache);

private:
    struct LineEntry {
        std::shared_ptr<Texture> texture;
        uint64_t used = 0;
    };
    struct MeasureEntry {
        Vec2i size;
        uint64_t used = 0;
    };
    void make_key(std::string_view text, int size_px, FontStyle style, const Color* color, int outline_px,
                  const Color* outline);

    FontSource* _source = nullptr;
    std::unordered_map<std::string, LineEntry> _lines;
    std::unordered_map<std::string, MeasureEntry> _measures;
    std::string _key;  // reused so lookups do not allocate
    uint64_t _frame = 0;
    uint64_t _generation = 0;
    size_t _bytes = 0;
};

}  // namespace quill
