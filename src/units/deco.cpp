/*
 * Builds a marker's geometry from its mode, size and colour. set_frac() clamps the fraction,
 * recolours a bar that is not fixed and calls redraw(), which starts from an empty shape. The
 * public fields do not redraw by themselves, so after changing one the owner has to call redraw().
 */
#include "units/deco.h"

#include <array>
#include <cmath>
#include <numbers>

namespace quill {

std::unique_ptr<Deco> Deco::make(Mode mode, float half_w, float half_h, Color color) {
    auto d = std::make_unique<Deco>("deco");
    d->mode = mode;
    d->half_w = half_w;
    d->half_h = half_h;
    d->color = color;
    d->redraw();
    return d;
}

void Deco::set_frac(double f) {
    _frac = std::isfinite(f) ? float(std::clamp(f, 0.0, 1.0)) : 0.0f;
    // A quarter-full bar gets red 0.75 and green 0.2 + 0.8 * 0.25 = 0.4.
    if (mode == Mode::Bar && !fixed) color = Color{1.0f - _frac, 0.2f + 0.8f * _frac, 0.15f, 1.0f};
    redraw();
}

void Deco::redraw() {
    clear();
    switch (mode) {
        case Mode::Ellipse: {
            std::array<Vec2, ELLIPSE_POINTS> pts;
            for (int i = 0; i < ELLIPSE_POINTS; ++i) {
                const double a = 2.0 * std::numbers::pi * i / ELLIPSE_POINTS;
                pts[size_t(i)] = {float(std::cos(a)) * half_w, float(std::sin(a)) * half_h};
            }
            if (fill > 0.0f) add_convex(pts, color.with_alpha(fill));
            add_polyline(pts, ELLIPSE_WIDTH, color, true);
            break;
        }
        case Mode::Diamond: {
            const std::array<Vec2, 4> pts{Vec2{0, -half_h}, Vec2{half_w, 0}, Vec2{0, half_h}, Vec2{-half_w, 0}};
            add_convex(pts, color.with_alpha(DIAMOND_FILL));
            add_polyline(pts, DIAMOND_WIDTH, color, true);
            break;
        }
        case Mode::Bar:
            // The backing sticks out one pixel on each side; the colour over it shrinks towards
            // the left end.
            add_rect({-half_w - 1.0f, -1.0f, 2.0f * half_w + 2.0f, half_h + 2.0f}, Color{0, 0, 0, BAR_BACKING});
            if (_frac > 0.0f) add_rect({-half_w, 0.0f, 2.0f * half_w * _frac, half_h}, color);
            break;
    }
}

}  // namespace quill
