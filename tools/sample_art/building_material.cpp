/*
 * Builds surface patterns as callables: each factory captures its colours and sizes and returns a
 * function that turns a surface position (s, t) and a light step into one palette pixel. The small
 * helpers split a coordinate into a cell number and a position inside that cell, and the pattern
 * picks a shade offset from those. Irregularity comes from hashing cell indices with the seed, so
 * no pattern keeps state between calls.
 */
#include "sample_art/building_material.h"

#include <cmath>

#include "sample_art/painter.h"

namespace quill {

namespace {

// Floor, not a plain cast, keeps cells equally wide below zero: -0.5 with size 3 gives cell -1,
// where truncation would give 0 and double that cell's width.
int cell(double v, double size) { return static_cast<int>(std::floor(v / size)); }
double frac(double v, double size) { return v / size - std::floor(v / size); }
Pixel ink(Ink base, int light, int delta = 0) { return SamplePalette::pixel(base.ramp, base.shade + light + delta); }

}  // namespace

BuildingMaterial::Fn BuildingMaterial::flat(Ink base) {
    return [base](double, double, int light) { return ink(base, light); };
}

BuildingMaterial::Fn BuildingMaterial::speckled(Ink base, uint64_t seed) {
    return [base, seed](double s, double t, int light) {
        // The darker test wins when both match, as with h = 77.
        const uint32_t h = Painter::hash(static_cast<int>(std::floor(s)), static_cast<int>(std::floor(t)), seed);
        return ink(base, light, h % 7 == 0 ? -1 : h % 11 == 0 ? 1 : 0);
    };
}

BuildingMaterial::Fn BuildingMaterial::blocks(Ink base, double course, double length, uint64_t seed) {
    return [=](double s, double t, int light) {
        const int row = cell(t, course);
        // Odd rows shift by half a block, so upright joints don't line up between neighbouring
        // courses.
        const double shift = (row & 1) ? length * 0.5 : 0.0;
        const int col = cell(s + shift, length);
        if (frac(t, course) * course < 1.0 || frac(s + shift, length) * length < 1.0) return ink(base, light, -2);
        const uint32_t h = Painter::hash(col, row, seed);
        const uint32_t g = Painter::hash(static_cast<int>(std::floor(s)), static_cast<int>(std::floor(t)), seed + 1);
        // The cast comes before the subtraction because h is unsigned and 0 - 1 would wrap. The
        // block's tone of -1 to 1 and the grain's 0 or -1 add up to -2 to 1.
        return ink(base, light, static_cast<int>(h % 3) - 1 + (g % 9 == 0 ? -1 : 0));
    };
}

BuildingMaterial::Fn BuildingMaterial::planks(Ink base, double width, uint64_t seed) {
    return [=](double s, double t, int light) {
        const int col = cell(s, width);
        if (frac(s, width) * width < 0.8) return ink(base, light, -2);
        const uint32_t h = Painter::hash(col, 0, seed);
        // Grain cells are a plank wide and 2 units tall in t.
        const uint32_t g = Painter::hash(col, static_cast<int>(std::floor(t / 2.0)), seed + 7);
        return ink(base, light, static_cast<int>(h % 3) - 1 + (g % 13 == 0 ? -1 : 0));
    };
}

BuildingMaterial::Fn BuildingMaterial::logs(Ink base) {
    return [=](double, double t, int light) {
        const double f = frac(t, 3.0);
        return ink(base, light, f < 0.3 ? -2 : f > 0.7 ? 1 : 0);
    };
}

BuildingMaterial::Fn BuildingMaterial::timber(Ink plaster, Ink beam, double bay, double storey) {
    return [=](double s, double t, int light) {
        const double fs = frac(s, bay) * bay, ft = frac(t, storey) * storey;
        const bool post = fs < 1.6;
        const bool rail = ft < 1.6;
        // One brace per bay, rising left to right.
        const double brace = std::fabs(fs - ft * bay / storey);
        if (post || rail || brace < 1.0) return ink(beam, light);
        return ink(plaster, light);
    };
}

BuildingMaterial::Fn BuildingMaterial::tiles(Ink base, double row, double tile, uint64_t seed) {
    return [=](double s, double t, int light) {
        const int r = cell(t, row);
        const double shift = (r & 1) ? tile * 0.5 : 0.0;
        const double ft = frac(t, row);
        // This limit is a share of the row, while the gap between tiles below is in surface units.
        if (ft < 0.34) return ink(base, light, -2);
        if (frac(s + shift, tile) * tile < 0.8) return ink(base, light, -1);
        const uint32_t h = Painter::hash(cell(s + shift, tile), r, seed);
        return ink(base, light, (h % 5 == 0 ? -1 : 0) + (ft > 0.8 ? 1 : 0));
    };
}

BuildingMaterial::Fn BuildingMaterial::thatch(Ink base, uint64_t seed) {
    return [=](double s, double t, int light) {
        const uint32_t h = Painter::hash(static_cast<int>(std::floor(s)), static_cast<int>(std::floor(t / 3.0)), seed);
        const double ft = frac(t, 6.0);
        return ink(base, light, static_cast<int>(h % 3) - 1 + (ft < 0.18 ? -1 : 0));
    };
}

BuildingMaterial::Fn BuildingMaterial::smooth(Ink base, uint64_t seed) {
    return [=](double s, double t, int light) {
        const uint32_t h = Painter::hash(static_cast<int>(std::floor(s / 2.0)), static_cast<int>(std::floor(t / 2.0)),
                                         seed);
        return ink(base, light, h % 17 == 0 ? -1 : 0);
    };
}

BuildingMaterial::Fn BuildingMaterial::plinth(Fn above, Fn below, double t0) {
    // Both patterns receive t unchanged, so the upper one isn't restarted at t0; t equal to t0
    // belongs to it.
    return [=](double s, double t, int light) { return t < t0 ? below(s, t, light) : above(s, t, light); };
}

}  // namespace quill
