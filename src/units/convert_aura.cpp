/*
 * Draws the ring, progress arc and halo over a target being converted. make() sets a usable scale
 * and draws the first frame; after that process() adds real time to t and calls redraw(), which
 * rebuilds all three shapes from t, scale and the progress its owner sets.
 */
#include "units/convert_aura.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quill {

namespace {

constexpr Color GOLD{1.0f, 0.85f, 0.3f, 1.0f};

std::vector<Vec2> ellipse(Vec2 c, float rx, float ry, int n) {
    std::vector<Vec2> pts;
    pts.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        pts.push_back({c.x + float(std::cos(a)) * rx, c.y + float(std::sin(a)) * ry});
    }
    return pts;
}

}  // namespace

std::unique_ptr<ConvertAura> ConvertAura::make(double scale) {
    auto a = std::make_unique<ConvertAura>("convert_aura");
    a->scale = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
    a->set_z_index(DEPTH);
    a->set_z_as_relative(false);
    a->redraw();
    return a;
}

void ConvertAura::process(double real_dt) {
    if (real_dt > 0.0 && std::isfinite(real_dt)) t += real_dt;
    redraw();
}

void ConvertAura::redraw() {
    clear();
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    const float pulse = float(0.6 + 0.25 * std::sin(6.0 * t));
    const float rx = RADIUS_X * float(scale), ry = RADIUS_Y * float(scale);
    add_polyline(ellipse({}, rx, ry, RING_SEGMENTS), 3.0f, GOLD.with_alpha(0.3f * pulse), true);

    // At least two points keep i / (n - 1) from dividing by zero. A progress of 0.25 gives 7
    // points over a quarter turn, from the top to the right-hand end, as screen y grows downwards.
    const int n = std::max(2, int(p * RING_SEGMENTS) + 1);
    std::vector<Vec2> arc;
    arc.reserve(size_t(n));
    const double start = -std::numbers::pi / 2.0, sweep = p * 2.0 * std::numbers::pi;
    for (int i = 0; i < n; ++i) {
        const double a = start + sweep * i / (n - 1);
        arc.push_back({float(std::cos(a)) * rx, float(std::sin(a)) * ry});
    }
    if (p > 0.0) add_polyline(arc, 4.0f, GOLD.with_alpha(pulse));

    // The halo bobs between 58 and 66 above the origin.
    const Vec2 halo{0.0f, -float(62.0 + 4.0 * std::sin(4.0 * t))};
    add_polyline(ellipse(halo, 13.0f, 5.0f, HALO_SEGMENTS), 3.0f, GOLD.with_alpha(float(0.25 + 0.7 * p)), true);
}

}  // namespace quill
