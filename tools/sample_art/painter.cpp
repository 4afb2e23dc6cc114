/*
 * Turns shapes into hard-edged pixels on a shared image. The fill functions clip their box to the
 * image, test pixel centres (x + 0.5, y + 0.5) against the shape and ask the shader for the colour
 * of each pixel inside. Later shapes overwrite earlier ones, so callers draw from back to front,
 * while the shadow functions leave drawn pixels alone. Outline or edge work on the finished
 * picture, and crop comes last because it measures what has been drawn.
 */
#include "sample_art/painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/slp.h"

namespace quill {

void Painter::shadow(int x, int y) {
    if (_image.contains(x, y) && _image.pixel(x, y).a == 0) _image.set_pixel(x, y, Slp::SHADOW_RGBA);
}

// The right and bottom ends are exclusive, so a width or height of zero or less draws nothing.
void Painter::fill_rect(int x, int y, int w, int h, const Shader& shader) {
    for (int yy = std::max(0, y); yy < std::min(_image.height(), y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(_image.width(), x + w); ++xx) put(xx, yy, shader(xx, yy));
}

void Painter::fill_polygon(std::span<const Vec2d> points, const Shader& shader) {
    if (points.size() < 3) return;
    double top = points[0].y, bottom = points[0].y;
    for (const Vec2d& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    const int y0 = std::max(0, static_cast<int>(std::floor(top))),
              y1 = std::min(_image.height() - 1, static_cast<int>(std::ceil(bottom)));
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
        const double cy = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec2d a = points[i], b = points[(i + 1) % points.size()];
            // One end of an edge counts and the other does not, so a corner lying exactly on the
            // scanline is not counted twice and crossings come in pairs. Horizontal edges fail
            // both tests, which keeps the division below from being by zero.
            if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy))
                xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Takes pixels whose centre is at or right of the left crossing and strictly left of
            // the right one. Crossings at 2.3 and 5.5 fill pixels 2 to 4; pixel 5, with its centre
            // on 5.5, is left to a neighbour sharing that edge.
            const int xa = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5)));
            const int xb = std::min(_image.width() - 1, static_cast<int>(std::ceil(xs[i + 1] - 0.5)) - 1);
            for (int x = xa; x <= xb; ++x) put(x, y, shader(x, y));
        }
    }
}

void Painter::fill_ellipse(Vec2d c, double rx, double ry, const Shader& shader) {
    // Also guards the divisions by the radii below.
    if (rx <= 0.0 || ry <= 0.0) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(c.x - rx))),
              x1 = std::min(_image.width() - 1, static_cast<int>(std::ceil(c.x + rx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(c.y - ry))),
              y1 = std::min(_image.height() - 1, static_cast<int>(std::ceil(c.y + ry)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - c.x) / rx, dy = (y + 0.5 - c.y) / ry;
            if (dx * dx + dy * dy <= 1.0) put(x, y, shader(x, y));
        }
}

void Painter::fill_capsule(Vec2d a, Vec2d b, double ra, double rb, const Shader& shader) {
    const double r = std::max(ra, rb);
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r)));
    const int x1 = std::min(_image.width() - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r)));
    const int y1 = std::min(_image.height() - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r)));
    const Vec2d ab = b - a;
    const double len2 = ab.x * ab.x + ab.y * ab.y;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vec2d p{x + 0.5, y + 0.5};
            // Projects the pixel onto the axis: 0 is at a, 1 at b. Clamping makes pixels past an
            // end measure from that end, which rounds it. When a and b coincide `t` stays 0, so
            // the result is a disc of radius ra.
            double t = len2 > 0.0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double dx = p.x - (a.x + ab.x * t), dy = p.y - (a.y + ab.y * t);
            // The radius changes linearly along the axis: from 4.0 to 2.6 it is 3.3 halfway.
            const double rr = ra + (rb - ra) * t;
            if (dx * dx + dy * dy <= rr * rr) put(x, y, shader(x, y));
        }
}

void Painter::line(Vec2d a, Vec2d b, const Shader& shader) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    // Stepping along the longer axis moves at most one pixel at a time, so the line has no holes.
    // A line of zero length still draws one pixel.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    for (int i = 0; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        // Floor is needed instead of a plain cast, which would turn -0.5 into 0 and draw a point
        // lying outside the image onto its first column or row.
        const int x = static_cast<int>(std::floor(a.x + dx * t)), y = static_cast<int>(std::floor(a.y + dy * t));
        if (_image.contains(x, y)) put(x, y, shader(x, y));
    }
}

void Painter::shadow_ellipse(Vec2d c, double rx, double ry) {
    Image& img = _image;
    // Returns the existing pixel where something is drawn, so the fill writes it back unchanged. A
    // shadow may therefore be added after the object.
    fill_ellipse(c, rx, ry, [&img](int x, int y) {
        const Pixel p = img.pixel(x, y);
        return p.a == 0 ? Slp::SHADOW_RGBA : p;
    });
}

void Painter::shadow_polygon(std::span<const Vec2d> points) {
    Image& img = _image;
    fill_polygon(points, [&img](int x, int y) {
        const Pixel p = img.pixel(x, y);
        return p.a == 0 ? Slp::SHADOW_RGBA : p;
    });
}

namespace {

// Full alpha only, so shadow pixels do not count as solid. The callers below also ask about
// positions one step outside the image.
bool solid_at(const Image& img, int x, int y) {
    const Pixel p = img.pixel(x, y);
    return p.a == 255;
}

}  // namespace

void Painter::outline(Pixel rim) {
    // Tests must read the untouched copy. On the live image an opaque rim pixel would count as
    // solid for the next pixel, and the rim would spread across the picture.
    const Image before = _image;
    for (int y = 0; y < _image.height(); ++y)
        for (int x = 0; x < _image.width(); ++x) {
            if (solid_at(before, x, y)) continue;
            if (solid_at(before, x - 1, y) || solid_at(before, x + 1, y) || solid_at(before, x, y - 1) ||
                solid_at(before, x, y + 1))
                put(x, y, rim);
        }
}

// Recolours the outermost opaque pixels themselves, so unlike outline it does not make the sprite
// larger.
void Painter::edge(Pixel rim) {
    const Image before = _image;
    for (int y = 0; y < _image.height(); ++y)
        for (int x = 0; x < _image.width(); ++x) {
            if (!solid_at(before, x, y)) continue;
            if (!solid_at(before, x - 1, y) || !solid_at(before, x + 1, y) || !solid_at(before, x, y - 1) ||
                !solid_at(before, x, y + 1))
                put(x, y, rim);
        }
}

ArtFrame Painter::crop(int hotspot_x, int hotspot_y) const {
    int x0 = _image.width(), y0 = _image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < _image.height(); ++y)
        for (int x = 0; x < _image.width(); ++x)
            if (_image.pixel(x, y).a != 0)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // x1 is still -1 when no pixel was drawn. Otherwise the hotspot is made relative to the box:
    // with a box starting at (20, 30), hotspot (64, 124) becomes (44, 94). It may lie outside the
    // box.
    if (x1 < 0) return {Image(1, 1), 0, 0};
    return {_image.crop({x0, y0, x1 - x0 + 1, y1 - y0 + 1}), hotspot_x - x0, hotspot_y - y0};
}

Painter::Shader Painter::solid(Pixel p) {
    return [p](int, int) { return p; };
}

Painter::Shader Painter::solid(Ink ink) { return solid(SamplePalette::pixel(ink)); }

// `t` grows toward the lower right and is subtracted, so that side gets darker. Halves round away
// from zero: shade 4 with strength 2.5 runs from 7 on the lit side to 1 on the dark side.
Painter::Shader Painter::lit(Ink ink, Vec2d c, double radius, double strength) {
    return [=](int x, int y) {
        // Light from the upper left, a little more from above.
        const double t = ((x + 0.5 - c.x) * 0.55 + (y + 0.5 - c.y) * 0.83) / std::max(radius, 0.5);
        return SamplePalette::pixel(ink.ramp,
                                    ink.shade - static_cast<int>(std::lround(std::clamp(t, -1.0, 1.0) * strength)));
    };
}

Painter::Shader Painter::cylinder(Ink ink, Vec2d a, Vec2d b, double radius, double strength) {
    Vec2d n{-(b.y - a.y), b.x - a.x};
    const double len = std::sqrt(n.x * n.x + n.y * n.y);
    // When both ends coincide there is no axis, so a horizontal normal is used instead of dividing
    // by zero.
    n = len > 0.0 ? n * (1.0 / len) : Vec2d{1.0, 0.0};
    // The normal pointing away from the light is the dark side.
    if (n.x * 0.55 + n.y * 0.83 < 0.0) n = n * -1.0;
    return [=](int x, int y) {
        const double t = ((x + 0.5 - a.x) * n.x + (y + 0.5 - a.y) * n.y) / std::max(radius, 0.5);
        return SamplePalette::pixel(ink.ramp,
                                    ink.shade - static_cast<int>(std::lround(std::clamp(t, -1.0, 1.0) * strength)));
    };
}

uint32_t Painter::hash(int x, int y, uint64_t seed) {
    // The coordinates go through uint32_t first, so that a negative y does not extend its sign
    // into the half that holds x.
    uint64_t h = seed * 0x9E3779B97F4A7C15ULL ^
                 (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y));
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return static_cast<uint32_t>(h & 0xFFFF);
}

Painter::Shader Painter::speckled(Ink ink, uint64_t seed, int amount) {
    return [=](int x, int y) {
        // An amount of 1 gives remainders 0 to 2, and so shifts of -1 to 1. The remainder is
        // unsigned and is cast before the sum so that the shift can be negative.
        const int span = 2 * amount + 1;
        return SamplePalette::pixel(ink.ramp, ink.shade + static_cast<int>(hash(x, y, seed) % span) - amount);
    };
}

}  // namespace quill
