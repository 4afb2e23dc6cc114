/*
 * Both sine and cosine come from one shared reduction and series, and the wave is built on that
 * cosine, while the easing blend rests on a clamped cubic step.
 */
#include "sample_art/trig.h"

#include <cmath>

namespace quill {

namespace {

// Reduced to a quarter turn around the nearest multiple of pi/2, then Taylor
// series; the terms past x^19 are below the last bit.
void sincos(double radians, double& s, double& c) {
    // Nearest quarter turn: 2.0 radians gives k = 1 and x = 0.429, so the sine is cos(x) = 0.909.
    const double k = std::floor(radians * (2.0 / Trig::PI) + 0.5);
    const double x = radians - k * (Trig::PI / 2.0);
    const double x2 = x * x;
    double ps = 1.0, pc = 1.0;
    // Nested evaluation, innermost term first; n = 18 supplies x^19 for the sine and x^18 for the
    // cosine.
    for (int n = 18; n >= 2; n -= 2) {
        ps = 1.0 - ps * x2 / (static_cast<double>(n) * (n + 1));
        pc = 1.0 - pc * x2 / (static_cast<double>(n) * (n - 1));
    }
    const double sx = x * ps, cx = pc;
    // Floor keeps the quadrant in 0..3 for negative angles: k = -2 gives 2, where % would give -2.
    switch (static_cast<int>(k - 4.0 * std::floor(k / 4.0))) {
        case 0: s = sx, c = cx; break;
        case 1: s = cx, c = -sx; break;
        case 2: s = -sx, c = -cx; break;
        default: s = -cx, c = sx; break;
    }
}

}  // namespace

double Trig::sin(double radians) {
    double s, c;
    sincos(radians, s, c);
    return s;
}

double Trig::cos(double radians) {
    double s, c;
    sincos(radians, s, c);
    return c;
}

double Trig::length(Vec3d v) { return std::sqrt(v.dot(v)); }

Vec3d Trig::normalized(Vec3d v) {
    const double l = length(v);
    // A zero vector skips the division and yields Vec3d{}.
    return l > 0.0 ? v * (1.0 / l) : Vec3d{};
}

double Trig::smooth(double t) {
    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    return t * t * (3.0 - 2.0 * t);
}

double Trig::wave(double phase) { return 0.5 - 0.5 * cos(phase * 2.0 * PI); }

double Trig::there_and_back(double t, double a, double b, double c) {
    // Clamping in smooth holds a before t = 0 and c after t = 1.
    return t < 0.5 ? a + (b - a) * smooth(t * 2.0) : b + (c - b) * smooth(t * 2.0 - 1.0);
}

}  // namespace quill
