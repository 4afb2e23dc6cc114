/*
 * Answers layout questions about a styled box and appends its triangles to a mesh through
 * Tessellator. build() emits the shadow, then the fill, then the border, so in index order the
 * later parts cover the earlier ones. draw_bounds() repeats the shadow test, growth and offset
 * used by build(), so those must change together. The setters clamp negative values to zero, but
 * the fields are public and can be assigned without that clamp.
 */
#include "engine/style_box.h"

#include <algorithm>

#include "engine/tessellator.h"

namespace quill {

namespace {
Rect2 grow(Rect2 r, float by) { return {r.x - by, r.y - by, r.w + 2.0f * by, r.h + 2.0f * by}; }
}  // namespace

StyleBox StyleBox::flat(Color fill, Color border, float border_width, float radius, float margin_x, float margin_y) {
    StyleBox s;
    s.fill = fill;
    s.border = border;
    s.set_border_width(border_width);
    s.corner_radius = std::max(0.0f, radius);
    s.set_margins(margin_x, margin_y);
    return s;
}

void StyleBox::set_border_width(float w) {
    w = std::max(0.0f, w);
    border_left = border_top = border_right = border_bottom = w;
}

void StyleBox::set_margins(float x, float y) {
    margin_left = margin_right = std::max(0.0f, x);
    margin_top = margin_bottom = std::max(0.0f, y);
}

bool StyleBox::empty() const {
    bool no_border = border.a <= 0.0f ||
                     (border_left <= 0.0f && border_top <= 0.0f && border_right <= 0.0f && border_bottom <= 0.0f);
    return fill.a <= 0.0f && no_border && (shadow.a <= 0.0f || shadow_size <= 0.0f);
}

// Margins wider than the box give a zero size, never a negative one: width 10 with margins of 8 on
// both sides starts 8 further right with width 0.
Rect2 StyleBox::content_rect(Rect2 r) const {
    return {r.x + margin_left, r.y + margin_top, std::max(0.0f, r.w - margin_left - margin_right),
            std::max(0.0f, r.h - margin_top - margin_bottom)};
}

Rect2 StyleBox::draw_bounds(Rect2 r) const {
    if (shadow.a <= 0.0f || shadow_size <= 0.0f) return r;
    Rect2 s = grow(r, shadow_size);
    s.x += shadow_offset.x;
    s.y += shadow_offset.y;
    // A large offset can uncover part of the box, so the box itself is merged in.
    return r.merge(s);
}

void StyleBox::build(Mesh& mesh, Rect2 r) const {
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    if (shadow.a > 0.0f && shadow_size > 0.0f) {
        // Three rings of falling opacity read as a soft edge without a blur.
        constexpr int STEPS = 3;
        // Widest ring first. A shadow_size of 6 gives spreads 6, 4 and 2, whose thirds of the
        // alpha build up towards the box.
        for (int i = STEPS; i >= 1; --i) {
            float spread = shadow_size * static_cast<float>(i) / STEPS;
            Rect2 s = grow(r, spread);
            s.x += shadow_offset.x;
            s.y += shadow_offset.y;
            Color c = shadow;
            c.a = shadow.a / STEPS;
            Tessellator::rounded_box(mesh, s, corner_radius + spread, c);
        }
    }
    const bool uniform = border_left == border_top && border_left == border_right && border_left == border_bottom;
    const bool has_border = border.a > 0.0f &&
                            (border_left > 0.0f || border_top > 0.0f || border_right > 0.0f || border_bottom > 0.0f);
    if (uniform || !has_border) {
        Tessellator::rounded_box(mesh, r, corner_radius, fill, has_border ? border_left : 0.0f, border);
        return;
    }
    // Sides of different widths: the fill, then each side as a band inside the edge.
    Tessellator::rounded_box(mesh, r, corner_radius, fill);
    // A side is never thicker than the box, so a band cannot stick out past the opposite edge.
    float l = std::min(border_left, r.w), rt = std::min(border_right, r.w);
    float t = std::min(border_top, r.h), b = std::min(border_bottom, r.h);
    if (t > 0.0f) Tessellator::fill_rect(mesh, {r.x, r.y, r.w, t}, border);
    if (b > 0.0f) Tessellator::fill_rect(mesh, {r.x, r.y + r.h - b, r.w, b}, border);
    // The side bands fit between top and bottom, so a translucent border is not doubled in the
    // corners.
    float mid = std::max(0.0f, r.h - t - b);
    if (l > 0.0f && mid > 0.0f) Tessellator::fill_rect(mesh, {r.x, r.y + t, l, mid}, border);
    if (rt > 0.0f && mid > 0.0f) Tessellator::fill_rect(mesh, {r.x + r.w - rt, r.y + t, rt, mid}, border);
}

}  // namespace quill
