/*
 * Draws the paper sheet from three cached meshes: shadow strokes, textured paper, then rim and
 * corner ornaments. A size change only sets a dirty flag; the next draw rebuilds the outline and
 * the meshes, which is why a const method writes mutable members. outline_for retries make_outline
 * with a smaller tear until the ring passes the simplicity test, and the meshes all follow from
 * that ring and its margin. Child layout is separate and uses only the margins set by the page.
 */
#include "ui/parchment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/canvas_batch.h"
#include "engine/image.h"
#include "engine/noise.h"
#include "engine/rng.h"
#include "engine/tessellator.h"
#include "engine/texture.h"
#include "engine/triangle_clip.h"

namespace quill {

namespace {

constexpr Color PAPER_LIGHT{0.93f, 0.8f, 0.58f, 1.0f};
constexpr Color PAPER_DARK{0.8f, 0.63f, 0.38f, 1.0f};
constexpr uint64_t PAPER_SEED = 11;
constexpr float PI2 = 2.0f * std::numbers::pi_v<float>;

// `t` is not clamped here, so callers keep it in 0..1; the result is opaque whatever the inputs'
// alpha.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Bevel joints cut the tear's sharp corners flat, where mitred ones could shoot out in long
// spikes.
void stroke(Mesh& mesh, const std::vector<Vec2>& ring, float width, Color c) {
    Tessellator::polyline(mesh, ring, width, c, true, LineJoint::Bevel);
}

Image make_paper() {
    Noise noise(PAPER_SEED);
    noise.set_frequency(0.018f);
    noise.set_octaves(4);
    std::vector<float> v = noise.tileable(Parchment::TILE, Parchment::TILE);
    Noise::normalize(v);
    Rng rng(PAPER_SEED);
    Image img(Parchment::TILE, Parchment::TILE);
    for (int y = 0; y < Parchment::TILE; ++y) {
        // One offset for the whole row gives faint horizontal streaks, which run on unbroken from
        // one tile to the next beside it.
        const double fibre = rng.randf_range(-0.012, 0.012);
        for (int x = 0; x < Parchment::TILE; ++x) {
            const double n = v[static_cast<size_t>(y * Parchment::TILE + x)];
            // Stretches the contrast: noise of 0.5 gives 0.525, while values below 0.08 or above
            // 0.88 pass the ends before the grain is added and are mostly clamped to a flat
            // colour.
            const double t = 1.25 * n - 0.1 + fibre + rng.randf_range(-0.02, 0.02);
            const Color c = mix(PAPER_DARK, PAPER_LIGHT, static_cast<float>(std::clamp(t, 0.0, 1.0)));
            img.set_pixel(x, y, {Color::to8(c.r), Color::to8(c.g), Color::to8(c.b), 255});
        }
    }
    return img;
}

}  // namespace

Parchment::Parchment() : Control("Parchment") {
    set_input_filter(InputFilter::Stop);
    set_h_size_flags(SizeShrinkCenter);
    set_v_size_flags(SizeShrinkCenter);
}

const std::shared_ptr<Texture>& Parchment::paper_texture() {
    static const std::shared_ptr<Texture> tile = Texture::make(make_paper());
    return tile;
}

Parchment::Outline Parchment::make_outline(float w, float h, float a) {
    Outline out;
    // Fractions of a pixel are dropped, so 300.2 and 300.9 share a seed. Scaling only the width
    // keeps turned sheets apart: 300 by 200 gives 2375900, 200 by 300 gives 1584100.
    Rng rng(static_cast<uint64_t>(static_cast<int64_t>(w) * 7919 + static_cast<int64_t>(h)));
    // The wave weights below add up to 1 (0.7 + 0.18 + 0.12), so a point moves at most `a` from
    // its side. The margin thus leaves at least 0.3a + 4 pixels to the sheet's edge: 5.5 when `a`
    // is 5.
    const float m = 1.3f * a + 4.0f;
    const float step = std::max(9.0f, std::min(w, h) * 0.022f);
    const Vec2 corners[4] = {{m, m}, {w - m, m}, {w - m, h - m}, {m, h - m}};
    out.margin = m;
    for (int s = 0; s < 4; ++s) {
        const Vec2 from = corners[s], to = corners[(s + 1) % 4];
        const Vec2 side = to - from;
        const float len = side.length();
        const int count = std::max(2, static_cast<int>(len / step));
        const Vec2 d = len > 0.0f ? Vec2{side.x / len, side.y / len} : Vec2{};
        // Points out of the sheet, with y growing downwards: the top side runs along (1, 0) and
        // gets (0, -1).
        const Vec2 normal{d.y, -d.x};
        const double phase = rng.randf_range(0.0, PI2);
        // Stops before `count`, because the end corner is the first point of the next side and
        // would otherwise appear twice.
        for (int k = 0; k < count; ++k) {
            const Vec2 at = from + d * (len * static_cast<float>(k) / static_cast<float>(count));
            // Fades the tear out near both ends: factor 0 at the corner, 1/3 one point on, 1 from
            // the third. The corners therefore stay exactly on the margin, where neighbouring
            // sides meet.
            const double edge = std::clamp(std::min(k, count - k) / 3.0, 0.0, 1.0);
            const double t = (0.7 * std::sin(0.28 * k + phase) + 0.18 * std::sin(1.3 * k + 2.0 * phase) +
                              rng.randf_range(-0.12, 0.12)) *
                             edge;
            out.points.push_back(at + normal * static_cast<float>(t * a));
        }
    }
    out.torn = true;
    return out;
}

Parchment::Outline Parchment::outline_for(float w, float h) {
    return outline_for(w, h, [](std::span<const Vec2> ring) { return Tessellator::is_simple(ring); });
}

// The test is a parameter so that a caller can decide which attempts pass. An empty outline tells
// rebuild and draw that there is nothing to show.
Parchment::Outline Parchment::outline_for(float w, float h, const std::function<bool(std::span<const Vec2>)>& simple) {
    if (w < MIN_SIDE || h < MIN_SIDE) return {};
    float a = std::clamp(std::min(w, h) * 0.028f, 5.0f, 24.0f);
    Outline last;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        last = make_outline(w, h, a);
        if (simple(last.points)) return last;
        // The margin shrinks with the amplitude, while the seed stays that of the size. Starting
        // from 24, the sixth and last attempt uses about 1.87.
        a *= 0.6f;
    }
    // A tear that crosses itself cannot be filled: the plain rectangle of the
    // last margin stands in.
    const float m = last.margin;
    Outline plain;
    plain.margin = m;
    plain.points = {{m, m}, {w - m, m}, {w - m, h - m}, {m, h - m}};
    return plain;
}

// Margins move the children but not the outline, so a new layout is enough and the meshes stay
// valid.
void Parchment::set_margins(float left, float top, float right, float bottom) {
    _ml = left;
    _mt = top;
    _mr = right;
    _mb = bottom;
    queue_layout();
}

// Children share one rectangle, so the largest extent on each axis counts, not the sum: 300 by 100
// and 200 by 150 need 300 by 150 plus margins.
Vec2 Parchment::content_minimum_size() const {
    Vec2 inner;
    for_each_layout_child([&](Control& c) {
        Vec2 m = c.minimum_size();
        inner = {std::max(inner.x, m.x), std::max(inner.y, m.y)};
    });
    return {inner.x + _ml + _mr, inner.y + _mt + _mb};
}

void Parchment::layout_children() {
    // A sheet smaller than its margins gives an inner size of zero, not a negative one.
    const Rect2 inner{_ml, _mt, std::max(size().x - _ml - _mr, 0.0f), std::max(size().y - _mt - _mb, 0.0f)};
    for_each_layout_child([&](Control& c) { fit_child(c, inner); });
}

void Parchment::size_changed() { _dirty = true; }

std::optional<Rect2> Parchment::local_bounds() const {
    // This is half the widest rim stroke, 64 in rebuild; a wider stroke there calls for a larger
    // pad.
    const float pad = 32.0f;  // the shadow and rim strokes reach past the outline
    return Rect2{-pad, -pad, size().x + 2.0f * pad, size().y + 2.0f * pad};
}

void Parchment::rebuild() const {
    _dirty = false;
    _under.clear();
    _paper.clear();
    _over.clear();
    const float w = size().x, h = size().y;
    _outline = outline_for(w, h);
    const std::vector<Vec2>& ring = _outline.points;
    if (ring.empty()) return;

    // The translucent strokes pile up towards the outline: 0.09 alpha at the outer fringe, about
    // 0.38 where all five overlap.
    for (float width : {26.0f, 21.0f, 16.0f, 11.0f, 6.0f}) stroke(_under, ring, width, {0.0f, 0.0f, 0.0f, 0.09f});

    // The paper, cut at every repeat of the tile so each piece samples one copy.
    std::vector<int> tris;
    if (Tessellator::triangulate(ring, tris)) {
        std::vector<Vertex> base;
        base.reserve(ring.size());
        for (Vec2 p : ring) base.push_back(Vertex{p, 255, 255, 255, 255, p});
        std::vector<Vertex> cut_v;
        std::vector<int> cut_i;
        const float t = static_cast<float>(TILE);
        for (float y0 = 0.0f; y0 < h; y0 += t) {
            for (float x0 = 0.0f; x0 < w; x0 += t) {
                const Rect2 cell{x0, y0, t, t};
                cut_v.clear();
                cut_i.clear();
                const bool cut = TriangleClip::clip(base, tris, cell, cut_v, cut_i);
                const std::vector<Vertex>& vs = cut ? cut_v : base;
                const std::vector<int>& is = cut ? cut_i : tris;
                if (is.empty()) continue;
                // Each piece brings its own vertices, since a point on a tile border needs a
                // different uv on either side: x = 384 is 192 in the cell starting at 192 and 0 in
                // the next. Its indices start from 0 and are shifted past the vertices already
                // stored.
                const int first = static_cast<int>(_paper.vertices.size());
                for (Vertex v : vs) {
                    // The clamp removes rounding from the cut that would sample just outside the
                    // tile.
                    v.uv = {std::clamp(v.pos.x - x0, 0.0f, t), std::clamp(v.pos.y - y0, 0.0f, t)};
                    _paper.vertices.push_back(v);
                }
                for (int i : is) _paper.indices.push_back(first + i);
            }
        }
    }

    const float widths[5] = {64.0f, 44.0f, 28.0f, 16.0f, 8.0f};
    const float alphas[5] = {0.05f, 0.085f, 0.12f, 0.155f, 0.19f};
    for (int i = 0; i < 5; ++i) stroke(_over, ring, widths[i], {0.2f, 0.1f, 0.02f, alphas[i]});
    stroke(_over, ring, 4.0f, {0.16f, 0.08f, 0.02f, 0.95f});

    // Corner ornaments: two flourishes and a brass stud.
    const float r = std::clamp(std::min(w, h) * 0.016f, 7.0f, 16.0f);
    const float o = _outline.margin + 2.6f * r;
    const Vec2 centres[4] = {{o, o}, {w - o, o}, {w - o, h - o}, {o, h - o}};
    // Directions from each corner into the sheet, in the same order as `centres`.
    const Vec2 signs[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const Color flourish{0.36f, 0.2f, 0.06f, 0.55f};
    for (int c = 0; c < 4; ++c) {
        const Vec2 at = centres[c];
        for (Vec2 dir : {Vec2{signs[c].x, 0.0f}, Vec2{0.0f, signs[c].y}}) {
            const float angle = std::atan2(dir.y, dir.x);
            for (int j = 0; j < 3; ++j) {
                // The three arcs step away from the stud at 1.6r, 3.3r and 5r, while their radii
                // shrink from 2.1r to 1.65r and 1.2r.
                const Vec2 centre = at + dir * (1.6f * r + 1.7f * r * static_cast<float>(j));
                const float start = angle - 1.3f + 0.9f * static_cast<float>(j);
                Tessellator::arc(_over, centre, r * (2.1f - 0.45f * static_cast<float>(j)), start, start + 2.4f,
                                 std::max(2.0f, 0.28f * r), flourish, 18);
            }
        }
        // Painted from the shadow up to the highlight, each part over the one before. The offsets
        // are not mirrored by `signs`, so all four studs are lit from the upper left.
        Tessellator::fill_ellipse(_over, at + Vec2{0.15f * r, 0.2f * r}, {1.1f * r, 1.1f * r},
                                  {0.0f, 0.0f, 0.0f, 0.35f});
        Tessellator::fill_ellipse(_over, at, {r, r}, {0.45f, 0.4f, 0.28f, 1.0f});
        Tessellator::fill_ellipse(_over, at, {0.78f * r, 0.78f * r}, {0.72f, 0.68f, 0.5f, 1.0f});
        Tessellator::fill_ellipse(_over, at + Vec2{-0.22f * r, -0.25f * r}, {0.3f * r, 0.3f * r},
                                  {0.95f, 0.93f, 0.8f, 1.0f});
        Tessellator::ring(_over, at, r - 0.75f, r + 0.75f, {0.2f, 0.15f, 0.06f, 1.0f}, 0.0f, PI2, 20);
    }
}

void Parchment::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    // Must come before the empty check, because the outline is still empty until the first
    // rebuild.
    if (_dirty) rebuild();
    if (_outline.points.empty()) return;
    batch.add_mesh(_under, xf, modulate);
    batch.add_mesh(_paper, xf, modulate, paper_texture().get());
    batch.add_mesh(_over, xf, modulate);
}

}  // namespace quill
