#pragma once
#include "engine/color.h"
#include "engine/mesh.h"
#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

// The look of a box behind a panel, button or field: a flat fill, a border
// of its own width on each side drawn inside the edge, rounded corners, an
// optional shadow, and the inner margins that keep content off the border.
// Plain data; build() turns it into triangles once per size or look change.
class StyleBox {
public:
    Color fill{0.0f, 0.0f, 0.0f, 0.0f};
    Color border{0.0f, 0.0f, 0.0f, 0.0f};
    float border_left = 0.0f;
    float border_top = 0.0f;
    float border_right = 0.0f;
    float border_bottom = 0.0f;
    float corner_radius = 0.0f;
    Color shadow{0.0f, 0.0f, 0.0f, 0.0f};
    float shadow_size = 0.0f;  // how far the shadow spreads past the box
    Vec2 shadow_offset;
    float margin_left = 0.0f;
    float margin_top = 0.0f;
    float margin_right = 0.0f;
    float margin_bottom = 0.0f;

    // Fill, border of one width, radius and inner margins across and down.
    static StyleBox flat(Color fill, Color border = {0.0f, 0.0f, 0.0f, 0.0f}, float border_width = 0.0f,
                         float radius = 0.0f, float margin_x = 0.0f, float margin_y = 0.0f);

    void set_border_width(float w);
    void set_margins(float x, float y);
    bool empty() const;

    Vec2 margins_size() const { return {margin_left + margin_right, margin_top + margin_bottom}; }
    Rect2 content_rect(Rect2 r) const;
    // What build() may cover: the box and its shadow.
    Rect2 draw_bounds(Rect2 r) const;
    // Appends shadow, fill and border for a box at `r`.
    void build(Mesh& mesh, Rect2 r) const;

    bool operator==(const StyleBox&) const = default;
};

}  // namespace quill
