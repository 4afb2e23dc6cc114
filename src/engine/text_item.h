#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas_item.h"
#include "engine/font_source.h"
#include "engine/texture.h"

namespace quill {

class TextCache;

enum class HAlign { Left, Center, Right };

// Text drawn through the TextCache. The position is the top-left corner of
// the text box; the box is wrap_width wide when wrapping, else as wide as
// the widest line, and lines are aligned inside it. Layout is redone only
// when a property changes.
class TextItem : public CanvasItem {
public:
    using CanvasItem::CanvasItem;

    const std::string& text() const { return _text; }
    void set_text(std::string text);
    int size_px() const { return _size_px; }
    void set_size_px(int size);
    FontStyle style() const { return _style; }
    void set_style(FontStyle s);
    Color color() const { return _color; }
    void set_color(Color c);
    int outline_px() const { return _outline_px; }
    Color outline_color() const { return _outline_color; }
    void set_outline(int px, Color c);
    HAlign align() const { return _align; }
    void set_align(HAlign a);
    // 0 for no wrapping.
    float wrap_width() const { return _wrap_width; }
    void set_wrap_width(float w);
    // A word wider than the wrap width is cut over several lines.
    bool break_words() const { return _break_words; }
    void set_break_words(bool on);
    // Null means TextCache::current().
    void set_cache(TextCache* cache);

    // Size of the text box, laying out when needed.
    Vec2 size() const;
    int line_count() const;

    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

private:
    struct Line {
        std::shared_ptr<Texture> texture;
        Vec2 pos;
        Vec2 size;
    };
    TextCache& cache() const;
    void layout() const;

    std::string _text;
    int _size_px = 16;
    FontStyle _style = FontStyle::Regular;
    Color _color;
    int _outline_px = 0;
    Color _outline_color{0.0f, 0.0f, 0.0f, 1.0f};
    HAlign _align = HAlign::Left;
    float _wrap_width = 0.0f;
    bool _break_words = false;
    TextCache* _cache = nullptr;

    mutable std::vector<Line> _lines;
    mutable Vec2 _size;
    mutable bool _dirty = true;
    mutable uint64_t _generation = 0;
    mutable const TextCache* _laid_out_with = nullptr;
};

}  // namespace quill
