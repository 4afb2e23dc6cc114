/*
 * Builds structures from boxes, roofs, rods and balls placed in cells around the origin, with
 * heights in a separate vertical unit. u grows toward the lower right of the screen and v toward
 * the lower left, so faces at the larger u or v are the visible ones. draw and construction call
 * render, which sets up canvas, scene and builder, passes builder and style on in a Ctx and lets
 * draw_kind pick the function for the kind. That function returns the height of its top, which
 * render needs for shadow, clipping and scaffold. Painting and cropping come last; pieces cuts a
 * finished picture into strips.
 */
#include "sample_art/building_art.h"

#include <algorithm>
#include <cmath>

#include "sample_art/building_style.h"
#include "sample_art/iso_builder.h"
#include "sample_art/painter.h"
#include "sample_art/sprite_scene.h"
#include "sample_art/trig.h"

namespace quill {

namespace {

using M = BuildingMaterial;

// What the drawing functions share. Builder and style are references, so both must outlive the
// Ctx. render clamps age to 0..3 before it fills this in, while style is the number as ordered and
// is compared directly where a kind has its own shape per style.
struct Ctx {
    IsoBuilder& b;
    const BuildingStyle& st;
    int style;
    int age;
    uint32_t seed;
};

using V = IsoBuilder;

// A roof of the style over the rectangle, eaves at z; returns the top.
double roof(Ctx& c, double u0, double v0, double u1, double v1, double z, double h, bool along_u) {
    // Callers pass the rise before the style's pitch; the returned top includes it. With eaves at
    // 24, a rise of 24 and a pitch of 0.5 the top is 36. A flat roof ignores the rise and adds 3.
    h *= c.st.pitch;
    switch (c.st.roof_shape) {
        case RoofShape::Gable: c.b.gable(u0, v0, u1, v1, z, h, along_u, c.st.roof, c.st.wall); return z + h;
        case RoofShape::Hip: c.b.hip(u0, v0, u1, v1, z, h, c.st.roof); return z + h;
        case RoofShape::Sweep: c.b.sweep(u0, v0, u1, v1, z, h, c.st.roof); return z + h;
        case RoofShape::Flat:
        default: {
            // A flat roof is just a low parapet along the four edges. It lays no floor, so the box
            // below must bring a top of its own, as hall's walls do.
            const double w = 0.06;
            c.b.box(u0, v0, u1, v0 + w, z, z + 3.0, c.st.wall, c.st.roof_top);
            c.b.box(u0, v0, u0 + w, v1, z, z + 3.0, c.st.wall, c.st.roof_top);
            c.b.box(u1 - w, v0, u1, v1, z, z + 3.0, c.st.wall, c.st.roof_top);
            c.b.box(u0, v1 - w, u1, v1, z, z + 3.0, c.st.wall, c.st.roof_top);
            return z + 3.0;
        }
    }
}

// Walls on a stone plinth, then the roof.
double hall(Ctx& c, double u0, double v0, double u1, double v1, double wall, double roof_h, bool along_u) {
    // wall is the height of the eaves above the ground, not of the wall itself: 24 means a plinth
    // of 4 and 20 of wall. The walls stand 0.02 cells inside the plinth, which is why callers may
    // place doors and windows at a - 0.02.
    c.b.box(u0, v0, u1, v1, 0.0, 4.0, c.st.stone, c.st.stone);
    c.b.box(u0 + 0.02, v0 + 0.02, u1 - 0.02, v1 - 0.02, 4.0, wall, c.st.wall, c.st.roof_top);
    return roof(c, u0 + 0.02, v0 + 0.02, u1 - 0.02, v1 - 0.02, wall, roof_h, along_u);
}

// A door in the lower-left (+v) face and one in the lower-right (+u) face.
void door_v(Ctx& c, double u, double v1, double w, double h) {
    // The frame is 0.03 cells wider on both sides and 2 higher than the leaf, and the leaf stands
    // out further, 0.03 against 0.015, so the frame shows as a border round it. On a hall face at
    // a - 0.02 the leaf ends at a + 0.01, just in front of the plinth.
    c.b.box(u - w * 0.5 - 0.03, v1 - 0.01, u + w * 0.5 + 0.03, v1 + 0.015, 0.0, h + 2.0, M::flat(c.st.trim),
            M::flat(c.st.trim));
    c.b.box(u - w * 0.5, v1, u + w * 0.5, v1 + 0.03, 0.0, h, M::planks({Ramp::Wood, 2}, 2.0, 91),
            M::flat({Ramp::Wood, 2}));
}

void door_u(Ctx& c, double v, double u1, double w, double h) {
    c.b.box(u1 - 0.01, v - w * 0.5 - 0.03, u1 + 0.015, v + w * 0.5 + 0.03, 0.0, h + 2.0, M::flat(c.st.trim),
            M::flat(c.st.trim));
    c.b.box(u1, v - w * 0.5, u1 + 0.03, v + w * 0.5, 0.0, h, M::planks({Ramp::Wood, 2}, 2.0, 92),
            M::flat({Ramp::Wood, 2}));
}

void windows_v(Ctx& c, double u0, double u1, double v1, double z0, double z1, int n) {
    // Windows sit in the middle of n equal parts of the face: from -1 to 1 with n = 2 they land at
    // -0.5 and 0.5. Their width is fixed at 0.14 cells, so narrower parts would make them overlap.
    for (int i = 0; i < n; ++i) {
        const double u = u0 + (u1 - u0) * (i + 0.5) / n;
        c.b.box(u - 0.07, v1, u + 0.07, v1 + 0.02, z0, z1, M::flat(c.st.window), M::flat(c.st.trim));
    }
}

void windows_u(Ctx& c, double v0, double v1, double u1, double z0, double z1, int n) {
    for (int i = 0; i < n; ++i) {
        const double v = v0 + (v1 - v0) * (i + 0.5) / n;
        c.b.box(u1, v - 0.07, u1 + 0.02, v + 0.07, z0, z1, M::flat(c.st.window), M::flat(c.st.trim));
    }
}

// The style's cap on a tower of radius r (cells) whose top is at z.
double tower_cap(Ctx& c, double u, double v, double r, double z) {
    // Cap heights grow with the radius: the factors turn cells into height units, so a cone on r =
    // 0.4 rises 38. Pyramids also follow the roof pitch. The dome's result includes its gold
    // finial of 5, so callers get the very tip.
    switch (c.st.tower_top) {
        case TowerTop::Cone: c.b.cone(u, v, r * 1.2, z, r * 95.0, c.st.roof); return z + r * 95.0;
        case TowerTop::Pyramid:
            c.b.hip(u - r, v - r, u + r, v + r, z, r * 70.0 * c.st.pitch, c.st.roof, r * 0.2);
            return z + r * 70.0 * c.st.pitch;
        case TowerTop::Dome:
            c.b.dome(u, v, r * 0.95, z, r * 55.0, c.st.dome);
            c.b.rod(V::at(u, v, z + r * 55.0), V::at(u, v, z + r * 55.0 + 5.0), 0.6, {Ramp::Gold, 7});
            return z + r * 55.0 + 5.0;
        case TowerTop::Sweep:
        default: c.b.sweep(u - r, v - r, u + r, v + r, z, r * 55.0, c.st.roof, r * 0.35); return z + r * 55.0;
    }
}

double round_tower(Ctx& c, double u, double v, double r, double h) {
    // Pyramid and sweep caps have a square base, so they get a square shaft with one window; cones
    // and domes sit on a cylinder. The result is the top of the cap, not of the shaft.
    if (c.st.tower_top == TowerTop::Sweep || c.st.tower_top == TowerTop::Pyramid) {
        c.b.box(u - r, v - r, u + r, v + r, 0.0, h, c.st.stone, c.st.roof_top);
        windows_v(c, u - r, u + r, v + r, h * 0.6, h * 0.6 + 6.0, 1);
        return tower_cap(c, u, v, r, h);
    }
    c.b.cylinder(u, v, r, 0.0, h, c.st.stone, c.st.roof_top);
    return tower_cap(c, u, v, r, h);
}

// ---------------------------------------------------------------- kinds

double house(Ctx& c, int n) {
    // a is half the building's width in cells, less a margin to the plot's edge: two cells give
    // 1.0 - 0.22 = 0.78. Many kinds below use the same pattern with margins of their own.
    const double a = n * 0.5 - 0.22;
    const bool along = c.seed % 2 == 0;
    double top = hall(c, -a, -a, a, a, 24.0, 24.0, along);
    door_v(c, -a * 0.3, a - 0.02, 0.22, 13.0);
    windows_v(c, a * 0.2, a * 0.8, a - 0.02, 12.0, 18.0, 1);
    windows_u(c, -a * 0.8, a * 0.8, a - 0.02, 12.0, 18.0, 2);
    // A pitched roof gets a chimney that starts at the eaves and stops 2 below the ridge. A flat
    // roof gets a dome instead, set level with the parapet's top at 24 + 3 = 27, which raises the
    // result to 41.
    if (c.st.roof_shape != RoofShape::Flat) {
        c.b.box(a * 0.35, -a * 0.6, a * 0.55, -a * 0.4, 24.0, top - 2.0, c.st.stone, M::flat({Ramp::Grey, 1}));
    } else {
        c.b.dome(0.0, 0.0, a * 0.45, 27.0, 14.0, c.st.dome);
        top += 14.0;
    }
    return top;
}

double town_center(Ctx& c, int n) {
    const double a = n * 0.5 - 0.15;
    const double stone_age = c.age >= 1;
    // Ground floor, the veranda roof round it, its posts, then the upper hall.
    const double eave = 20.0;
    c.b.box(-a, -a, a, a, 0.0, 3.0, c.st.stone, c.st.stone);
    c.b.box(-a + 0.45, -a + 0.45, a - 0.45, a - 0.45, 3.0, eave, stone_age ? c.st.stone : c.st.wall, c.st.roof_top);
    door_v(c, 0.0, a - 0.45, 0.4, 15.0);
    door_u(c, 0.0, a - 0.45, 0.4, 15.0);
    const double vh = 14.0 * c.st.pitch;
    if (c.st.roof_shape == RoofShape::Flat) {
        c.b.box(-a, -a, a, a, eave, eave + 3.0, c.st.wall, c.st.roof_top);
    } else {
        c.b.hip(-a, -a, a, a, eave, vh * 1.6, c.st.roof, 0.05);
    }
    for (int i = 0; i <= 4; ++i) {
        const double t = -a + 0.05 + (2.0 * a - 0.1) * i / 4.0;
        c.b.rod(V::at(t, a - 0.05, 3.0), V::at(t, a - 0.05, eave), 1.2, c.st.trim);
        c.b.rod(V::at(a - 0.05, t, 3.0), V::at(a - 0.05, t, eave), 1.2, c.st.trim);
    }
    const double in = 0.7;
    // The height at which the veranda roof meets the upper hall's wall, taken as a straight slope
    // from edge to middle. Four cells give a = 1.85, so at pitch 1 it is 20 + 22.4 * 0.7 / 1.85,
    // about 28.5. The hall starts 4 below that, which leaves no gap at the joint.
    const double base = c.st.roof_shape == RoofShape::Flat ? eave + 3.0 : eave + vh * 1.6 * (in / a);
    const double upper = base + 26.0 + 7.0 * c.age;
    c.b.box(-a + in, -a + in, a - in, a - in, base - 4.0, upper, stone_age && c.age >= 2 ? c.st.stone : c.st.wall,
            c.st.roof_top);
    windows_v(c, -a + in, a - in, a - in, upper - 14.0, upper - 7.0, 3);
    windows_u(c, -a + in, a - in, a - in, upper - 14.0, upper - 7.0, 3);
    double top;
    if (c.st.roof_shape == RoofShape::Flat) {
        // The rise of 0 does not matter, because this branch runs for flat roofs alone. The dome
        // starts 2 above the walls, inside the parapet of 3, and ends at the 30 + 4 * age in top.
        roof(c, -a + in, -a + in, a - in, a - in, upper, 0.0, true);
        c.b.dome(0.0, 0.0, a - in - 0.05, upper + 2.0, 28.0 + 4.0 * c.age, c.st.dome);
        top = upper + 30.0 + 4.0 * c.age;
    } else {
        top = roof(c, -a + in, -a + in, a - in, a - in, upper, 30.0 + 5.0 * c.age, c.seed % 2 == 0);
    }
    // Turrets stand on three corners; the fourth, at -a and -a, lies at the back behind the hall.
    // Their shafts grow from 36 at age 1 to 48 at age 3.
    if (c.age >= 1) {
        for (const auto& [u, v] :
             {std::pair{a - 0.15, -a + 0.15}, std::pair{-a + 0.15, a - 0.15}, std::pair{a - 0.15, a - 0.15}})
            round_tower(c, u, v, 0.22 + 0.03 * c.age, eave + 10.0 + 6.0 * c.age);
    }
    c.b.flag(0.0, 0.0, top - 2.0, 16.0, 0);
    if (c.age >= 3) c.b.flag(a - 0.15, a - 0.15, eave + 40.0, 12.0, 1);
    return top + 16.0;
}

double barracks(Ctx& c, int n) {
    const double a = n * 0.5 - 0.2;
    // The hall fills a strip 1.2 cells deep at the back and leaves the rest of the plot as a yard.
    // For three cells, a = 1.3, it ends at v = -0.1.
    const double top = hall(c, -a, -a, a, -a + 1.2, 26.0, 22.0, true);
    door_v(c, 0.0, -a + 1.2, 0.35, 16.0);
    windows_v(c, -a, a, -a + 1.2, 13.0, 19.0, 4);
    windows_u(c, -a, -a + 1.2, a, 13.0, 19.0, 1);
    // A yard with a weapon rack and a fence along its front.
    for (int i = 0; i < 5; ++i) {
        const double u = -a + 0.3 + i * 0.18;
        c.b.rod(V::at(u, 0.45, 0.0), V::at(u - 0.05, 0.4, 20.0), 0.6, {Ramp::Wood, 5});
        c.b.rod(V::at(u - 0.05, 0.4, 20.0), V::at(u - 0.06, 0.39, 24.0), 0.7, {Ramp::Slate, 8});
    }
    c.b.rod(V::at(-a + 0.2, 0.45, 12.0), V::at(-a + 1.1, 0.45, 12.0), 0.6, {Ramp::Wood, 4});
    for (int i = 0; i <= 8; ++i) {
        const double t = -a + (2.0 * a) * i / 8.0;
        c.b.rod(V::at(t, a, 0.0), V::at(t, a, 8.0), 0.7, {Ramp::Wood, 5});
        c.b.rod(V::at(a, t, 0.0), V::at(a, t, 8.0), 0.7, {Ramp::Wood, 5});
    }
    c.b.rod(V::at(-a, a, 6.0), V::at(a, a, 6.0), 0.5, {Ramp::Wood, 6});
    c.b.rod(V::at(a, -a, 6.0), V::at(a, a, 6.0), 0.5, {Ramp::Wood, 6});
    // A straw dummy.
    c.b.rod(V::at(0.5, 0.6, 0.0), V::at(0.5, 0.6, 16.0), 0.7, {Ramp::Wood, 4});
    c.b.rod(V::at(0.35, 0.75, 12.0), V::at(0.65, 0.45, 12.0), 0.6, {Ramp::Wood, 4});
    c.b.ball(0.5, 0.6, 18.0, 2.5, {Ramp::Thatch, 7});
    c.b.flag(a - 0.1, -a + 0.1, top - 6.0, 14.0);
    return top + 14.0;
}

void sails(Ctx& c, double u, double v, double z, double turn) {
    // Four sails in the plane facing the viewer, on a hub at (u, v, z).
    const Vec3d hub = V::at(u, v, z);
    const Ink cloth{Ramp::Plaster, 9}, frame{Ramp::Wood, 3};
    for (int k = 0; k < 4; ++k) {
        // The sails lie in the x-z plane, flat to the viewer: d points along one sail and side is
        // d turned by 90 degrees within that plane.
        const double a = turn + 90.0 * k;
        const Vec3d d{Trig::cos_deg(a), 0.0, Trig::sin_deg(a)};
        const Vec3d side{-d.z, 0.0, d.x};
        const Vec3d p0 = hub + d * 5.0, p1 = hub + d * 34.0;
        c.b.face({p0, p1, p1 + side * 7.0, p0 + side * 7.0}, d, [cloth, frame](double s, double t, int light) {
            // s runs along the sail and t across its width of 7. Cross bars repeat after 5.5
            // units, and a strip of 0.8 along both long edges is drawn as frame; the rest is
            // cloth.
            const bool line = std::fmod(s, 5.5) < 1.0 || t < 0.8 || t > 6.2;
            return SamplePalette::pixel(line ? frame : cloth.lighter(light));
        });
        c.b.rod(hub, p1, 0.7, frame);
    }
    c.b.ball(u, v, z, 2.0, frame);
}

double mill(Ctx& c, int n) {
    const double a = n * 0.5 - 0.45;
    double top;
    // Styles 0 to 2 get a round tower of fixed height, 46 + 24 = 70; others get a hall whose top
    // follows the roof pitch.
    if (c.style == 0 || c.style == 1 || c.style == 2) {
        c.b.cylinder(0.0, 0.0, a, 0.0, 46.0, c.style == 2 ? c.st.wall : c.st.stone, c.st.roof_top);
        door_v(c, 0.0, a - 0.01, 0.2, 14.0);
        c.b.cone(0.0, 0.0, a * 1.15, 46.0, 24.0, c.st.roof);
        top = 70.0;
    } else {
        top = hall(c, -a, -a, a, a, 40.0, 18.0, true);
        door_v(c, 0.0, a - 0.02, 0.2, 14.0);
    }
    // The seed picks a starting angle of 20, 30, 40 or 50 degrees; 90 would look like 0 again. At
    // 20 the highest tip is 34 * sin 110 above the hub at 48, about 80, which the 10 added to the
    // round tower's 70 just covers.
    sails(c, a * 0.75, a * 0.75, 48.0, 20.0 + (c.seed % 4) * 10.0);
    return top + 10.0;
}

void log_pile(Ctx& c, double u, double v, int count) {
    // Three rows, with one log fewer per row and a shift of half a spacing, 0.05 cells, so a log
    // rests between two below. A count of 4 gives 4 + 3 + 2 = 9 logs; counts under 3 leave upper
    // rows empty.
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < count - r; ++i) {
            const double z = 2.0 + r * 3.4;
            const double off = (i + r * 0.5) * 0.1;
            c.b.rod(V::at(u - 0.35, v + off, z), V::at(u + 0.35, v + off, z), 1.7, {Ramp::Wood, 5 + (i + r) % 2});
            c.b.ball(u + 0.36, v + off, z, 1.6, {Ramp::Wood, 8});
        }
}

// An open shed: posts, a back wall and the style's roof.
double shed(Ctx& c, double u0, double v0, double u1, double v1, double h) {
    c.b.box(u0, v0, u1, v0 + 0.08, 0.0, h, c.st.wood, c.st.wood);
    c.b.box(u0, v0, u0 + 0.08, v1, 0.0, h, c.st.wood, c.st.wood);
    for (const auto& [u, v] : {std::pair{u1, v0}, std::pair{u1, v1}, std::pair{u0, v1}})
        c.b.rod(V::at(u, v, 0.0), V::at(u, v, h), 1.0, c.st.trim);
    // roof adds no floor for flat styles and a shed has no box below to provide one, so it is laid
    // here, inside the parapet.
    if (c.st.roof_shape == RoofShape::Flat) c.b.box(u0, v0, u1, v1, h, h + 2.0, c.st.wood, c.st.roof_top);
    return roof(c, u0, v0, u1, v1, h, 16.0, true);
}

double lumber_camp(Ctx& c, int n) {
    const double a = n * 0.5 - 0.2;
    const double top = shed(c, -a, -a, a * 0.4, a * 0.2, 20.0);
    // The pile grows toward the front: for two cells, a = 0.8, its four bottom logs lie from v =
    // 0.44 to 0.74, still inside the plot. A higher count would run over the edge.
    log_pile(c, a * 0.1, a * 0.55, 4);
    c.b.rod(V::at(a * 0.75, -a * 0.4, 0.0), V::at(a * 0.75, -a * 0.4, 9.0), 1.0, {Ramp::Wood, 4});
    c.b.rod(V::at(a * 0.6, -a * 0.4, 9.0), V::at(a * 0.9, -a * 0.4, 9.0), 1.2, {Ramp::Wood, 6});
    c.b.rod(V::at(a * 0.72, -a * 0.25, 9.0), V::at(a * 0.8, -a * 0.1, 14.0), 0.6, {Ramp::Wood, 4});
    c.b.rod(V::at(a * 0.8, -a * 0.1, 14.0), V::at(a * 0.83, -a * 0.05, 16.0), 1.0, {Ramp::Stone, 10});
    return top;
}

double mining_camp(Ctx& c, int n) {
    const double a = n * 0.5 - 0.2;
    const double top = shed(c, -a, -a, a * 0.4, a * 0.2, 20.0);
    // A cart of ore and heaps of stone and gold.
    c.b.box(a * 0.2, a * 0.35, a * 0.8, a * 0.8, 4.0, 10.0, c.st.wood, M::flat({Ramp::Wood, 2}));
    c.b.rod(V::at(a * 0.3, a * 0.82, 3.0), V::at(a * 0.3, a * 0.86, 3.0), 3.0, {Ramp::Wood, 3});
    c.b.rod(V::at(a * 0.7, a * 0.82, 3.0), V::at(a * 0.7, a * 0.86, 3.0), 3.0, {Ramp::Wood, 3});
    for (int i = 0; i < 5; ++i)
        c.b.ball(a * (0.3 + 0.1 * i), a * (0.5 + 0.05 * (i % 2)), 11.0 + (i % 2), 2.2, {Ramp::Gold, 7 + i % 2});
    // Six stones in two rows of three; i / 3 moves the second row 0.12 cells forward and lifts it
    // by 2.
    for (int i = 0; i < 6; ++i)
        c.b.ball(-a * 0.5 + 0.12 * (i % 3), a * 0.6 + 0.12 * (i / 3), 2.0 + 2.0 * (i / 3), 2.6,
                 {Ramp::Stone, 6 + i % 3});
    return top;
}

double farm(Ctx& c, int n) {
    const double a = n * 0.5 - 0.05;
    // The field is one face lifted to 0.5, with stripes that repeat after 8 units: 3 of Dirt, then
    // 5 of Olive. light shifts the shade within the ramp.
    c.b.face({V::at(-a, -a, 0.5), V::at(a, -a, 0.5), V::at(a, a, 0.5), V::at(-a, a, 0.5)}, V::at(1, 0, 0),
             [](double s, double, int light) {
                 const double f = std::fmod(s, 8.0);
                 return SamplePalette::pixel(f < 3.0 ? Ramp::Dirt : Ramp::Olive, (f < 3.0 ? 4 : 6) + light);
             });
    for (int i = 0; i <= 8; ++i) {
        const double t = -a + 2.0 * a * i / 8.0;
        c.b.rod(V::at(t, a, 0.0), V::at(t, a, 5.0), 0.5, {Ramp::Wood, 5});
        c.b.rod(V::at(a, t, 0.0), V::at(a, t, 5.0), 0.5, {Ramp::Wood, 5});
    }
    // Just over the fence of 5. So low a top makes render fall back on its smallest clip, 8, for
    // the half-built stage.
    return 6.0;
}

double dock(Ctx& c, int n) {
    const double a = n * 0.5 - 0.1;
    for (int i = 0; i <= 6; ++i) {
        const double t = -a + 2.0 * a * i / 6.0;
        c.b.rod(V::at(t, a, -10.0), V::at(t, a, 2.0), 1.3, {Ramp::Wood, 3});
        c.b.rod(V::at(a, t, -10.0), V::at(a, t, 2.0), 1.3, {Ramp::Wood, 3});
    }
    c.b.box(-a, -a, a, a, 0.0, 3.0, c.st.wood, M::planks({Ramp::Wood, 6}, 4.0, 77));
    // The hall starts at 0, not on the deck, so of its plinth of 4 just 1 shows above the deck's
    // 3.
    const double top = hall(c, -a + 0.1, -a + 0.1, a * 0.2, a * 0.1, 22.0, 18.0, true);
    door_v(c, -a * 0.4, a * 0.1, 0.25, 13.0);
    // A crane and barrels on the deck.
    c.b.rod(V::at(a * 0.6, -a * 0.5, 3.0), V::at(a * 0.6, -a * 0.5, 36.0), 1.1, {Ramp::Wood, 4});
    c.b.rod(V::at(a * 0.6, -a * 0.5, 34.0), V::at(a * 1.0, -a * 0.1, 30.0), 0.9, {Ramp::Wood, 4});
    c.b.rod(V::at(a * 1.0, -a * 0.1, 30.0), V::at(a * 1.0, -a * 0.1, 14.0), 0.3, {Ramp::Thatch, 8});
    for (int i = 0; i < 3; ++i) c.b.ball(a * 0.2 + 0.15 * i, a * 0.6, 6.0, 2.8, {Ramp::Wood, 5 + i % 2});
    c.b.flag(a * 0.6, -a * 0.5, 36.0, 10.0);
    return top;
}

double tower(Ctx& c, int) {
    // The size parameter has no name because a tower's half width depends on age alone: 0.3 cells
    // at age 0 and 0.39 at age 3.
    const double r = 0.3 + 0.03 * c.age;
    if (c.age == 0) {
        // A wooden lookout on stilts with a torch.
        for (const auto& [u, v] : {std::pair{-r, -r}, std::pair{r, -r}, std::pair{-r, r}, std::pair{r, r}})
            c.b.rod(V::at(u, v, 0.0), V::at(u * 0.8, v * 0.8, 40.0), 1.0, {Ramp::Wood, 4});
        c.b.rod(V::at(-r, r, 14.0), V::at(r, r, 26.0), 0.6, {Ramp::Wood, 5});
        c.b.rod(V::at(r, -r, 14.0), V::at(r, r, 26.0), 0.6, {Ramp::Wood, 5});
        c.b.box(-r, -r, r, r, 40.0, 44.0, c.st.wood, M::planks({Ramp::Wood, 5}, 3.0, 71));
        c.b.ball(r * 0.6, r * 0.6, 49.0, 2.2, {Ramp::Fire, 9});
        return 54.0;
    }
    // The outpost has returned by now, so this sees ages 1 to 3 and gives shafts of 60, 74 and 88.
    const double h = 46.0 + 14.0 * c.age;
    c.b.box(-r - 0.05, -r - 0.05, r + 0.05, r + 0.05, 0.0, 5.0, c.st.stone, c.st.stone);
    c.b.box(-r, -r, r, r, 5.0, h, c.age == 1 ? M::plinth(c.st.wood, c.st.stone, 24.0) : c.st.stone, c.st.roof_top);
    windows_v(c, -r, r, r, h - 14.0, h - 8.0, 1);
    windows_u(c, -r, r, r, h - 14.0, h - 8.0, 1);
    door_v(c, 0.0, r, 0.15, 10.0);
    if (c.age >= 2) c.b.battlements(-r - 0.03, -r - 0.03, r + 0.03, r + 0.03, h, 4.0, c.st.stone);
    // Where the style has cone tops, the tower of age 3 stays open and ends with its battlements
    // at 88 + 4 = 92. Other cases get a cap, which starts 4 higher when there are battlements
    // under it.
    const double top = c.age == 3 && c.st.tower_top == TowerTop::Cone
                           ? h + 4.0
                           : tower_cap(c, 0.0, 0.0, r, h + (c.age >= 2 ? 4.0 : 0.0));
    c.b.flag(0.0, 0.0, top - 2.0, 10.0);
    return top + 10.0;
}

// Wall piece k: 0 along y, 1 along x, 2 a post, 3 and 4 the diagonals.
double wall_piece(Ctx& c, int piece, bool palisade) {
    const double w = palisade ? 0.1 : 0.17, h = palisade ? 22.0 : 26.0;
    std::vector<Vec2d> foot;
    // The straight outlines run the full cell from -0.5 to 0.5, so pieces in neighbouring cells
    // touch. The diagonals go from corner to corner; a shift of w * 0.7 on both axes is about w at
    // right angles to the line, which keeps them nearly as thick as the straight ones.
    switch (piece) {
        case 0: foot = {{-w, -0.5}, {w, -0.5}, {w, 0.5}, {-w, 0.5}}; break;
        case 1: foot = {{-0.5, -w}, {0.5, -w}, {0.5, w}, {-0.5, w}}; break;
        case 3:
            foot = {{0.5 + w * 0.7, -0.5 + w * 0.7},
                    {-0.5 + w * 0.7, 0.5 + w * 0.7},
                    {-0.5 - w * 0.7, 0.5 - w * 0.7},
                    {0.5 - w * 0.7, -0.5 - w * 0.7}};
            break;
        case 4:
            foot = {{-0.5 - w * 0.7, -0.5 + w * 0.7},
                    {0.5 - w * 0.7, 0.5 + w * 0.7},
                    {0.5 + w * 0.7, 0.5 - w * 0.7},
                    {-0.5 + w * 0.7, -0.5 - w * 0.7}};
            break;
        // A square post, 1.4 times as thick as the wall. Piece numbers outside 0..4 end up here
        // too.
        default: foot = {{-w * 1.4, -w * 1.4}, {w * 1.4, -w * 1.4}, {w * 1.4, w * 1.4}, {-w * 1.4, w * 1.4}}; break;
    }
    if (palisade) {
        // Sharpened stakes along the piece's line.
        const Vec2d a = piece == 2 ? Vec2d{0, 0} : Vec2d{(foot[0].x + foot[3].x) * 0.5, (foot[0].y + foot[3].y) * 0.5};
        const Vec2d b = piece == 2 ? Vec2d{0, 0} : Vec2d{(foot[1].x + foot[2].x) * 0.5, (foot[1].y + foot[2].y) * 0.5};
        const int n = piece == 2 ? 3 : 9;
        for (int i = 0; i < n; ++i) {
            const double t = n == 1 ? 0.5 : static_cast<double>(i) / (n - 1);
            Vec2d p = piece == 2 ? Vec2d{-0.08 + 0.08 * i, 0.08 - 0.08 * i} : a + (b - a) * t;
            if (piece == 1 || piece == 0) p = Vec2d{p.x, p.y};
            // The stakes' heights repeat as 22, 20 and 18, with a point of 4 on top, so the
            // tallest matches the h + 4 returned.
            const double hh = h - 2.0 * ((i * 7) % 3);
            c.b.rod(V::at(p.x, p.y, 0.0), V::at(p.x, p.y, hh), 3.2, {Ramp::Wood, 5 + i % 2});
            c.b.rod(V::at(p.x, p.y, hh), V::at(p.x, p.y, hh + 4.0), 1.6, {Ramp::Wood, 7});
        }
        return h + 4.0;
    }
    c.b.prism(foot, 0.0, h, c.st.stone, M::speckled({Ramp::Stone, 8}, 5));
    // Merlons along the top.
    const int n = piece == 2 ? 1 : 4;
    for (int i = 0; i < n; ++i) {
        // Four merlons sit at 1, 3, 5 and 7 eighths of the cell, so their spacing of a quarter
        // carries on across the border to the next cell. A post has one in its middle, where p
        // stays at 0.
        const double t = n == 1 ? 0.5 : (i + 0.5) / n;
        Vec2d p{0, 0};
        if (piece == 0) p = {0, -0.5 + t};
        else if (piece == 1) p = {-0.5 + t, 0};
        else if (piece == 3) p = {0.5 - t, -0.5 + t};
        else if (piece == 4) p = {-0.5 + t, -0.5 + t};
        c.b.box(p.x - w * 0.7, p.y - w * 0.7, p.x + w * 0.7, p.y + w * 0.7, h, h + 5.0, c.st.stone,
                M::speckled({Ramp::Stone, 8}, 6));
    }
    return h + 5.0;
}

double gate(Ctx& c, int axis) {
    const double h = 30.0;
    const bool along_u = axis == 0;
    // Lets the gate be laid out once, as along and across its axis; for an axis other than 0 the
    // two are swapped when the box is drawn.
    auto box = [&](double a0, double b0, double a1, double b1, double z0, double z1, const M::Fn& w, const M::Fn& t) {
        if (along_u) c.b.box(a0, b0, a1, b1, z0, z1, w, t);
        else c.b.box(b0, a0, b1, a1, z0, z1, w, t);
    };
    // Two towers at the ends and an arch between, the doors in the middle.
    box(-1.5, -0.35, -0.75, 0.35, 0.0, h + 10.0, c.st.stone, c.st.roof_top);
    // The arch spans 20 to 30 and the doors fill the opening below. With its towers the gate is 3
    // cells long, from -1.5 to 1.5, and footprint must state the same length.
    box(-0.75, -0.2, 0.75, 0.2, 20.0, h, c.st.stone, c.st.roof_top);
    box(-0.7, -0.03, 0.7, 0.03, 0.0, 20.0, M::planks({Ramp::Wood, 3}, 3.0, 81), M::flat({Ramp::Wood, 3}));
    box(0.75, -0.35, 1.5, 0.35, 0.0, h + 10.0, c.st.stone, c.st.roof_top);
    for (double t : {-1.45, -1.2, -0.95, 0.8, 1.05, 1.3})
        box(t, -0.35, t + 0.14, -0.2, h + 10.0, h + 15.0, c.st.stone, c.st.stone);
    for (double t : {-1.45, -1.2, -0.95, 0.8, 1.05, 1.3})
        box(t, 0.2, t + 0.14, 0.35, h + 10.0, h + 15.0, c.st.stone, c.st.stone);
    if (along_u) c.b.flag(1.1, 0.0, h + 15.0, 10.0);
    else c.b.flag(0.0, 1.1, h + 15.0, 10.0);
    return h + 25.0;
}

double castle(Ctx& c, int n) {
    const double a = n * 0.5 - 0.25;
    const double wall = 30.0;
    // Back towers, curtain walls, the keep, front towers.
    round_tower(c, -a, -a, 0.38, wall + 14.0);
    c.b.box(-a, -a - 0.12, a, -a + 0.12, 0.0, wall, c.st.stone, c.st.roof_top);
    c.b.box(-a - 0.12, -a, -a + 0.12, a, 0.0, wall, c.st.stone, c.st.roof_top);
    round_tower(c, a, -a, 0.38, wall + 14.0);
    round_tower(c, -a, a, 0.38, wall + 14.0);
    const double k = 0.75;
    c.b.box(-k, -k, k, k, 0.0, wall + 34.0, c.st.stone, c.st.roof_top);
    windows_v(c, -k, k, k, wall + 18.0, wall + 26.0, 2);
    windows_u(c, -k, k, k, wall + 18.0, wall + 26.0, 2);
    double top;
    // Sweep styles roof the keep over; others leave it open behind battlements, with the top at 30
    // + 34 + 5 = 69.
    if (c.st.tower_top == TowerTop::Sweep) top = tower_cap(c, 0.0, 0.0, k, wall + 34.0);
    else {
        c.b.battlements(-k, -k, k, k, wall + 34.0, 5.0, c.st.stone);
        top = wall + 39.0;
    }
    // a is the middle line of walls 0.24 cells thick, so the door goes on the outer face at a +
    // 0.12.
    c.b.box(-a, a - 0.12, a, a + 0.12, 0.0, wall, c.st.stone, c.st.roof_top);
    c.b.box(a - 0.12, -a, a + 0.12, a, 0.0, wall, c.st.stone, c.st.roof_top);
    c.b.battlements(-a, a - 0.12, a, a + 0.12, wall, 4.0, c.st.stone);
    c.b.battlements(a - 0.12, -a, a + 0.12, a, wall, 4.0, c.st.stone);
    door_v(c, 0.0, a + 0.12, 0.4, 20.0);
    round_tower(c, a, a, 0.42, wall + 16.0);
    c.b.flag(0.0, 0.0, top, 16.0);
    c.b.flag(a, -a, wall + 40.0, 10.0, 1);
    c.b.flag(-a, a, wall + 40.0, 10.0, 1);
    return top + 16.0;
}

void awning(Ctx& c, double u0, double v0, double u1, double v1, double z, Ramp stripe) {
    for (const auto& [u, v] : {std::pair{u1, v1}, std::pair{u0, v1}, std::pair{u1, v0}})
        c.b.rod(V::at(u, v, 0.0), V::at(u, v, z), 0.8, {Ramp::Wood, 4});
    // The cloth falls from z + 6 at the back to z at the front and hangs 0.1 cells over the posts.
    c.b.face({V::at(u0, v0, z + 6.0), V::at(u1, v0, z + 6.0), V::at(u1, v1 + 0.1, z), V::at(u0, v1 + 0.1, z)},
             V::at(1, 0, 0) - V::at(0, 0, 0), [stripe](double s, double, int light) {
                 return SamplePalette::pixel(std::fmod(s, 8.0) < 4.0 ? stripe : Ramp::Plaster,
                                             (stripe == Ramp::Plaster ? 9 : 5) + light);
             });
    c.b.box(u0 + 0.05, v1 - 0.2, u1 - 0.05, v1 - 0.05, 0.0, 8.0, c.st.wood, M::flat({Ramp::Wood, 6}));
    c.b.ball((u0 + u1) * 0.5, v1 - 0.12, 10.0, 2.0, {Ramp::Red, 5});
    c.b.ball((u0 + u1) * 0.5 + 0.1, v1 - 0.12, 10.0, 2.0, {Ramp::Gold, 8});
}

double market(Ctx& c, int n) {
    const double a = n * 0.5 - 0.2;
    // The hall keeps to the back corner, which leaves room for the stalls beside and before it:
    // the first starts at 0.45 a, past the hall's end at 0.3 a.
    const double top = hall(c, -a, -a, a * 0.3, a * 0.1, 28.0, 22.0, true);
    door_v(c, -a * 0.3, a * 0.1, 0.3, 15.0);
    windows_u(c, -a, a * 0.1, a * 0.3, 14.0, 20.0, 2);
    awning(c, a * 0.45, -a, a, -a * 0.35, 18.0, Ramp::Red);
    awning(c, -a, a * 0.35, -a * 0.35, a, 18.0, Ramp::Player);
    awning(c, a * 0.3, a * 0.35, a * 0.95, a, 18.0, Ramp::Gold);
    c.b.ball(0.0, 0.25, 3.0, 3.0, {Ramp::Wood, 5});
    c.b.ball(0.15, 0.3, 3.0, 3.0, {Ramp::Wood, 6});
    return top;
}

double blacksmith(Ctx& c, int n) {
    const double a = n * 0.5 - 0.25;
    const double top = hall(c, -a, -a, a, a * 0.2, 26.0, 22.0, true);
    c.b.box(-a * 0.2, a * 0.2 - 0.02, a * 0.3, a * 0.2 + 0.02, 0.0, 16.0, M::flat({Ramp::Fire, 8}),
            M::flat({Ramp::Fire, 8}));
    // The chimney begins at 20, below the eaves at 26, and ends 10 above the roof's top, so it
    // passes through the roof at whatever pitch the style has.
    c.b.box(-a * 0.8, -a * 0.6, -a * 0.5, -a * 0.3, 20.0, top + 10.0, c.st.stone, M::flat({Ramp::Grey, 1}));
    // Three puffs of smoke at 14, 20 and 26 above the roof, one by one larger and further back.
    // The returned top makes room for them.
    for (int i = 0; i < 3; ++i)
        c.b.ball(-a * 0.65 - 0.08 * i, -a * 0.45 - 0.1 * i, top + 14.0 + 6.0 * i, 3.0 + i, {Ramp::Grey, 5 - i});
    // The anvil and a water barrel in front.
    c.b.box(a * 0.3, a * 0.5, a * 0.55, a * 0.62, 0.0, 5.0, M::flat({Ramp::Wood, 3}), M::flat({Ramp::Wood, 4}));
    c.b.box(a * 0.25, a * 0.48, a * 0.6, a * 0.64, 5.0, 8.0, M::flat({Ramp::Slate, 3}), M::flat({Ramp::Slate, 5}));
    c.b.ball(-a * 0.3, a * 0.6, 4.0, 3.2, {Ramp::Wood, 5});
    windows_u(c, -a, a * 0.2, a, 13.0, 19.0, 2);
    return top + 30.0;
}

double monastery(Ctx& c, int n) {
    const double a = n * 0.5 - 0.2;
    double top = hall(c, -a, -a * 0.6, a * 0.4, a * 0.6, 30.0, 26.0, true);
    windows_v(c, -a, a * 0.4, a * 0.6, 14.0, 24.0, 3);
    // The bell tower at the front end.
    const double t = 0.32;
    const double tu = a * 0.4 + t, tv = 0.0;
    // Style 3 has a dome over the hall and a slim round tower at the front corner; 70 plus its
    // cone of 16 gives 86. It returns before the gold ornament at the end is added.
    if (c.style == 3) {
        c.b.dome(-a * 0.3, 0.0, a * 0.55, 33.0, 30.0, c.st.dome);
        c.b.cylinder(tu, a * 0.6, 0.14, 0.0, 70.0, c.st.wall, c.st.roof_top);
        c.b.cone(tu, a * 0.6, 0.16, 70.0, 16.0, c.st.dome);
        top = 86.0;
    } else {
        c.b.box(tu - t, tv - t, tu + t, tv + t, 0.0, 62.0, c.st.stone, c.st.roof_top);
        c.b.box(tu + t, tv - 0.08, tu + t + 0.02, tv + 0.08, 44.0, 54.0, M::flat({Ramp::Grey, 1}),
                M::flat({Ramp::Grey, 1}));
        door_u(c, tv, tu + t, 0.25, 16.0);
        // Cone styles get a four-sided spire of 40 here, to suit the square shaft, where tower_cap
        // would set a round cone on it.
        if (c.st.tower_top == TowerTop::Cone) {
            c.b.hip(tu - t, tv - t, tu + t, tv + t, 62.0, 40.0, c.st.dome, 0.04);
            top = 102.0;
        } else top = tower_cap(c, tu, tv, t, 62.0);
    }
    if (c.style == 3) return top;
    c.b.rod(V::at(tu, tv, top), V::at(tu, tv, top + 10.0), 0.7, {Ramp::Gold, 7});
    // Going up in u and down in v by the same amount moves straight to the right on the screen, so
    // the crossbar looks level.
    c.b.rod(V::at(tu - 0.04, tv + 0.04, top + 7.0), V::at(tu + 0.04, tv - 0.04, top + 7.0), 0.6, {Ramp::Gold, 7});
    return top + 10.0;
}

double university(Ctx& c, int n) {
    const double a = n * 0.5 - 0.2;
    const double top = hall(c, -a, -a, a, a * 0.1, 30.0, 18.0, true);
    // A colonnade along the front and an observatory dome.
    c.b.box(-a, a * 0.1, a, a * 0.1 + 0.35, 0.0, 3.0, c.st.stone, c.st.stone);
    for (int i = 0; i <= 6; ++i) {
        const double u = -a + 0.08 + (2.0 * a - 0.16) * i / 6.0;
        c.b.rod(V::at(u, a * 0.1 + 0.3, 3.0), V::at(u, a * 0.1 + 0.3, 28.0), 1.6, {Ramp::Plaster, 10});
    }
    c.b.box(-a, a * 0.1, a, a * 0.1 + 0.36, 28.0, 32.0, M::flat({Ramp::Plaster, 9}), M::flat({Ramp::Plaster, 10}));
    // The drum reaches from 14 below the roof's top to 4 above it, so it moves along with the
    // roof's pitch. The dome of 16 on it makes the result top + 20.
    c.b.cylinder(a * 0.5, -a * 0.5, 0.4, top - 14.0, top + 4.0, c.st.stone, c.st.roof_top);
    c.b.dome(a * 0.5, -a * 0.5, 0.38, top + 4.0, 16.0, M::tiles({Ramp::Copper, 6}, 3.0, 3.0, 99));
    return top + 20.0;
}

double archery_range(Ctx& c, int n) {
    const double a = n * 0.5 - 0.2;
    const double top = hall(c, -a, -a, a * 0.1, a, 24.0, 20.0, false);
    door_u(c, 0.0, a * 0.1, 0.3, 14.0);
    windows_u(c, -a, a, a * 0.1, 12.0, 18.0, 3);
    // Targets on stands in the yard.
    for (int i = 0; i < 2; ++i) {
        const double v = -a * 0.5 + a * 0.9 * i;
        const double u = a * 0.65;
        c.b.rod(V::at(u, v, 0.0), V::at(u + 0.05, v, 10.0), 0.7, {Ramp::Wood, 4});
        c.b.rod(V::at(u, v + 0.15, 0.0), V::at(u, v + 0.1, 9.0), 0.6, {Ramp::Wood, 4});
        const Vec3d ctr = V::at(u, v, 12.0);
        // An upright rectangle, 10 high and, along the diagonal of x and y, about 14.14 wide. The
        // offsets are in scene units from the placed centre, not in cells.
        c.b.face({ctr + Vec3d{-5, -5, -5}, ctr + Vec3d{5, 5, -5}, ctr + Vec3d{5, 5, 5}, ctr + Vec3d{-5, -5, 5}},
                 {1, 1, 0}, [](double s, double t, int light) {
                     const double dx = s - 7.07, dy = t - 5.0;
                     // Scales by the squares of half width, 50, and half height, 25, so 1 is the
                     // edge of the largest ellipse that fits. Pixels beyond it are transparent,
                     // which cuts a round target out of the rectangle; 0.15, 0.45 and 0.75 part
                     // the rings.
                     const double r2 = dx * dx / 50.0 + dy * dy / 25.0;
                     if (r2 > 1.0) return Pixel{0, 0, 0, 0};
                     return SamplePalette::pixel(r2 < 0.15   ? Ramp::Red
                                                 : r2 < 0.45 ? Ramp::Plaster
                                                 : r2 < 0.75 ? Ramp::Red
                                                             : Ramp::Thatch,
                                                 (r2 < 0.45 && r2 >= 0.15 ? 9 : 5) + light);
                 });
    }
    return top;
}

double stable(Ctx& c, int n) {
    const double a = n * 0.5 - 0.2;
    const double top = hall(c, -a, -a, a, a * 0.05, 22.0, 22.0, true);
    for (int i = 0; i < 3; ++i) {
        // The doors sit in the middle of three equal parts; with a = 1.3 they are at -0.87, 0 and
        // 0.87.
        const double u = -a + (2.0 * a) * (i + 0.5) / 3.0;
        c.b.box(u - 0.17, a * 0.05, u + 0.17, a * 0.05 + 0.03, 0.0, 16.0, M::planks({Ramp::Wood, 3}, 2.5, 61 + i),
                M::flat({Ramp::Wood, 3}));
    }
    // Hay and a paddock fence.
    c.b.ball(a * 0.6, a * 0.5, 3.0, 4.0, {Ramp::Thatch, 8});
    c.b.ball(a * 0.45, a * 0.65, 3.0, 4.0, {Ramp::Thatch, 7});
    for (int i = 0; i <= 6; ++i) {
        const double t = -a + 2.0 * a * i / 6.0;
        c.b.rod(V::at(t, a, 0.0), V::at(t, a, 9.0), 0.7, {Ramp::Wood, 5});
    }
    c.b.rod(V::at(-a, a, 7.0), V::at(a, a, 7.0), 0.5, {Ramp::Wood, 6});
    c.b.rod(V::at(-a, a, 4.0), V::at(a, a, 4.0), 0.5, {Ramp::Wood, 6});
    return top;
}

double siege_workshop(Ctx& c, int n) {
    const double a = n * 0.5 - 0.2;
    const double top = shed(c, -a, -a, a * 0.6, a * 0.5, 30.0);
    // A half-made catapult and timbers.
    c.b.box(a * 0.1, a * 0.65, a * 0.8, a * 0.95, 4.0, 8.0, M::planks({Ramp::Wood, 5}, 3.0, 55),
            M::flat({Ramp::Wood, 5}));
    c.b.rod(V::at(a * 0.2, a * 0.97, 4.0), V::at(a * 0.2, a * 1.0, 4.0), 4.0, {Ramp::Wood, 3});
    c.b.rod(V::at(a * 0.7, a * 0.97, 4.0), V::at(a * 0.7, a * 1.0, 4.0), 4.0, {Ramp::Wood, 3});
    // The arm starts on the frame's top at 8, and the ball sits at its far end, so the two must be
    // moved together.
    c.b.rod(V::at(a * 0.45, a * 0.8, 8.0), V::at(a * 0.1, a * 0.8, 28.0), 1.2, {Ramp::Wood, 6});
    c.b.ball(a * 0.1, a * 0.8, 29.0, 2.5, {Ramp::Wood, 3});
    log_pile(c, -a * 0.6, a * 0.75, 3);
    return top;
}

double wonder(Ctx& c, int n) {
    const double a = n * 0.5 - 0.2;
    c.b.box(-a, -a, a, a, 0.0, 8.0, c.st.stone, c.st.stone);
    c.b.box(-a + 0.3, -a + 0.3, a - 0.3, a - 0.3, 8.0, 16.0, c.st.stone, c.st.stone);
    const double b = a - 0.6;
    double top;
    // Shapes hang on the style number here, and heights are fixed values that ignore the roof
    // pitch, so top must be changed by hand along with them.
    switch (c.style) {
        case 3:
            c.b.box(-b, -b, b, b, 16.0, 60.0, c.st.wall, c.st.roof_top);
            c.b.dome(0.0, 0.0, b * 0.95, 60.0, 70.0, c.st.dome);
            for (const auto& [u, v] : {std::pair{-a + 0.15, -a + 0.15}, std::pair{a - 0.15, -a + 0.15},
                                       std::pair{-a + 0.15, a - 0.15}, std::pair{a - 0.15, a - 0.15}}) {
                c.b.cylinder(u, v, 0.13, 0.0, 120.0, c.st.wall, c.st.roof_top);
                c.b.cone(u, v, 0.16, 120.0, 18.0, c.st.dome);
            }
            top = 138.0;
            break;
        case 4: {
            // Five tiers, one by one a fifth narrower. A tier is 18 of wall and 12 of roof but the
            // next begins 24 up, so it stands 6 deep in the roof below. z ends at 16 + 5 * 24 =
            // 136, which puts the top at 154.
            double z = 16.0, r = b;
            for (int i = 0; i < 5; ++i) {
                c.b.box(-r * 0.8, -r * 0.8, r * 0.8, r * 0.8, z, z + 18.0, c.st.wall, c.st.roof_top);
                c.b.sweep(-r * 0.8, -r * 0.8, r * 0.8, r * 0.8, z + 18.0, 12.0, c.st.roof, 0.25);
                z += 24.0, r *= 0.8;
            }
            c.b.rod(V::at(0, 0, z), V::at(0, 0, z + 18.0), 1.0, {Ramp::Gold, 7});
            top = z + 18.0;
            break;
        }
        case 2:
            c.b.box(-b, -b, b, b, 16.0, 18.0, c.st.stone, c.st.stone);
            for (int i = 0; i <= 7; ++i) {
                const double t = -b + 2.0 * b * i / 7.0;
                c.b.rod(V::at(t, -b, 18.0), V::at(t, -b, 62.0), 2.4, {Ramp::Plaster, 10});
                c.b.rod(V::at(-b, t, 18.0), V::at(-b, t, 62.0), 2.4, {Ramp::Plaster, 10});
            }
            c.b.box(-b + 0.3, -b + 0.3, b - 0.3, b - 0.3, 18.0, 62.0, c.st.wall, c.st.roof_top);
            for (int i = 0; i <= 7; ++i) {
                const double t = -b + 2.0 * b * i / 7.0;
                c.b.rod(V::at(t, b, 18.0), V::at(t, b, 62.0), 2.4, {Ramp::Plaster, 10});
                c.b.rod(V::at(b, t, 18.0), V::at(b, t, 62.0), 2.4, {Ramp::Plaster, 10});
            }
            c.b.box(-b - 0.05, -b - 0.05, b + 0.05, b + 0.05, 62.0, 70.0, M::flat({Ramp::Plaster, 9}),
                    M::flat({Ramp::Plaster, 10}));
            c.b.gable(-b, -b, b, b, 70.0, 34.0, true, c.st.roof, M::smooth({Ramp::Plaster, 9}, 3));
            top = 104.0;
            break;
        case 1:
            c.b.box(-b, -b, b, b, 16.0, 50.0, c.st.wall, c.st.roof_top);
            // This roof reaches 90 but the next block starts at 70, and the topmost starts at 110
            // inside a roof that ends at 130. The overlap keeps gaps from opening above the
            // slopes.
            c.b.gable(-b, -b, b, b, 50.0, 40.0, true, c.st.roof, c.st.wall, 0.15);
            c.b.box(-b * 0.5, -b * 0.5, b * 0.5, b * 0.5, 70.0, 100.0, c.st.wall, c.st.roof_top);
            c.b.gable(-b * 0.5, -b * 0.5, b * 0.5, b * 0.5, 100.0, 30.0, false, c.st.roof, c.st.wall, 0.12);
            c.b.box(-0.2, -0.2, 0.2, 0.2, 110.0, 140.0, c.st.wall, c.st.roof_top);
            c.b.hip(-0.2, -0.2, 0.2, 0.2, 140.0, 30.0, c.st.roof, 0.05);
            top = 170.0;
            break;
        case 0:
        default:
            c.b.box(-b, -b * 0.55, b, b * 0.55, 16.0, 64.0, c.st.stone, c.st.roof_top);
            c.b.gable(-b, -b * 0.55, b, b * 0.55, 64.0, 34.0, true, M::tiles({Ramp::Slate, 5}, 3.0, 4.0, 8),
                      c.st.stone);
            for (double v : {-b * 0.55, b * 0.55}) {
                c.b.box(b - 0.15, v - 0.32, b + 0.45, v + 0.32, 0.0, 110.0, c.st.stone, c.st.roof_top);
                c.b.hip(b - 0.15, v - 0.32, b + 0.45, v + 0.32, 110.0, 50.0, M::tiles({Ramp::Slate, 5}, 3.0, 4.0, 9),
                        0.03);
            }
            windows_u(c, -b * 0.5, b * 0.5, b + 0.45, 50.0, 70.0, 1);
            top = 160.0;
            break;
    }
    c.b.flag(a - 0.1, a - 0.1, 16.0, 18.0);
    return top;
}

double plaza(Ctx& c, int n) {
    // The paving reaches beyond the plot and grows with age: for four cells a is 2.3 at age 0 and
    // 2.75 at age 3.
    const double a = n * 0.5 + 0.3 + 0.15 * c.age;
    c.b.face({V::at(-a, -a, 0.2), V::at(a, -a, 0.2), V::at(a, a, 0.2), V::at(-a, a, 0.2)}, V::at(1, 0, 0),
             M::blocks({Ramp::Stone, 7 - (c.age % 2)}, 6.0, 8.0, 31 + c.age));
    return 1.0;
}

double rubble(Ctx& c, int n) {
    const double a = n * 0.5 - 0.1;
    c.b.face({V::at(-a, -a, 0.2), V::at(a, -a, 0.2), V::at(a, a, 0.2), V::at(-a, a, 0.2)}, V::at(1, 0, 0),
             M::speckled({Ramp::Dirt, 3}, 41));
    const int count = 10 * n;
    for (int i = 0; i < count; ++i) {
        // Index and size place a piece, not the order's seed, so two heaps of one size look alike.
        const uint32_t h = Painter::hash(i, n, 0xab);
        // Remainder and quotient of one hash serve as two separate positions; 0..96 over 96 and
        // 0..88 over 88 cover the square up to both edges.
        const double u = -a + 2.0 * a * (h % 97) / 96.0, v = -a + 2.0 * a * (h / 97 % 89) / 88.0;
        // Hashes divisible by 4 become fallen beams. In the other branch h % 4 is 1 to 3, so the
        // stones take shades 5 to 7.
        if (h % 4 == 0) {
            c.b.rod(V::at(u, v, 1.0), V::at(u + 0.2, v - 0.1 + 0.05 * (h % 5), 2.0), 1.2,
                    {Ramp::Wood, 2 + static_cast<int>(h % 3)});
        } else {
            c.b.ball(u, v, 1.5, 1.8 + (h % 3), {Ramp::Stone, 4 + static_cast<int>(h % 4)});
        }
    }
    return 6.0;
}

double draw_kind(Ctx& c, ArtKind kind, int n, int variant) {
    // Kinds without a case are drawn as a house. variant is the piece for walls and the axis for a
    // gate; the others ignore it.
    switch (kind) {
        case ArtKind::TownCenter: return town_center(c, n);
        case ArtKind::House: return house(c, n);
        case ArtKind::Barracks: return barracks(c, n);
        case ArtKind::Mill: return mill(c, n);
        case ArtKind::LumberCamp: return lumber_camp(c, n);
        case ArtKind::MiningCamp: return mining_camp(c, n);
        case ArtKind::Farm: return farm(c, n);
        case ArtKind::Dock: return dock(c, n);
        case ArtKind::Tower: return tower(c, n);
        case ArtKind::Wall: return wall_piece(c, variant, false);
        case ArtKind::Palisade: return wall_piece(c, variant, true);
        case ArtKind::Gate: return gate(c, variant);
        case ArtKind::Castle: return castle(c, n);
        case ArtKind::Market: return market(c, n);
        case ArtKind::Blacksmith: return blacksmith(c, n);
        case ArtKind::Monastery: return monastery(c, n);
        case ArtKind::University: return university(c, n);
        case ArtKind::ArcheryRange: return archery_range(c, n);
        case ArtKind::Stable: return stable(c, n);
        case ArtKind::SiegeWorkshop: return siege_workshop(c, n);
        case ArtKind::Wonder: return wonder(c, n);
        case ArtKind::TcPlaza: return plaza(c, n);
        case ArtKind::Rubble: return rubble(c, n);
        default: return house(c, n);
    }
}

bool casts_shadow(ArtKind kind) {
    return kind != ArtKind::Farm && kind != ArtKind::TcPlaza && kind != ArtKind::Rubble && kind != ArtKind::Foundation;
}

// The footprint a gate covers along its axis.
void footprint(ArtKind kind, int n, int variant, double& u0, double& v0, double& u1, double& v1) {
    const double a = n * 0.5;
    u0 = v0 = -a, u1 = v1 = a;
    // A gate overrides the square: it is 3 by 1 cells whatever n says.
    if (kind == ArtKind::Gate) {
        if (variant == 0) v0 = -0.5, v1 = 0.5, u0 = -1.5, u1 = 1.5;
        else u0 = -0.5, u1 = 0.5, v0 = -1.5, v1 = 1.5;
    }
}

ArtFrame render(const ArtSpec& order, ArtKind kind, ArtStage stage, int variant) {
    const int n = order.size > 0 ? order.size : BuildingArt::default_size(kind);
    // The gate's default size is 1, but its picture is 3 cells long, so the canvas goes by span.
    const int span = kind == ArtKind::Gate ? 3 : n;
    // Four cells give a canvas of 468 by 496 with the origin at 234, 368: most of the extra 300 in
    // height lies above the ground point, where the building rises.
    const int w = span * 97 + 80, h = span * 49 + 300;
    const Vec2d origin{w / 2.0, h - span * 24.5 - 30.0};
    const BuildingStyle style = BuildingStyle::of(order.style);
    Image canvas(w, h);
    Painter painter(canvas);
    SpriteScene scene(origin);
    IsoBuilder b(scene);
    Ctx c{b, style, order.style, std::clamp(order.age, 0, 3), order.seed};
    double u0, v0, u1, v1;
    footprint(kind, n, variant, u0, v0, u1, v1);
    if (stage == ArtStage::Complete) {
        // Measure the height first on a throwaway scene, for the shadow.
        SpriteScene probe(origin);
        // The shadow goes into the scene before the building, but its length depends on the height
        // the building reports after drawing. So the kind is drawn twice, first into a scene that
        // is not painted. This needs drawing functions that give the same result both times, so
        // they must not keep state between calls.
        IsoBuilder pb(probe);
        Ctx pc{pb, style, order.style, c.age, order.seed};
        const double top = draw_kind(pc, kind, n, variant);
        // Tops above 60 count as 60, so the last argument stays at 30 or less; the shadow's base
        // is 0.7 of the footprint.
        if (casts_shadow(kind)) b.shadow(u0 * 0.7, v0 * 0.7, u1 * 0.7, v1 * 0.7, std::min(top, 60.0) * 0.5);
        draw_kind(c, kind, n, variant);
    } else {
        SpriteScene probe(origin);
        IsoBuilder pb(probe);
        Ctx pc{pb, style, order.style, c.age, order.seed};
        const double top = kind == ArtKind::Foundation ? 40.0 : draw_kind(pc, kind, n, variant);
        b.site(u0 + 0.1, v0 + 0.1, u1 - 0.1, v1 - 0.1);
        if (stage == ArtStage::Half) {
            // Cuts the building off at 40 percent of its height, but not below 8. A house with top
            // 48 ends at 19.2; the generic site, with its assumed 40, gets 16, just the height of
            // the box below.
            b.set_clip(std::max(8.0, top * 0.4));
            if (kind == ArtKind::Foundation) {
                b.box(u0 + 0.25, v0 + 0.25, u1 - 0.25, v1 - 0.25, 0.0, 16.0, style.stone,
                      BuildingMaterial::speckled({Ramp::Dirt, 5}, 3));
            } else {
                draw_kind(c, kind, n, variant);
            }
            // Lifts the clip again, so that it does not apply to the scaffold added next.
            b.set_clip(1e9);
        }
        // Scaffold and Half both get poles; walls and palisades get none. A house with top 48 gets
        // 28.8, and 50 is the limit.
        if (stage != ArtStage::Foundation && kind != ArtKind::Wall && kind != ArtKind::Palisade)
            b.scaffold(u0 + 0.15, v0 + 0.15, u1 - 0.15, v1 - 0.15, std::min(top * 0.6, 50.0));
    }
    // Shapes have to be in the scene before this, since it is what puts them on the canvas.
    scene.paint(painter);
    return painter.crop(static_cast<int>(origin.x), static_cast<int>(origin.y));
}

}  // namespace

// Relies on the enum's order: the buildings, Foundation, Rubble and TcPlaza must stay in one run.
bool BuildingArt::handles(ArtKind kind) { return kind >= ArtKind::TownCenter && kind <= ArtKind::TcPlaza; }

int BuildingArt::default_size(ArtKind kind) {
    switch (kind) {
        case ArtKind::TownCenter:
        case ArtKind::Castle:
        case ArtKind::Market:
        case ArtKind::SiegeWorkshop:
        case ArtKind::TcPlaza: return 4;
        case ArtKind::Wonder: return 5;
        case ArtKind::Barracks:
        case ArtKind::Farm:
        case ArtKind::Dock:
        case ArtKind::Blacksmith:
        case ArtKind::Monastery:
        case ArtKind::University:
        case ArtKind::ArcheryRange:
        case ArtKind::Stable: return 3;
        case ArtKind::Tower:
        case ArtKind::Wall:
        case ArtKind::Palisade:
        case ArtKind::Gate: return 1;
        default: return 2;
    }
}

int BuildingArt::default_frames(const ArtSpec& order) {
    if (order.kind == ArtKind::Wall || order.kind == ArtKind::Palisade) return 5;
    if (order.kind == ArtKind::Foundation) return 3;
    return 1;
}

std::vector<ArtFrame> BuildingArt::draw(const ArtSpec& order) {
    const int frames = order.frames > 0 ? order.frames : default_frames(order);
    std::vector<ArtFrame> out;
    if (order.kind == ArtKind::Foundation) {
        // The frame number is the stage: 0, 1 and 2 are Foundation, Scaffold and Half by their
        // place in ArtStage. Further frames repeat Half, and the order's own stage is ignored.
        for (int i = 0; i < frames; ++i)
            out.push_back(render(order, order.kind, static_cast<ArtStage>(std::min(i, 2)), 0));
        return out;
    }
    for (int i = 0; i < frames; ++i) {
        // Wall pieces take turns with the frame number, so frame 5 is piece 0 again. Other kinds
        // keep the order's variant, and asking for more frames repeats one picture.
        const int variant = order.kind == ArtKind::Wall || order.kind == ArtKind::Palisade ? i % 5 : order.variant;
        out.push_back(render(order, order.kind, order.stage, variant));
    }
    return out;
}

std::vector<ArtFrame> BuildingArt::construction(const ArtSpec& order) {
    std::vector<ArtFrame> out;
    // Gives these three stages whatever the order's frames and stage say.
    for (ArtStage s : {ArtStage::Foundation, ArtStage::Scaffold, ArtStage::Half})
        out.push_back(render(order, order.kind, s, order.variant));
    return out;
}

std::vector<ArtFrame> BuildingArt::pieces(const ArtFrame& picture, int count) {
    std::vector<ArtFrame> out;
    count = std::max(1, count);
    const int w = picture.picture.width();
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing spreads the remainder and makes a strip end where the next
        // begins: a width of 10 in three strips gives 0..3, 3..6 and 6..10.
        const int x0 = w * i / count, x1 = w * (i + 1) / count;
        // With fewer columns than strips some come out empty, as the first of three on a width of
        // 2. A 1 by 1 image takes the place, so the result still has count frames.
        if (x1 <= x0) {
            out.push_back({Image(1, 1), 0, 0});
            continue;
        }
        // Moving the hotspot by the strip's start makes the strips line up when drawn at one
        // position. It may fall outside its strip: a hotspot of 5 becomes -1 in a strip that
        // starts at 6.
        out.push_back({picture.picture.crop({x0, 0, x1 - x0, picture.picture.height()}), picture.hotspot_x - x0,
                       picture.hotspot_y});
    }
    return out;
}

}  // namespace quill
