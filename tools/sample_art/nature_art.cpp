/*
 * Draws trees, stumps, mines, bushes, fish and a relic as small sprites, built from simple shapes
 * and a seeded random stream instead of stored pictures. NatureArt::draw turns an order into
 * frames and calls one drawing function per frame. That function paints a fresh Canvas from back
 * to front, then Canvas::done adds the rim and crops, making the canvas origin the sprite's
 * hotspot. The plants and mines seed their own Rng from the order's seed and the frame number, so
 * the same order gives the same pictures. Adding, removing or reordering a random draw changes
 * everything drawn after it in that frame.
 */
#include "sample_art/nature_art.h"

#include <algorithm>
#include <cmath>

#include "engine/rng.h"
#include "sample_art/figure_art.h"
#include "sample_art/painter.h"
#include "sample_art/sprite_scene.h"
#include "sample_art/trig.h"

namespace quill {

namespace {

double sind(double d) { return Trig::sin_deg(d); }
double cosd(double d) { return Trig::cos_deg(d); }

// Lit like a ball, with leaf-sized clumps of light and dark.
Painter::Shader leafy(Ink ink, Vec2d c, double r, uint64_t seed) {
    // The clumps shift the shade around this ball lighting. The base shader is captured by value,
    // so the returned shader can outlive this call.
    const Painter::Shader base = Painter::lit(ink, c, r, 2.0);
    return [=](int x, int y) {
        // Halving the coordinates gives the four pixels of a 2 by 2 block the same hash, which
        // makes clumps instead of single-pixel noise.
        const uint32_t h = Painter::hash(x / 2, y / 2, seed);
        Pixel p = base(x, y);
        // About one block in five goes two shades darker, and about one in seven of the others two
        // shades lighter. A hash divisible by both 5 and 7 takes the dark branch because it is
        // tested first. At the centre of a ball with shade 5 the light term is 0, giving 3 for
        // dark clumps, 5 for plain ones and 7 for light ones.
        if (h % 5 == 0)
            return SamplePalette::pixel(ink.ramp, ink.shade - 2 -
                                                      static_cast<int>(std::lround(
                                                          ((x + 0.5 - c.x) * 0.55 + (y + 0.5 - c.y) * 0.83) / r)));
        if (h % 7 == 0)
            return SamplePalette::pixel(ink.ramp,
                                        ink.shade + 2 -
                                            static_cast<int>(std::lround(
                                                ((x + 0.5 - c.x) * 0.55 + (y + 0.5 - c.y) * 0.83) / r * 2.0)));
        return p;
    };
}

// A drawing surface with its painter and the point where the object meets the ground. The painter
// keeps a reference to `image`, so `image` must be declared before it, and a copied Canvas would
// still paint on the original's image.
struct Canvas {
    Image image;
    Painter painter;
    Vec2d origin;
    explicit Canvas(int w, int h, Vec2d o) : image(w, h), painter(image), origin(o) {}
    ArtFrame done(bool rim = true) {
        // The rim must come before the crop, since it adds pixels outside the shape that the crop
        // box has to include.
        if (rim) painter.outline(SamplePalette::pixel(Ramp::Grey, 0));
        return painter.crop(static_cast<int>(origin.x), static_cast<int>(origin.y));
    }
};

// Paints a leaning trunk with a root and two branches, then hides the branch ends under
// overlapping leaf clumps. Heights are subtracted from the origin because y grows downward.
ArtFrame oak(uint32_t seed, int variant) {
    Rng rng(seed * 131u + variant * 7919u + 1);
    Canvas cv(128, 140, {64, 124});
    const double h = 44.0 + rng.randi_range(0, 16), w = 22.0 + rng.randi_range(0, 8);
    const double lean = rng.randf_range(-4.0, 4.0);
    cv.painter.shadow_ellipse({cv.origin.x + 8, cv.origin.y - 2}, w * 0.95, w * 0.4);
    const Vec2d foot = cv.origin, top{cv.origin.x + lean, cv.origin.y - h * 0.62};
    cv.painter.fill_capsule(foot, top, 4.0, 2.6, Painter::cylinder({Ramp::Wood, 4}, foot, top, 4.0, 1.4));
    cv.painter.fill_capsule({foot.x - 1, foot.y - 6}, {foot.x - 7, foot.y - 1}, 2.0, 1.2,
                            Painter::solid(Ink{Ramp::Wood, 3}));
    cv.painter.fill_capsule(top, {top.x + 8, top.y - 8}, 1.8, 1.2, Painter::solid(Ink{Ramp::Wood, 4}));
    cv.painter.fill_capsule(top, {top.x - 9, top.y - 6}, 1.8, 1.2, Painter::solid(Ink{Ramp::Wood, 4}));
    // The crown's centre sits above the trunk's top, at 0.78 of the height against 0.62, so the
    // trunk ends inside the leaves. With h = 50 that is 39 pixels up against 31.
    const Vec2d crown{cv.origin.x + lean, cv.origin.y - h * 0.78};
    const int blobs = 7 + rng.randi_range(0, 4);
    const Ink leaf{Ramp::Foliage, 5 + static_cast<int>(variant % 2)};
    // Back clumps first, darker; then the front ones.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < blobs; ++i) {
            // Clumps are spread evenly round the crown and then jittered. With 8 of them the step
            // is 45 degrees, give or take 20 for each, so the outline is uneven but has no large
            // gap.
            const double a = 360.0 * i / blobs + rng.randf_range(-20.0, 20.0);
            const double rr = w * (pass == 0 ? 0.55 : 0.35) * rng.randf_range(0.8, 1.1);
            const Vec2d c{crown.x + cosd(a) * rr, crown.y + sind(a) * rr * 0.75 + (pass == 0 ? -3.0 : 2.0)};
            const double r = w * (pass == 0 ? 0.42 : 0.36) * rng.randf_range(0.85, 1.15);
            // The clumps are shaded around the crown's centre and width, not their own, so
            // together they read as one lit ball. The pass offset of 31 is larger than the number
            // of clumps, which keeps the leaf patterns of the two passes apart.
            cv.painter.fill_ellipse(c, r, r * 0.9,
                                    leafy(pass == 0 ? leaf.darker() : leaf, crown, w, seed + i + pass * 31));
        }
    cv.painter.fill_ellipse({crown.x - 2, crown.y - 3}, w * 0.5, w * 0.42, leafy(leaf.lighter(), crown, w, seed + 99));
    return cv.done();
}

// Stacks tapering tiers of needles from the bottom up, so that each higher tier covers the tip of
// the one below.
ArtFrame pine(uint32_t seed, int variant) {
    Rng rng(seed * 173u + variant * 104729u + 3);
    Canvas cv(96, 150, {48, 136});
    const double h = 62.0 + rng.randi_range(0, 20), w = 15.0 + rng.randi_range(0, 5);
    cv.painter.shadow_ellipse({cv.origin.x + 6, cv.origin.y - 2}, w * 0.9, w * 0.35);
    cv.painter.fill_capsule(cv.origin, {cv.origin.x, cv.origin.y - 16}, 2.6, 2.0, Painter::solid(Ink{Ramp::Wood, 3}));
    const int tiers = 4 + static_cast<int>(rng.randi_range(0, 1));
    const Ink needle{Ramp::Foliage, 3 + static_cast<int>(variant % 2)};
    for (int i = 0; i < tiers; ++i) {
        const double t = static_cast<double>(i) / tiers;
        // Tiers are taller than the distance between them, which closes the gaps. With h = 70 and
        // 5 tiers, each base is 10 pixels above the last while a tier is 60 / 5 * 1.7 = 20.4 tall,
        // and the last tip ends 70.4 above the ground, close to h.
        const double base_y = cv.origin.y - 10.0 - t * (h - 20.0);
        const double half = w * (1.0 - t * 0.7);
        const double top_y = base_y - (h - 10.0) / tiers * 1.7;
        const Vec2d c{cv.origin.x, (base_y + top_y) * 0.5};
        // The two inner points hang 2.5 pixels below the corners, so the lower edge looks rounded
        // instead of cut straight.
        const Vec2d tri[] = {{cv.origin.x - half, base_y},
                             {cv.origin.x - half * 0.5, base_y + 2.5},
                             {cv.origin.x + half * 0.5, base_y + 2.5},
                             {cv.origin.x + half, base_y},
                             {cv.origin.x, top_y}};
        // Integer division makes the tiers lighter in pairs: 0 and 1 keep the base shade, 2 and 3
        // go up by one.
        cv.painter.fill_polygon(tri, leafy(needle.lighter(i / 2), c, half, seed + i));
    }
    return cv.done();
}

// Builds a curved, ringed trunk out of short capsules and then fans seven drooping fronds from its
// top.
ArtFrame palm(uint32_t seed, int variant) {
    Rng rng(seed * 191u + variant * 7u + 5);
    Canvas cv(112, 130, {56, 118});
    const double h = 50.0 + rng.randi_range(0, 14), bend = rng.randf_range(-12.0, 12.0);
    cv.painter.shadow_ellipse({cv.origin.x + 10, cv.origin.y - 2}, 16, 6);
    Vec2d prev = cv.origin;
    for (int i = 1; i <= 8; ++i) {
        const double t = i / 8.0;
        // The squared term keeps the trunk upright near the ground and bends it more toward the
        // top: halfway up it has moved only a quarter of `bend`.
        const Vec2d p{cv.origin.x + bend * t * t, cv.origin.y - h * t};
        // A segment starts slightly wider than the one below it ended (2.55 after 2.475 for the
        // second), which together with the alternating shades gives the trunk its rings. After the
        // loop `prev` is the top of the trunk, where the fronds begin.
        cv.painter.fill_capsule(prev, p, 2.8 - t, 2.6 - t, Painter::solid(Ink{Ramp::Wood, i % 2 ? 5 : 6}));
        prev = p;
    }
    const Ink frond{Ramp::Grass, 4};
    for (int k = 0; k < 7; ++k) {
        const double a = 360.0 * k / 7 + rng.randf_range(-15.0, 15.0);
        Vec2d q = prev;
        for (int s = 1; s <= 6; ++s) {
            const double t = s / 6.0;
            // The last two terms make the arc: a frond rises 1 pixel by a quarter of its length
            // and hangs 8 pixels lower at its tip. The sideways reach is 24 but only 9 in depth,
            // for the slanted view.
            const Vec2d n{prev.x + cosd(a) * 24.0 * t, prev.y + sind(a) * 9.0 * t - 8.0 * t + 16.0 * t * t};
            cv.painter.fill_capsule(q, n, 2.4 * (1.0 - t * 0.6), 2.0 * (1.0 - t * 0.6),
                                    Painter::solid(frond.lighter(sind(a) < 0 ? 1 : 0)));
            q = n;
        }
    }
    cv.painter.fill_ellipse({prev.x, prev.y + 1}, 3.0, 2.5, Painter::solid(Ink{Ramp::Wood, 3}));
    return cv.done();
}

ArtFrame stump(uint32_t seed, int variant) {
    Rng rng(seed * 11u + variant + 7);
    Canvas cv(48, 40, {24, 30});
    cv.painter.shadow_ellipse({cv.origin.x + 3, cv.origin.y}, 9, 4);
    // Only the axis direction and its x matter for this shading. The axis is vertical, so the y
    // values 0 and 100 drop out, and the right side becomes the dark one.
    cv.painter.fill_rect(static_cast<int>(cv.origin.x) - 5, static_cast<int>(cv.origin.y) - 7, 10, 7,
                         Painter::cylinder({Ramp::Wood, 4}, {cv.origin.x, 0}, {cv.origin.x, 100}, 5.0, 1.5));
    cv.painter.fill_ellipse({cv.origin.x, cv.origin.y}, 5.0, 2.0, Painter::solid(Ink{Ramp::Wood, 4}));
    cv.painter.fill_ellipse({cv.origin.x, cv.origin.y - 7}, 5.0, 2.2, Painter::solid(Ink{Ramp::Wood, 9}));
    cv.painter.fill_ellipse({cv.origin.x, cv.origin.y - 7}, 2.5, 1.0, Painter::solid(Ink{Ramp::Wood, 7}));
    if (rng.randi_range(0, 1))
        cv.painter.fill_capsule({cv.origin.x + 4, cv.origin.y}, {cv.origin.x + 9, cv.origin.y + 2}, 1.5, 1.0,
                                Painter::solid(Ink{Ramp::Wood, 3}));
    return cv.done();
}

// A heap of rocks, with nuggets of ore for a gold mine; `left` (0..1) shrinks it.
ArtFrame mine(uint32_t seed, int variant, bool gold, double left) {
    Rng rng(seed * 29u + variant * 31u + (gold ? 100 : 200));
    Canvas cv(110, 80, {55, 58});
    // Size and rock count shrink together. A full mine has s = 1 and 14 rocks; at left = 0.15 s is
    // about 0.53 and 6 rocks remain, so it never disappears.
    const double s = 0.45 + 0.55 * left;
    cv.painter.shadow_ellipse({cv.origin.x + 6, cv.origin.y}, 34 * s, 13 * s);
    const int rocks = 5 + static_cast<int>(9 * left);
    std::vector<std::pair<Vec2d, double>> heap;
    for (int i = 0; i < rocks; ++i) {
        const double a = rng.randf_range(0.0, 360.0), d = rng.randf_range(0.0, 1.0);
        // `d` is the distance from the middle. Rocks near the middle are raised by up to 12 * s,
        // which piles them into a heap instead of a flat ring.
        heap.push_back({{cv.origin.x + cosd(a) * d * 26.0 * s,
                         cv.origin.y - 6.0 * s + sind(a) * d * 10.0 * s - (1.0 - d) * 12.0 * s},
                        (7.0 + rng.randf_range(0.0, 5.0)) * s});
    }
    // Rocks higher on the picture lie further back, so they are painted first and nearer ones
    // cover them. The random draws below follow this sorted order.
    std::sort(heap.begin(), heap.end(), [](const auto& a, const auto& b) { return a.first.y < b.first.y; });
    for (const auto& [c, r] : heap) {
        const Ink rock = gold ? Ink{Ramp::Stone, 4} : Ink{Ramp::Stone, 8};
        std::vector<Vec2d> poly;
        const int sides = 6;
        // A hexagon looks the same after a turn of 60 degrees, so a wider range would add nothing.
        const double turn = rng.randf_range(0.0, 60.0);
        for (int k = 0; k < sides; ++k) {
            const double a = turn + 360.0 * k / sides;
            const double rr = r * rng.randf_range(0.8, 1.1);
            poly.push_back({c.x + cosd(a) * rr, c.y + sind(a) * rr * 0.7});
        }
        cv.painter.fill_polygon(poly, Painter::lit(rock, c, r, 2.5));
        if (gold) {
            const int nuggets = 1 + static_cast<int>(rng.randi_range(0, 2));
            for (int k = 0; k < nuggets; ++k) {
                // Braced initialisers are evaluated from left to right, so x takes its random
                // number before y. As arguments in parentheses the order would be unspecified and
                // the pictures could differ between compilers.
                const Vec2d g{c.x + rng.randf_range(-r * 0.5, r * 0.5), c.y + rng.randf_range(-r * 0.4, r * 0.2)};
                cv.painter.fill_ellipse(g, 2.2 * s + 0.8, 1.6 * s + 0.6, Painter::lit({Ramp::Gold, 9}, g, 2.0, 2.0));
            }
        } else {
            cv.painter.line({c.x - r * 0.4, c.y - r * 0.1}, {c.x + r * 0.3, c.y - r * 0.3},
                            Painter::solid(Ink{Ramp::Stone, 5}));
        }
    }
    return cv.done();
}

// Only the number of berries depends on `left`; the bush keeps its size. The leaf clumps share one
// light centre, as on the oak.
ArtFrame berries(uint32_t seed, int variant, double left) {
    Rng rng(seed * 37u + variant * 3u + 9);
    Canvas cv(72, 56, {36, 44});
    cv.painter.shadow_ellipse({cv.origin.x + 4, cv.origin.y}, 18, 7);
    const Ink leaf{Ramp::Foliage, 5};
    for (int i = 0; i < 6; ++i) {
        const double a = 60.0 * i + rng.randf_range(-15.0, 15.0);
        const Vec2d c{cv.origin.x + cosd(a) * 8.0, cv.origin.y - 9.0 + sind(a) * 4.0};
        cv.painter.fill_ellipse(c, 8.0, 6.5,
                                leafy(leaf.darker(i % 2), {cv.origin.x, cv.origin.y - 10}, 14.0, seed + i));
    }
    cv.painter.fill_ellipse({cv.origin.x - 1, cv.origin.y - 12}, 9.0, 7.0,
                            leafy(leaf, {cv.origin.x, cv.origin.y - 10}, 14.0, seed + 17));
    // Rounds to the nearest berry: 14 when full, and 2 at left = 0.15, since 14 * 0.15 is 2.1.
    const int count = static_cast<int>(std::lround(14 * left));
    for (int i = 0; i < count; ++i) {
        const Vec2d b{cv.origin.x + rng.randf_range(-13.0, 13.0), cv.origin.y - 10.0 + rng.randf_range(-8.0, 5.0)};
        cv.painter.fill_ellipse(b, 1.6, 1.6, Painter::lit({Ramp::Berry, 7}, b, 1.6, 2.0));
    }
    return cv.done();
}

// Draws the body as a chain of capsules from head to tail, with `t` as the position in one
// swimming cycle. It has no shadow and no rim, unlike the other sprites here.
ArtFrame fish(int variant, double heading, double t) {
    Canvas cv(64, 40, {32, 24});
    const double len = 9.0 + 2.0 * (variant % 3);
    // Heading 0 points down the picture. Depth is halved for the slanted view, and the loop below
    // doubles `fy` before turning it and halves the result again, so the bend is computed on the
    // flat ground.
    const double fx = -sind(heading), fy = cosd(heading) * 0.5;
    const double swish = 25.0 * Trig::sin(t * 2.0 * Trig::PI);
    const Ink body{variant % 2 ? Ramp::Slate : Ramp::Water, 3};
    Vec2d prev{cv.origin.x + fx * len, cv.origin.y + fy * len};
    for (int i = 1; i <= 6; ++i) {
        const double s = i / 6.0;
        // The bend grows with the square of the distance from the head, so the head holds still
        // while the tail swings up to 25 degrees.
        const double a = swish * s * s;
        const double dx = fx * cosd(a) - fy * 2.0 * sind(a), dy = (fy * 2.0 * cosd(a) + fx * sind(a)) * 0.5;
        const Vec2d p{cv.origin.x + fx * len - dx * 2.0 * len * s, cv.origin.y + fy * len - dy * 2.0 * len * s};
        // The body is thickest a little ahead of its middle and thin at the tail. The cap at 0.95
        // keeps the sine positive: at the tail s + 0.1 is 1.1, which would give a negative value.
        const double r = 3.0 * Trig::sin(Trig::PI * std::min(0.95, s + 0.1)) + 0.6;
        cv.painter.fill_capsule(prev, p, r, r, Painter::solid(body));
        prev = p;
    }
    // Ripples above it.
    cv.painter.line({cv.origin.x - 8, cv.origin.y - 6 + 2 * Trig::sin(t * 6.28)}, {cv.origin.x - 3, cv.origin.y - 7},
                    Painter::solid(Ink{Ramp::Shallow, 10}));
    cv.painter.line({cv.origin.x + 4, cv.origin.y + 5}, {cv.origin.x + 9, cv.origin.y + 4 - Trig::sin(t * 6.28)},
                    Painter::solid(Ink{Ramp::Shallow, 10}));
    return cv.done(false);
}

ArtFrame relic(double t) {
    Canvas cv(48, 48, {24, 36});
    cv.painter.shadow_ellipse({cv.origin.x + 3, cv.origin.y}, 11, 4);
    const Vec2d o = cv.origin;
    // The three faces share the corner 10 pixels above the origin, so they meet without gaps.
    // Their shades, 8 on the left, 5 on the right and 10 on the lid, agree with light from the
    // upper left.
    const Vec2d left[] = {{o.x - 10, o.y - 5}, {o.x, o.y}, {o.x, o.y - 10}, {o.x - 10, o.y - 15}};
    const Vec2d right[] = {{o.x, o.y}, {o.x + 9, o.y - 5}, {o.x + 9, o.y - 15}, {o.x, o.y - 10}};
    const Vec2d lid[] = {
        {o.x - 10, o.y - 15}, {o.x, o.y - 10}, {o.x + 9, o.y - 15}, {o.x + 4, o.y - 21}, {o.x - 5, o.y - 21}};
    cv.painter.fill_polygon(left, Painter::solid(Ink{Ramp::Gold, 8}));
    cv.painter.fill_polygon(right, Painter::solid(Ink{Ramp::Gold, 5}));
    cv.painter.fill_polygon(lid, Painter::solid(Ink{Ramp::Gold, 10}));
    cv.painter.fill_rect(static_cast<int>(o.x) - 6, static_cast<int>(o.y) - 9, 3, 3, Painter::solid(Ink{Ramp::Red, 4}));
    cv.painter.line({o.x - 1, o.y - 26}, {o.x - 1, o.y - 21}, Painter::solid(Ink{Ramp::Gold, 9}));
    cv.painter.line({o.x - 3, o.y - 24}, {o.x + 1, o.y - 24}, Painter::solid(Ink{Ramp::Gold, 9}));
    // A glint that runs across the lid.
    const double g = t * 30.0 - 8.0;
    for (int k = -2; k <= 2; ++k)
        cv.painter.put(static_cast<int>(o.x + g + k), static_cast<int>(o.y - 16 - k),
                       SamplePalette::pixel(Ramp::Plaster, 11));
    return cv.done();
}

}  // namespace

// Relies on the declaration order of ArtKind: whatever lies between Oak and Relic is accepted. A
// new kind placed there would get one frame by default and be drawn as a berry bush, because of
// the default branches below.
bool NatureArt::handles(ArtKind kind) { return kind >= ArtKind::Oak && kind <= ArtKind::Relic; }

int NatureArt::default_frames(const ArtSpec& order) {
    switch (order.kind) {
        case ArtKind::Oak: return 14;
        case ArtKind::Pine: return 8;
        case ArtKind::Palm: return 6;
        case ArtKind::Stump: return 4;
        case ArtKind::GoldMine:
        case ArtKind::StoneMine: return 7;
        case ArtKind::BerryBush: return 5;
        case ArtKind::Fish: return 10;
        case ArtKind::Relic: return order.action == ArtAction::Idle ? 10 : 10;
        default: return 1;
    }
}

// Fish and relics give facings times frames pictures, one facing after another, so frame k of
// facing f is at f * frames + k. The other kinds ignore facings and `order.variant`, and use the
// frame number as the variant.
std::vector<ArtFrame> NatureArt::draw(const ArtSpec& order) {
    const int frames = order.frames > 0 ? order.frames : default_frames(order);
    std::vector<ArtFrame> out;
    if (order.kind == ArtKind::Fish || order.kind == ArtKind::Relic) {
        const int facings = std::max(1, order.facings);
        for (int f = 0; f < facings; ++f)
            for (int k = 0; k < frames; ++k) {
                // `t` stops short of 1, because t = 1 would repeat the first frame and make the
                // loop stutter.
                const double t = static_cast<double>(k) / frames;
                out.push_back(order.kind == ArtKind::Fish ? fish(order.variant, FigureArt::heading(f, facings), t)
                                                          : relic(t));
            }
        return out;
    }
    for (int i = 0; i < frames; ++i) {
        // Runs evenly from full down to 0.15: with 5 frames it is 1, 0.7875, 0.575, 0.3625 and
        // 0.15. A single frame is drawn full, which also avoids dividing by zero.
        const double left = frames > 1 ? 1.0 - 0.85 * i / (frames - 1) : 1.0;
        switch (order.kind) {
            case ArtKind::Oak: out.push_back(oak(order.seed, i)); break;
            case ArtKind::Pine: out.push_back(pine(order.seed, i)); break;
            case ArtKind::Palm: out.push_back(palm(order.seed, i)); break;
            case ArtKind::Stump: out.push_back(stump(order.seed, i)); break;
            case ArtKind::GoldMine: out.push_back(mine(order.seed, i, true, left)); break;
            case ArtKind::StoneMine: out.push_back(mine(order.seed, i, false, left)); break;
            default: out.push_back(berries(order.seed, i, left)); break;
        }
    }
    return out;
}

}  // namespace quill
