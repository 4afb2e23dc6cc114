/*
 * Paints ground and farm tiles by evaluating a colour function at the texture position of each
 * pixel inside a diamond, then drawing scattered marks on top. tiles() builds one mark list per
 * terrain and hands it to tile() with ground() as the colour function; farm() uses farm_ground()
 * and no marks. Positions are kept as whole 96ths of a cell until a colour is computed, so two
 * tiles that share an edge point ask for the same colour there. The noise fields are built once,
 * on first use, and shared by the terrains.
 */
#include "sample_art/terrain_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/noise.h"
#include "engine/rng.h"
#include "sample_art/painter.h"
#include "sample_art/sample_palette.h"
#include "sample_art/trig.h"

namespace quill {

namespace {

constexpr int PERIOD = 10;  // cells before the texture repeats
constexpr int RES = 32;     // noise texels per cell
constexpr int SIDE = PERIOD * RES;

// Two shared noise fields over the 10-cell period: broad patches and
// finer mottling.
struct Fields {
    // sample() reads these row by row as SIDE by SIDE values, 320 * 320 = 102400 in each. ripple
    // is used for terrain 2 alone.
    std::vector<float> broad, fine, ripple;
};

const Fields& fields() {
    // A function-local static: the first call pays for the noise, and later calls return the same
    // fields.
    static const Fields f = [] {
        Fields out;
        Noise broad(0x7e22a1);
        broad.set_frequency(1.0f / (2.5f * RES));
        broad.set_octaves(4);
        out.broad = broad.tileable(SIDE, SIDE);
        Noise::normalize(out.broad);
        Noise fine(0x51f00d);
        fine.set_frequency(2.0f / RES);
        fine.set_octaves(3);
        out.fine = fine.tileable(SIDE, SIDE);
        Noise::normalize(out.fine);
        Noise ripple(0x3a7e);
        ripple.set_frequency(1.0f / RES);
        ripple.set_octaves(2);
        out.ripple = ripple.tileable(SIDE, SIDE);
        Noise::normalize(out.ripple);
        return out;
    }();
    return f;
}

// Uses floor rather than fmod so that negative values wrap upward: wrap(-0.5, 10) is 9.5. A tiny
// negative v can round to period itself, so callers that index with the result need their own
// modulo, as sample() has.
double wrap(double v, double period) { return v - period * std::floor(v / period); }

// Bilinear sample of a field at cell coordinates (u, v), wrapping.
double sample(const std::vector<float>& field, double u, double v) {
    const double x = wrap(u * RES, SIDE), y = wrap(v * RES, SIDE);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    auto at = [&](int xx, int yy) {
        // The modulo joins the last texel to the first: at x0 = 319 the right-hand neighbour 320
        // reads column 0, so blending carries on across the repeat.
        return static_cast<double>(field[static_cast<std::size_t>((yy % SIDE) * SIDE + (xx % SIDE))]);
    };
    const double a = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const double b = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return a * (1 - fy) + b * fy;
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Blends between neighbouring palette shades: 4.6 gives 40% of shade 4 and 60% of shade 5. Shades
// out of range are clamped, so callers can add noise without checking the ramp's length.
Rgb colour(Ramp ramp, double shade) {
    const int n = SamplePalette::shades(ramp);
    shade = std::clamp(shade, 0.0, n - 1.0);
    const int s0 = static_cast<int>(std::floor(shade));
    // At the top shade there is no next one, so the blend uses the same shade twice.
    const int s1 = std::min(n - 1, s0 + 1);
    const double f = shade - s0;
    const Pixel a = SamplePalette::pixel(ramp, s0), b = SamplePalette::pixel(ramp, s1);
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Pixel to_pixel(Rgb c) {
    // Rounds before clamping, so the narrowing to eight bits can't wrap around.
    auto q = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return {q(c.r), q(c.g), q(c.b), 255};
}

// Eases from 0 at e0 to 1 at e1, flat at both ends; smooth(0.4, 0.7, 0.55) has t = 0.5 and returns
// 0.5. e0 and e1 must differ, or the division has a zero divisor.
double smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Points of a tile in 96ths of a cell: every pixel centre of a diamond
// falls on this grid exactly, so neighbouring tiles agree to the bit.
constexpr int STEP = 96;

// The % operator keeps the sign of s, so a period is added and the remainder taken again: -5
// becomes 955 out of 960. tiles() passes negative cv values, so this case is common.
int wrap_steps(int s) { return ((s % (PERIOD * STEP)) + PERIOD * STEP) % (PERIOD * STEP); }

// Grain on the pixel grid, repeating with the texture.
double grain_at(int su, int sv, uint64_t seed) {
    // Halving the wrapped steps gives blocks of two by two steps the same grain. The result runs
    // from -0.5 to 0.49.
    return (Painter::hash(wrap_steps(su) / 2, wrap_steps(sv) / 2, seed) % 100) / 100.0 - 0.5;
}

// The ground's colour at (su, sv) 96ths of a cell into the repeating texture.
Rgb ground(int terrain, int su, int sv) {
    const Fields& f = fields();
    const double u = wrap_steps(su) / static_cast<double>(STEP), v = wrap_steps(sv) / static_cast<double>(STEP);
    // The fine field is read at a shifted place so that its detail doesn't line up with the broad
    // patches; sample() wraps any overrun.
    const double b = sample(f.broad, u, v), m = sample(f.fine, u + 3.7, v + 1.3);
    const double grain = grain_at(su, sv, static_cast<uint64_t>(terrain));
    // Some terrains vary the shade of a single ramp, while others use the broad noise to lay
    // patches of a second material. Terrain 12, for example, is all Grass up to b = 0.4, all
    // Foliage from b = 0.7, and a blend between.
    switch (terrain) {
        case 0: return colour(Ramp::Grass, 4.6 + (b - 0.5) * 2.2 + (m - 0.5) * 1.2 + grain * 0.8);
        case 12:
            return mix(colour(Ramp::Grass, 4.2 + (m - 0.5) * 1.4 + grain * 0.8), colour(Ramp::Foliage, 5.5 + grain),
                       smooth(0.4, 0.7, b));
        case 9:
            return mix(colour(Ramp::Olive, 6.0 + (m - 0.5) * 1.6 + grain * 0.8), colour(Ramp::Grass, 5.0 + grain),
                       smooth(0.55, 0.8, b));
        case 6: return colour(Ramp::Dirt, 5.2 + (b - 0.5) * 1.8 + (m - 0.5) * 1.4 + grain * 1.0);
        case 11:
            return mix(colour(Ramp::Dirt, 4.6 + (m - 0.5) * 1.4 + grain), colour(Ramp::Wood, 5.2 + grain),
                       smooth(0.35, 0.75, b));
        case 3:
            return mix(colour(Ramp::Dirt, 6.0 + (m - 0.5) * 1.4 + grain), colour(Ramp::Olive, 5.0 + grain),
                       smooth(0.5, 0.75, b));
        case 2: {
            // On a tile u + v changes with screen y alone, so the plain sine would give level
            // bands; the ripple noise shifts its phase and bends them.
            const double rip = 0.5 + 0.5 * Trig::sin((u + v) * 9.0 + sample(f.ripple, u, v) * 6.0);
            return colour(Ramp::Sand, 6.8 + (b - 0.5) * 1.4 + (rip - 0.5) * 0.8 + grain * 0.6);
        }
        case 4:
            // The factor 0.7 caps the sand at 70%, so the Shallow colour still shows through in
            // the middle of a patch.
            return mix(colour(Ramp::Shallow, 6.0 + (m - 0.5) * 1.6 + grain * 0.5), colour(Ramp::Sand, 5.5 + grain),
                       smooth(0.62, 0.85, b) * 0.7);
        // Terrains 1, 23 and 22 share the Water ramp and differ in base shade, 6.0, 4.9 and 3.8,
        // with smaller swings at the lower shades.
        case 1: return colour(Ramp::Water, 6.0 + (b - 0.5) * 1.4 + (m - 0.5) * 1.0 + grain * 0.3);
        case 22: return colour(Ramp::Water, 3.8 + (b - 0.5) * 1.0 + (m - 0.5) * 0.8 + grain * 0.3);
        case 23: return colour(Ramp::Water, 4.9 + (b - 0.5) * 1.2 + (m - 0.5) * 0.9 + grain * 0.3);
        case 10:
            return mix(colour(Ramp::Foliage, 3.2 + (m - 0.5) * 1.6 + grain), colour(Ramp::Dirt, 3.2 + grain),
                       smooth(0.4, 0.7, b));
        case 13:
            return mix(colour(Ramp::Sand, 5.4 + (m - 0.5) * 1.4 + grain * 0.7), colour(Ramp::Dirt, 6.0 + grain),
                       smooth(0.45, 0.75, b));
        // An id without a case gets plain grey ground instead of an error.
        default: return colour(Ramp::Grey, 5.0 + grain);
    }
}

enum class Mark : uint8_t { Tuft, Flower, Pebble, Leaf, Glint, Shell, Crack };

// u and v are cell coordinates within the repeating texture, from 0 to PERIOD. The bits of seed
// choose a mark's colour or shape, so it looks the same on every tile that draws it.
struct Feature {
    double u, v;
    Mark mark;
    int size;
    uint32_t seed;
};

// Small marks scattered over the repeating texture.
std::vector<Feature> features(int terrain) {
    // Seeded from the terrain alone, so repeated calls give the same list. One stream feeds all
    // the scatter calls: changing a count or the order of calls moves the marks that come after
    // it.
    Rng rng(0x91e1d5ULL + static_cast<uint64_t>(terrain) * 7919ULL);
    std::vector<Feature> out;
    auto scatter = [&](Mark mark, int count, int size) {
        for (int i = 0; i < count; ++i)
            out.push_back({rng.randf_range(0.0, PERIOD), rng.randf_range(0.0, PERIOD), mark,
                           size + static_cast<int>(rng.randi_range(0, 1)), rng.next_u32()});
    };
    switch (terrain) {
        case 0: scatter(Mark::Tuft, 260, 2), scatter(Mark::Flower, 30, 1); break;
        case 12: scatter(Mark::Tuft, 320, 3), scatter(Mark::Flower, 12, 1); break;
        case 9: scatter(Mark::Tuft, 180, 2), scatter(Mark::Pebble, 20, 1); break;
        case 6: scatter(Mark::Pebble, 140, 1), scatter(Mark::Crack, 40, 2); break;
        case 11: scatter(Mark::Pebble, 120, 1), scatter(Mark::Crack, 30, 2); break;
        case 3: scatter(Mark::Pebble, 90, 1), scatter(Mark::Tuft, 90, 2); break;
        case 2: scatter(Mark::Shell, 50, 1), scatter(Mark::Pebble, 30, 1); break;
        case 4: scatter(Mark::Glint, 70, 2); break;
        case 1: scatter(Mark::Glint, 130, 3); break;
        case 22: scatter(Mark::Glint, 60, 3); break;
        case 23: scatter(Mark::Glint, 100, 3); break;
        case 10: scatter(Mark::Leaf, 260, 1), scatter(Mark::Tuft, 80, 2); break;
        case 13: scatter(Mark::Tuft, 70, 2), scatter(Mark::Pebble, 40, 1); break;
        default: break;
    }
    return out;
}

// at is in tile pixels and may lie up to 8 pixels outside the image, so the painter is handed
// coordinates beyond its edges.
void mark(Painter& p, int terrain, const Feature& f, Vec2d at) {
    const uint32_t h = f.seed;
    switch (f.mark) {
        case Mark::Tuft: {
            const Ramp r = terrain == 9 || terrain == 13 ? Ramp::Olive : terrain == 10 ? Ramp::Foliage : Ramp::Grass;
            // Three blades side by side, each with its own bit of h for one extra pixel of length.
            // The integer division (k * i) / 3 keeps a blade upright for three pixels and then
            // leans the outer ones outward by one.
            for (int k = -1; k <= 1; ++k) {
                const int len = f.size + 1 + static_cast<int>((h >> (k + 2)) % 2);
                const int x = static_cast<int>(std::floor(at.x)) + k * 1, y = static_cast<int>(std::floor(at.y));
                for (int i = 0; i < len; ++i)
                    p.put(x + (k * i) / 3, y - i,
                          SamplePalette::pixel(r, (i == len - 1 ? 8 : 3) + static_cast<int>(h % 2)));
            }
            break;
        }
        case Mark::Flower: {
            const Ink ink = h % 3 == 0   ? Ink{Ramp::Gold, 10}
                            : h % 3 == 1 ? Ink{Ramp::Plaster, 11}
                                         : Ink{Ramp::Berry, 8};
            p.put(static_cast<int>(at.x), static_cast<int>(at.y), SamplePalette::pixel(ink));
            p.put(static_cast<int>(at.x) + 1, static_cast<int>(at.y), SamplePalette::pixel(ink.darker(2)));
            break;
        }
        case Mark::Pebble:
            p.fill_ellipse(at, 1.2 + f.size * 0.6, 0.8 + f.size * 0.3, Painter::lit({Ramp::Stone, 7}, at, 2.0, 2.0));
            break;
        case Mark::Leaf: {
            const Ink ink = h % 3 == 0 ? Ink{Ramp::Wood, 6} : h % 3 == 1 ? Ink{Ramp::Olive, 4} : Ink{Ramp::Fire, 3};
            p.put(static_cast<int>(at.x), static_cast<int>(at.y), SamplePalette::pixel(ink));
            p.put(static_cast<int>(at.x) + 1, static_cast<int>(at.y), SamplePalette::pixel(ink.darker()));
            break;
        }
        case Mark::Glint: {
            const Ink ink = terrain == 4 ? Ink{Ramp::Shallow, 10} : Ink{Ramp::Water, terrain == 22 ? 8 : 10};
            // The first and last pixels sit on the base row and the rest one row higher, which
            // makes a low arch. With size 3 the length is 5 to 7 pixels.
            const int len = 2 + f.size + static_cast<int>(h % 3);
            for (int i = 0; i < len; ++i)
                p.put(static_cast<int>(at.x) + i, static_cast<int>(at.y) - (i == 0 || i == len - 1 ? 0 : 1),
                      SamplePalette::pixel(ink));
            break;
        }
        case Mark::Shell:
            p.put(static_cast<int>(at.x), static_cast<int>(at.y), SamplePalette::pixel(Ramp::Plaster, 11));
            break;
        case Mark::Crack: {
            Vec2d a = at;
            // Each segment goes 1 or 2 pixels right and 0.7 up, level or 0.7 down, read from
            // successive bits of h, and starts where the last one ended.
            for (int i = 0; i < 3 + f.size; ++i) {
                const Vec2d b{a.x + 1.0 + (h >> i) % 2, a.y + (((h >> (i + 3)) % 3) - 1.0) * 0.7};
                p.line(a, b, Painter::solid(Ink{Ramp::Dirt, 3}));
                a = b;
            }
            break;
        }
    }
}

// Draws the texture into one tile whose centre is the cell (cu, cv).
ArtFrame tile(int cu, int cv, const std::function<Rgb(int, int)>& paint, int terrain,
              const std::vector<Feature>& marks) {
    Image img(TerrainArt::TW, TerrainArt::TH);
    for (int y = 0; y < TerrainArt::TH; ++y)
        for (int x = 0; x < TerrainArt::TW; ++x) {
            if (!TerrainArt::inside(x, y)) continue;
            // u = (px / 48 + py / 24) / 2 and v = (py / 24 - px / 48) / 2, in 96ths.
            const int px = x - 48, py = y - 24;
            // Pixel (96, 24) has px = 48 and py = 0, giving cu * 96 + 48 and cv * 96 - 48. The
            // left corner of cell (cu + 1, cv - 1) gives the same two numbers, so both tiles paint
            // that shared point alike.
            img.set_pixel(x, y, to_pixel(paint(cu * STEP + px + 2 * py, cv * STEP + 2 * py - px)));
        }
    Painter p(img);
    for (const Feature& f : marks) {
        // The shortest signed way from the cell centre to the mark, between -5 and 5 cells, going
        // round the repeat if needed. A mark at u = 9.9 seen from cell 0 has du = -0.1, so it is
        // drawn on both sides of the wrap.
        double du = wrap(f.u - cu + PERIOD * 0.5, PERIOD) - PERIOD * 0.5;
        double dv = wrap(f.v - cv + PERIOD * 0.5, PERIOD) - PERIOD * 0.5;
        // The inverse of the pixel mapping above: a step of one cell in u moves 48 pixels right
        // and 24 down, and one in v moves 48 left and 24 down.
        const Vec2d at{48.0 + (du - dv) * 48.0, 24.0 + (du + dv) * 24.0};
        // The margin of 8 keeps marks anchored just outside the tile, whose pixels may still reach
        // into it.
        if (at.x < -8 || at.x > TerrainArt::TW + 8 || at.y < -8 || at.y > TerrainArt::TH + 8) continue;
        mark(p, terrain, f, at);
    }
    // Marks may have spilled into the corners, so this clearing has to come after them.
    for (int y = 0; y < TerrainArt::TH; ++y)
        for (int x = 0; x < TerrainArt::TW; ++x)
            if (!TerrainArt::inside(x, y)) img.set_pixel(x, y, {0, 0, 0, 0});
    return {std::move(img), 48, 24};
}

Rgb farm_ground(int stage, int su, int sv) {
    // Step 0 is the centre of the first cell, so half a cell is added; u and v then run from 0 to
    // 3 across the field.
    const double u = su / static_cast<double>(STEP) + 0.5, v = sv / static_cast<double>(STEP) + 0.5;
    // Position across a furrow, from 0 to 1. Seven whole furrows fit in a cell, so the rows meet
    // at cell edges.
    const double furrow = wrap(v * 7.0, 1.0);
    const double grain = grain_at(su, sv, static_cast<uint64_t>(404 + stage));
    const bool ridge = furrow > 0.45;
    // Stage 0 has furrows only on the first part of the field.
    const bool dug = stage != 0 || u < 1.6;
    Rgb soil = colour(Ramp::Dirt, (dug ? (ridge ? 5.6 : 3.8) : 5.0) + grain * 0.8);
    if (stage == 4) soil = colour(Ramp::Dirt, (ridge ? 6.4 : 5.0) + grain * 0.8);
    // Crops grow on the ridges; troughs stay bare soil at every stage.
    if (!ridge) return soil;
    // One hash covers a block 1/20 of a cell long and one furrow wide, so a plant is a small clump
    // rather than single pixels. With h % 3 == 0 about a third of the blocks are planted.
    const uint32_t h = Painter::hash(static_cast<int>(std::floor(u * 20.0)), static_cast<int>(std::floor(v * 7.0)),
                                     77 + stage);
    switch (stage) {
        case 2: return h % 3 == 0 ? colour(Ramp::Grass, 6.5 + grain) : soil;
        case 3:
            return h % 4 == 0 ? colour(Ramp::Gold, 9.0 + grain)
                              : colour(Ramp::Thatch, 7.5 + (furrow - 0.7) * 4.0 + grain);
        case 4: return h % 3 == 0 ? colour(Ramp::Thatch, 5.0 + grain) : soil;
        default: return soil;
    }
}

}  // namespace

// These ids match the cases in ground(). An id added here without a case there would be drawn
// grey, and without one in features() it would have no marks.
const std::vector<int>& TerrainArt::terrains() {
    static const std::vector<int> ids = {0, 1, 2, 3, 4, 6, 9, 10, 11, 12, 13, 22, 23};
    return ids;
}

bool TerrainArt::known(int terrain) {
    const auto& ids = terrains();
    return std::find(ids.begin(), ids.end(), terrain) != ids.end();
}

bool TerrainArt::inside(int x, int y) {
    if (y < 0 || y >= TH) return false;
    // Rows widen by 4 pixels down to the middle and narrow again: 1, 5, up to 93, then 97 at y =
    // 24, then 93 back to 1. The widths add up to 2 * 1128 + 97 = 2353, which is PIXELS.
    const int n = y < 24 ? 1 + 4 * y : y == 24 ? 97 : 97 - 4 * (y - 24);
    const int x0 = 48 - n / 2;
    return x >= x0 && x < x0 + n;
}

std::vector<ArtFrame> TerrainArt::tiles(int terrain, int count) {
    // Built once for the whole set: tiles must share the list for a mark that crosses an edge to
    // continue on the neighbour.
    const std::vector<Feature> marks = features(terrain);
    std::vector<ArtFrame> out;
    out.reserve(static_cast<std::size_t>(std::max(0, count)));
    // Frame 37 has cu = 3 and cv = -7. Frames from 100 on repeat the first hundred, and a count of
    // zero or less gives an empty result.
    for (int i = 0; i < count; ++i) {
        // Frame i shows on cells with x mod 10 = i div 10 and (-y) mod 10 = i mod 10.
        const int cu = (i / 10) % PERIOD, cv = -(i % 10);
        out.push_back(tile(
            cu, cv, [terrain](int su, int sv) { return ground(terrain, su, sv); }, terrain, marks));
    }
    return out;
}

// Frame 5 is cell (2, 1). The stage isn't checked: a value outside 0 to 4 falls through to bare
// furrowed soil.
std::vector<ArtFrame> TerrainArt::farm(int stage) {
    std::vector<ArtFrame> out;
    for (int f = 0; f < 9; ++f) {
        out.push_back(tile(f % 3, f / 3, [stage](int su, int sv) { return farm_ground(stage, su, sv); }, -1, {}));
    }
    return out;
}

}  // namespace quill
