/*
 * Draws the frames of flames, missiles, hit bursts, order markers and pointers from shapes
 * computed anew for each frame. draw settles the frame count, then calls one drawing function per
 * frame; each paints on its own small canvas and crops it around a fixed point, so the frames of
 * one animation line up. No state is kept between frames: movement comes only from the frame
 * index, and the flames reseed their generator to get the same random numbers again.
 */
#include "sample_art/effect_art.h"

#include <algorithm>
#include <cmath>

#include "engine/rng.h"
#include "sample_art/painter.h"
#include "sample_art/trig.h"

namespace quill {

namespace {

double sind(double d) { return Trig::sin_deg(d); }
double cosd(double d) { return Trig::cos_deg(d); }

ArtFrame fire(int size, int frame, int frames) {
    const double s = 0.6 + 0.45 * size;
    Image img(96, 96);
    Painter p(img);
    const Vec2d o{48, 80};
    const double t = static_cast<double>(frame) / frames;
    const int tongues = 3 + 2 * size;
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i < tongues; ++i) {
            // Seeded by tongue and size but not by frame or layer, so a tongue keeps its place,
            // height and phase through the animation and its three layers stack on one another.
            // The order of the draws below matters: swapping two changes every flame.
            Rng rng(static_cast<uint64_t>(i * 97 + size * 13 + 5));
            const double x = rng.randf_range(-1.0, 1.0) * 9.0 * s;
            const double phase = rng.randf();
            // Makes two whole sine cycles as t goes from 0 to 1, so the last frame leads back into
            // the first; the factor swings between 0.4 and 1.1. The sway below also completes two
            // cycles.
            const double flick = 0.75 + 0.35 * Trig::sin((t + phase) * 2.0 * Trig::PI * 2.0);
            const double h = (10.0 + rng.randf_range(0.0, 10.0)) * s * flick * (1.0 - 0.25 * layer);
            const double w = (3.5 + rng.randf_range(0.0, 2.0)) * s * (1.0 - 0.25 * layer);
            const double sway = 2.5 * s * Trig::sin((t * 2.0 + phase) * 2.0 * Trig::PI);
            const Vec2d base{o.x + x, o.y - 2.0 * layer};
            const Vec2d tongue[] = {{base.x - w, base.y},
                                    {base.x - w * 0.6, base.y - h * 0.5},
                                    {base.x + sway, base.y - h},
                                    {base.x + w * 0.6, base.y - h * 0.5},
                                    {base.x + w, base.y}};
            // The largest layer goes down first: shades 4, 7 and 10 are drawn at 1, 0.75 and 0.5
            // times the size. In reverse order the outer layer would cover the inner ones.
            p.fill_polygon(tongue, Painter::solid(Ink{Ramp::Fire, 4 + 3 * layer}));
        }
    }
    if (size >= 1) {
        for (int i = 0; i < size + 1; ++i) {
            // Puffs follow one path, 0.37 of it apart, and wrap at the top: at t = 0.5 the third
            // is at fmod(0.5 + 0.74, 1) = 0.24. Each one widens as it climbs.
            const double rise = std::fmod(t + i * 0.37, 1.0);
            const Vec2d c{o.x + 4.0 * Trig::sin((rise + i) * 3.0), o.y - 14.0 * s - rise * 18.0 * s};
            p.fill_ellipse(c, (3.0 + 4.0 * rise) * s, (2.5 + 3.0 * rise) * s,
                           Painter::solid(Ink{Ramp::Grey, 3 + static_cast<int>(rise * 2)}));
        }
    }
    return p.crop(static_cast<int>(o.x), static_cast<int>(o.y));
}

ArtFrame boulder(int frame) {
    Image img(24, 24);
    Painter p(img);
    const Vec2d c{12, 12};
    std::vector<Vec2d> poly;
    for (int k = 0; k < 7; ++k) {
        const double a = frame * 25.0 + 360.0 * k / 7;
        const double r = 5.0 + (k % 3) * 0.8;
        poly.push_back({c.x + cosd(a) * r, c.y + sind(a) * r});
    }
    p.fill_polygon(poly, Painter::lit({Ramp::Stone, 6}, c, 6.0, 2.5));
    p.outline(SamplePalette::pixel(Ramp::Grey, 0));
    return p.crop(12, 12);
}

// Frame i of `frames` points from straight down (0) through left to up.
ArtFrame bolt(int frame, int frames) {
    Image img(40, 40);
    Painter p(img);
    // Dividing by frames - 1 includes both end angles, 20 degrees apart for ten frames; the max
    // keeps a single frame from dividing by zero.
    const double a = 180.0 * frame / std::max(1, frames - 1);
    const Vec2d d{-sind(a), cosd(a)};
    const Vec2d c{20, 20};
    const Vec2d tail = c - d * 8.0, tip = c + d * 8.0;
    p.fill_capsule(tail, tip, 0.6, 0.6, Painter::solid(Ink{Ramp::Wood, 6}));
    const Vec2d n{-d.y, d.x};
    const Vec2d head[] = {tip + d * 2.5, tip + n * 1.6, tip - n * 1.6};
    p.fill_polygon(head, Painter::solid(Ink{Ramp::Slate, 4}));
    p.line(tail, tail - d * 2.0 + n * 1.8, Painter::solid(Ink{Ramp::Plaster, 10}));
    p.line(tail, tail - d * 2.0 - n * 1.8, Painter::solid(Ink{Ramp::Plaster, 10}));
    return p.crop(20, 20);
}

ArtFrame ball() {
    Image img(16, 16);
    Painter p(img);
    p.fill_ellipse({8, 8}, 3.2, 3.2, Painter::lit({Ramp::Slate, 3}, {8, 8}, 3.2, 2.0));
    return p.crop(8, 8);
}

ArtFrame burst(int frame, int frames) {
    Image img(64, 64);
    Painter p(img);
    const Vec2d c{32, 40};
    // Counts from 1, so the last frame reaches t = 1. With six frames the first two (1/6 and 2/6)
    // use the fire ramp and the rest the dirt ramp, falling from shade 6 to 4.
    const double t = (frame + 1.0) / frames;
    for (int i = 0; i < 9; ++i) {
        const double a = 40.0 * i + 13.0;
        const double r = 4.0 + 14.0 * t;
        const Vec2d q{c.x + cosd(a) * r, c.y + sind(a) * r * 0.5 - 6.0 * t};
        p.fill_ellipse(q, 4.0 * (1.0 - t) + 1.5, 3.0 * (1.0 - t) + 1.2,
                       Painter::solid(
                           Ink{t < 0.4 ? Ramp::Fire : Ramp::Dirt, t < 0.4 ? 9 : 7 - static_cast<int>(t * 3)}));
    }
    if (t < 0.5) p.fill_ellipse(c, 6.0 * (1.0 - t), 4.0 * (1.0 - t), Painter::solid(Ink{Ramp::Fire, 11}));
    return p.crop(32, 40);
}

// A ring with four pointers closing in; red, so the swapped palette shows it green.
ArtFrame marker(int frame, int frames) {
    Image img(56, 40);
    Painter p(img);
    const Vec2d c{28, 20};
    // Stops short of 1: over eight frames the radius shrinks from 16 to 9.875, and the loop then
    // starts again at 16.
    const double t = static_cast<double>(frame) / std::max(1, frames);
    const double r = 16.0 - 7.0 * t;
    const Ink red{Ramp::Red, 5};
    for (int a = 0; a < 360; a += 6) {
        const Vec2d q{c.x + cosd(a) * r, c.y + sind(a) * r * 0.5};
        p.fill_ellipse(q, 1.0, 1.0, Painter::solid(red));
    }
    for (int k = 0; k < 4; ++k) {
        const double a = 90.0 * k + 45.0;
        const Vec2d out{c.x + cosd(a) * (r + 7.0), c.y + sind(a) * (r + 7.0) * 0.5};
        const Vec2d in{c.x + cosd(a) * (r + 1.0), c.y + sind(a) * (r + 1.0) * 0.5};
        p.fill_capsule(out, in, 1.3, 0.6, Painter::solid(red.lighter(2)));
    }
    return p.crop(28, 20);
}

// Pointers: the plain arrow first, then variations; every one has its tip at the hotspot.
ArtFrame cursor(int frame) {
    Image img(32, 32);
    Painter p(img);
    // Frame 17 is the one the game shows as its pointer: keep it the plain white arrow.
    const bool plain = frame == 17 || frame % 3 == 0;
    const Ink fill = plain ? Ink{Ramp::Plaster, 11} : frame % 3 == 1 ? Ink{Ramp::Gold, 9} : Ink{Ramp::Red, 6};
    // The scale steps through 1.0, 1.08, 1.16 and 1.24 and grows away from the tip at (2, 2), so
    // the tip stays on the crop point at any size.
    const double scale = frame == 17 ? 1.0 : 1.0 + 0.08 * (frame % 4);
    const Vec2d arrow[] = {{2, 2},
                           {2 + 0 * scale, 2 + 17 * scale},
                           {2 + 5 * scale, 2 + 13 * scale},
                           {2 + 8 * scale, 2 + 20 * scale},
                           {2 + 11 * scale, 2 + 19 * scale},
                           {2 + 8 * scale, 2 + 12 * scale},
                           {2 + 14 * scale, 2 + 12 * scale}};
    p.fill_polygon(arrow, Painter::solid(fill));
    p.outline(SamplePalette::pixel(Ramp::Grey, 0));
    return p.crop(2, 2);
}

}  // namespace

// Compares enumerator values, so the effect kinds must stay in one unbroken run from FireSmall to
// Cursor in ArtKind.
bool EffectArt::handles(ArtKind kind) { return kind >= ArtKind::FireSmall && kind <= ArtKind::Cursor; }

int EffectArt::default_frames(ArtKind kind) {
    switch (kind) {
        case ArtKind::FireSmall:
        case ArtKind::FireMedium:
        case ArtKind::FireLarge: return 10;
        case ArtKind::Boulder: return 4;
        case ArtKind::Bolt: return 10;
        case ArtKind::Ball: return 1;
        case ArtKind::Burst: return 6;
        case ArtKind::Marker: return 8;
        case ArtKind::Cursor: return 20;
        default: return 1;
    }
}

// Zero or negative frames selects the default count. A kind that handles rejects would be drawn as
// a cursor, so test handles first.
std::vector<ArtFrame> EffectArt::draw(const ArtSpec& order) {
    const int frames = order.frames > 0 ? order.frames : default_frames(order.kind);
    std::vector<ArtFrame> out;
    for (int i = 0; i < frames; ++i) {
        switch (order.kind) {
            case ArtKind::FireSmall: out.push_back(fire(0, i, frames)); break;
            case ArtKind::FireMedium: out.push_back(fire(1, i, frames)); break;
            case ArtKind::FireLarge: out.push_back(fire(2, i, frames)); break;
            case ArtKind::Boulder: out.push_back(boulder(i)); break;
            case ArtKind::Bolt: out.push_back(bolt(i, frames)); break;
            case ArtKind::Ball: out.push_back(ball()); break;
            case ArtKind::Burst: out.push_back(burst(i, frames)); break;
            case ArtKind::Marker: out.push_back(marker(i, frames)); break;
            default: out.push_back(cursor(i)); break;
        }
    }
    return out;
}

}  // namespace quill
