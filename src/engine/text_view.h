#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/font_source.h"
#include "engine/mesh.h"
#include "engine/scroll_area.h"
#include "engine/style_box.h"

namespace quill {

// Read-only text of any length (a session log of megabytes), scrolled like
// a ScrollArea. Setting the text only indexes where each line starts; each
// frame lays out and draws only the lines inside the visible window, so the
// cost of a frame does not grow with the text. Lines are not wrapped: a
// line wider than the view is cut at its edge. Bytes that are not UTF-8
// show as the replacement mark.
class TextView : public ScrollArea {
public:
    static constexpr size_t MAX_BYTES = size_t{64} << 20;

    TextView();
    explicit TextView(std::string name);

    // Text past MAX_BYTES is dropped.
    void set_text(std::string_view text);
    const std::string& text() const { return _text; }
    size_t line_count() const { return _starts.size(); }
    std::string_view line(size_t index) const;

    void set_font_size(int px);
    int font_size() const { return _size_px; }
    void set_bold(bool on);
    void set_color(Color c) { _color = c; }
    // The background and the margins around the text.
    void set_style(const StyleBox& style);
    float line_height() const;

    void scroll_to_line(size_t index);
    // The lines the last draw covered: first index and count.
    size_t first_drawn_line() const { return _first_drawn; }
    size_t drawn_line_count() const { return _drawn; }

    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

protected:
    Vec2 extent() const override;
    void size_changed() override { _mesh_dirty = true; }

private:
    void init();

    std::string _text;
    std::vector<uint32_t> _starts;
    int _size_px = 18;
    FontStyle _font = FontStyle::Regular;
    Color _color{0.96f, 0.92f, 0.8f, 1.0f};
    StyleBox _style;
    mutable Mesh _mesh;
    mutable bool _mesh_dirty = true;
    mutable size_t _first_drawn = 0;
    mutable size_t _drawn = 0;
};

}  // namespace quill
