/*
 * Draws an animated attack marker from its age `t` alone. `process` advances the age and redraws,
 * and `redraw` derives opacity and size from it, then builds arcs and spokes as point lists.
 * `brush` layers several strokes over such a list, and `stroke` turns it into a tapered polygon.
 */
#include "hud/target_marker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quill {

namespace {

constexpr float PI = 3.14159265f;
constexpr Color SHADOW{0.22f, 0.0f, 0.0f, 0.6f};
constexpr Color BODY{1.0f, 0.07f, 0.05f, 1.0f};
constexpr Color LIGHT{1.0f, 0.55f, 0.5f, 0.55f};
constexpr Color DOT{1.0f, 0.85f, 0.8f, 1.0f};

// Halving y flattens the circle into the ground ellipse: a quarter turn at radius 36 lands on (0,
// 18).
Vec2 on_ground(float a, float r) { return {r * std::cos(a), 0.5f * r * std::sin(a)}; }

std::vector<Vec2> arc(float centre, float half, float r, int segments) {
    std::vector<Vec2> out;
    for (int i = 0; i <= segments; ++i) out.push_back(on_ground(centre - half + 2.0f * half * float(i) / segments, r));
    return out;
}

}  // namespace

TargetMarker::TargetMarker(float scale) : Shape("TargetMarker"), scale_by(scale) {
    set_z_index(Z);
    redraw();
}

// Opacity is full up to 2.5 s, then falls linearly to 0 at 3 s, so 2.75 s gives 0.5. After closing
// in, it also drops to 55% in alternate steps of 0.2 s.
float TargetMarker::alpha_at(double t) {
    const double fade = t < FADE_FROM ? 1.0 : std::max(0.0, (LIFE - t) / (LIFE - FADE_FROM));
    if (t < CLOSE) return float(fade);
    return float(int(std::floor(5.0 * t)) % 2 == 0 ? fade : fade * 0.55);
}

// Starts at 2.2 times the size and slows as it nears 1: at 0.15 s it is 1 + 1.2 * 0.25 = 1.3.
float TargetMarker::pulse_at(double t) {
    if (t < CLOSE) {
        const double u = 1.0 - t / CLOSE;
        return float(1.0 + 1.2 * u * u);
    }
    return float(1.0 + 0.05 * std::sin(9.0 * t));
}

void TargetMarker::process(double real_dt) {
    t += real_dt;
    if (t >= LIFE) {
        queue_free();
        return;
    }
    redraw();
}

void TargetMarker::stroke(std::span<const Vec2> p, float w, float peak, Color color) {
    const size_t n = p.size();
    if (n < 2) return;
    std::vector<Vec2> left, right;
    for (size_t i = 0; i < n; ++i) {
        const float u = float(i) / float(n - 1);
        // Remaps the position so that `peak` lands on 0.5, where the sine is widest. With a peak
        // of 0.4, the point at 0.4 gets the full width. `peak` must stay below 1, or the last
        // point divides zero by zero.
        const float x = u < peak ? 0.5f * u / peak : 0.5f + 0.5f * (u - peak) / (1.0f - peak);
        // At the far end the sine can come out slightly negative, and a fractional power of that
        // would be NaN.
        const float half = 0.5f * w * std::pow(std::max(0.0f, std::sin(PI * x)), 1.1f);
        const Vec2 d = p[std::min(i + 1, n - 1)] - p[i == 0 ? 0 : i - 1];
        const float len = d.length();
        const Vec2 normal = len > 0.0f ? Vec2{-d.y / len, d.x / len} : Vec2{};
        left.push_back(p[i] + normal * half);
        right.push_back(p[i] - normal * half);
    }
    std::vector<Vec2> poly = left;
    // The right edge is appended backwards, so the outline runs round the stroke instead of
    // crossing it.
    poly.insert(poly.end(), right.rbegin(), right.rend());
    // A stroke too bent to triangulate is drawn as a plain line instead.
    if (!add_polygon(poly, color)) add_polyline(p, w * 0.6f, color);
}

void TargetMarker::brush(std::span<const Vec2> p, float w, float peak, float alpha) {
    const auto fade = [alpha](Color c) { return c.with_alpha(c.a * alpha); };
    stroke(p, w + 2.5f, peak, fade(SHADOW));
    stroke(p, w, peak, fade(BODY));
    for (float side : {0.2f, -0.2f}) {
        std::vector<Vec2> moved(p.begin(), p.end());
        for (size_t i = 0; i < moved.size(); ++i) {
            // Directions come from the unshifted `p`, so points already moved do not bend the next
            // ones.
            const Vec2 d = p[std::min(i + 1, p.size() - 1)] - p[i == 0 ? 0 : i - 1];
            const float len = d.length();
            if (len > 0.0f) moved[i] = moved[i] + Vec2{-d.y / len, d.x / len} * (side * w);
        }
        stroke(moved, 0.22f * w, peak, fade(LIGHT));
    }
}

void TargetMarker::redraw() {
    clear();
    const float a = alpha_at(t);
    const float s = RADIUS * scale_by * pulse_at(t);
    // Line width follows the scale between 1 and 2.2 and ignores the pulse.
    const float w = WIDTH * std::clamp(scale_by, 1.0f, 2.2f);
    for (float deg : {45.0f, 135.0f, 225.0f, 315.0f}) {
        const float c = deg * PI / 180.0f;
        // Reaches 0.55 rad, about 31 degrees, to either side, which leaves gaps for the spokes on
        // the axes.
        brush(arc(c, 0.55f, s, 18), 1.3f * w, 0.55f, a);
        brush(arc(c, 0.5f, s * 0.5f, 12), 1.1f * w, 0.5f, a);
    }
    for (Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 0.5f}, Vec2{0, -0.5f}}) {
        std::vector<Vec2> spoke;
        for (int i = 0; i < 13; ++i) spoke.push_back(dir * (1.5f * s * float(i) / 12.0f));
        brush(spoke, 1.1f * w, 0.4f, a);
    }
    add_circle({}, 3.5f, DOT.with_alpha(a), 12);
}

}  // namespace quill
