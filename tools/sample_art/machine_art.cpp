/*
 * Turns one art order into cropped frames by rebuilding the whole machine from boxes, rods, balls
 * and flat faces for each facing and time step. draw() makes a fresh canvas, scene and Body, wraps
 * them in a Kit and passes that to the builder function for the kind. The builders work in
 * machine-local coordinates and animate from the action and t; Kit sends their points through Body
 * to IsoBuilder, which fills the scene. Death is handled outside the builders, by tilting and
 * sinking the Body, so they are given Idle for Die and Decay.
 */
#include "sample_art/machine_art.h"

#include <algorithm>
#include <cmath>

#include "sample_art/animal_art.h"
#include "sample_art/building_material.h"
#include "sample_art/figure_art.h"
#include "sample_art/iso_builder.h"
#include "sample_art/painter.h"
#include "sample_art/quadruped.h"
#include "sample_art/trig.h"

namespace quill {

namespace {

using M = BuildingMaterial;

// Degrees are used throughout, except where Trig::sin is called directly: that one takes radians.
double sind(double d) { return Trig::sin_deg(d); }
double cosd(double d) { return Trig::cos_deg(d); }

// Machine-local (x forward, y left, z up) to scene, with a tilt for wrecks.
struct Body {
    // Scene directions of the machine's forward and left axes. At heading 0, draw() sets forward
    // to (0, 1) and left to (1, 0).
    double fx, fy, lx, ly;
    Vec3d base;
    double pitch = 0.0, roll = 0.0;
    // Pitch turns x and z first, then roll turns y and the already pitched z, and the base is
    // added last. A positive pitch lifts the front, a positive roll lifts the left side. y has to
    // be computed before z is overwritten, because both use the pitched z.
    Vec3d operator()(Vec3d q) const {
        const double cp = cosd(pitch), sp = sind(pitch), cr = cosd(roll), sr = sind(roll);
        const double x = q.x * cp - q.z * sp;
        double z = q.x * sp + q.z * cp;
        const double y = q.y * cr - z * sr;
        z = q.y * sr + z * cr;
        return {base.x + x * fx + y * lx, base.y + x * fy + y * ly, base.z + z};
    }
    // Subtracting the image of the origin cancels the base, which leaves a pure rotation for
    // directions.
    Vec3d dir(Vec3d q) const { return (*this)(q) - (*this)({0, 0, 0}); }
};

// Holds references to the builder and the Body, so both must outlive it, and a later change to the
// Body's tilt or base would move whatever is added afterwards.
class Kit {
public:
    Kit(IsoBuilder& b, const Body& at) : _b(b), _at(at) {}

    // c is the centre and h the half extents: {0, 0, 7} with {14, 7, 2} spans x -14 to 14 and z 5
    // to 9. The centre serves as the inside point that lets turned-away faces be skipped. There is
    // no underside.
    void box(Vec3d c, Vec3d h, const M::Fn& walls, const M::Fn& top) {
        const Vec3d mid = _at(c);
        auto p = [&](double sx, double sy, double sz) { return _at(c + Vec3d{sx * h.x, sy * h.y, sz * h.z}); };
        _b.face({p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1)}, _at.dir({0, 1, 0}), walls, mid);
        _b.face({p(-1, 1, -1), p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1)}, _at.dir({0, -1, 0}), walls, mid);
        _b.face({p(1, 1, -1), p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1)}, _at.dir({-1, 0, 0}), walls, mid);
        _b.face({p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1)}, _at.dir({1, 0, 0}), walls, mid);
        _b.face({p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1)}, _at.dir({1, 0, 0}), top, mid);
    }
    void rod(Vec3d a, Vec3d b, double r, Ink ink) { _b.rod(_at(a), _at(b), r, ink); }
    void sphere(Vec3d c, double r, Ink ink) { _b.sphere(_at(c), r, ink); }
    // A wheel in the x-z plane at lateral y, spokes turned by `turn` degrees.
    void wheel(Vec3d c, double r, double turn) {
        // Twelve points, 30 degrees apart, make the rim. The discs get no inside point, so they
        // are drawn from either side.
        std::vector<Vec3d> rim;
        for (int a = 0; a < 360; a += 30) rim.push_back(_at(c + Vec3d{cosd(a) * r, 0.0, sind(a) * r}));
        _b.face(rim, _at.dir({1, 0, 0}), M::flat({Ramp::Wood, 3}));
        std::vector<Vec3d> inner;
        for (int a = 0; a < 360; a += 30)
            inner.push_back(_at(c + Vec3d{cosd(a) * r * 0.72, c.y > 0 ? 0.2 : -0.2, sind(a) * r * 0.72}));
        _b.face(inner, _at.dir({1, 0, 0}), M::flat({Ramp::Wood, 6}));
        // Four rods right across the hub look like eight spokes. The hub disc and the spokes sit
        // 0.2 and 0.3 outward from the rim, on the side given by the sign of c.y, so they lie on
        // the wheel's outer face.
        for (int k = 0; k < 4; ++k) {
            const double a = turn + 45.0 * k;
            rod(c + Vec3d{cosd(a) * r * 0.7, c.y > 0 ? 0.3 : -0.3, sind(a) * r * 0.7},
                c + Vec3d{-cosd(a) * r * 0.7, c.y > 0 ? 0.3 : -0.3, -sind(a) * r * 0.7}, 0.45, {Ramp::Wood, 2});
        }
    }
    // Goes without an inside point, so the face shows from front and back alike. Thin parts such
    // as sails, flags and covers rely on this.
    void face(std::initializer_list<Vec3d> pts, Vec3d along, const M::Fn& m) {
        std::vector<Vec3d> v;
        for (const Vec3d& p : pts) v.push_back(_at(p));
        _b.face(v, _at.dir(along), m);
    }
    // A hull from its deck outline (x, y) at z_deck, narrowing to 70% at z_keel.
    void hull(const std::vector<Vec2d>& outline, double z_deck, double z_keel, const M::Fn& sides, const M::Fn& deck) {
        // The average of the corners is both the centre the keel shrinks toward and, at mid
        // height, the inside point for hiding far sides. A corner 10 from it at the deck is 7 from
        // it at the keel.
        Vec2d c{};
        for (const Vec2d& p : outline) c = c + p * (1.0 / outline.size());
        const Vec3d mid = _at({c.x, c.y, (z_deck + z_keel) * 0.5});
        std::vector<Vec3d> top;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            // The modulo joins the last corner to the first, which closes the stern.
            const Vec2d a = outline[i], b = outline[(i + 1) % outline.size()];
            const Vec2d a2 = c + (a - c) * 0.7, b2 = c + (b - c) * 0.7;
            _b.face({_at({a2.x, a2.y, z_keel}), _at({b2.x, b2.y, z_keel}), _at({b.x, b.y, z_deck}),
                     _at({a.x, a.y, z_deck})},
                    _at.dir({b.x - a.x, b.y - a.y, 0.0}), sides, mid);
            top.push_back(_at({a.x, a.y, z_deck}));
        }
        _b.face(top, _at.dir({1, 0, 0}), deck, mid);
    }
    // A square sail across the ship at mast x, bellied forward, its yard
    // turned off the beam so it shows from the side too.
    void sail(double x, double z0, double z1, double half, double belly, bool cross) {
        const Ink cloth{Ramp::Player, 5};
        // The cross variant colours a band around s = half and another around t = 7; the other
        // variant repeats a stripe 2 wide every 8 units of t. The light step is added to both
        // inks, so the pattern is shaded along with the cloth.
        auto m = [cloth, cross, half](double s, double t, int light) {
            const bool stripe = cross ? (std::fabs(s - half) < 1.2 || std::fabs(t - 7.0) < 1.0)
                                      : std::fmod(t, 8.0) < 2.0;
            return SamplePalette::pixel(stripe ? Ink{Ramp::Plaster, 10 + light} : cloth.lighter(light));
        };
        const double c = cosd(35.0), s = sind(35.0);
        // Turns offsets from the mast by 35 degrees about the vertical. The sail and its yard both
        // go through this, so they stay aligned.
        auto at = [&](double fwd, double side, double z) {
            return Vec3d{x + fwd * c - side * s, fwd * s + side * c, z};
        };
        face({at(0, half, z0), at(belly, 0.0, z0 + 1.0), at(0, -half, z0), at(0, -half, z1),
              at(belly * 0.6, 0.0, z1 + 0.5), at(0, half, z1)},
             {-s, -c, 0}, m);
        // The yard lies 0.5 behind the cloth's top edge and sticks out 1 past it at each end.
        rod(at(-0.5, half + 1.0, z1), at(-0.5, -half - 1.0, z1), 0.6, {Ramp::Wood, 3});
    }
    void flag(Vec3d top) {
        face({top, top + Vec3d{-6.0, 0.0, 0.5}, top + Vec3d{-6.0, 0.0, -3.5}, top + Vec3d{0.0, 0.0, -4.0}}, {1, 0, 0},
             M::flat({Ramp::Player, 5}));
    }

private:
    IsoBuilder& _b;
    const Body& _at;
};

// Depends on the order of the enum: the ship kinds must stay together, from FishingShip to
// CannonGalleon.
bool is_ship(ArtKind k) { return k >= ArtKind::FishingShip && k <= ArtKind::CannonGalleon; }

void ram(Kit& k, ArtAction a, double t) {
    // One full turn per cycle. As t stops short of 1, the last frame leads back into the first
    // without a repeat.
    const double roll = a == ArtAction::Walk ? t * 360.0 : 0.0;
    // The wheel's height equals its radius, so it touches the ground at z = 0. The other machines
    // keep the same rule.
    for (double x : {-9.0, 9.0}) k.wheel({x, -8.0, 4.5}, 4.5, roll);
    k.box({0, 0, 7}, {14, 7, 2}, M::planks({Ramp::Wood, 5}, 3.0, 1), M::planks({Ramp::Wood, 6}, 3.0, 2));
    const double stroke = a == ArtAction::Attack ? Trig::there_and_back(t, 0.0, -5.0, 6.0) : 0.0;
    // The same stroke is added to both ends of the log and to its head, so they slide as one
    // piece.
    k.rod({-8.0 + stroke, 0, 12}, {18.0 + stroke, 0, 12}, 2.6, {Ramp::Wood, 6});
    k.sphere({18.5 + stroke, 0, 12}, 3.0, {Ramp::Slate, 5});
    auto hide = [](double s, double t2, int light) {
        (void)s;
        const bool band = t2 > 5.0 && t2 < 8.0;
        return SamplePalette::pixel(band ? Ink{Ramp::Player, 4 + light} : Ink{Ramp::Dirt, 5 + light});
    };
    // Two slopes climb from the eaves at z = 9 to a shared ridge at z = 22; the two triangles
    // below close the ends.
    k.face({{-14, 7.5, 9}, {14, 7.5, 9}, {14, 0, 22}, {-14, 0, 22}}, {1, 0, 0}, hide);
    k.face({{14, -7.5, 9}, {-14, -7.5, 9}, {-14, 0, 22}, {14, 0, 22}}, {1, 0, 0}, hide);
    k.face({{14, 7.5, 9}, {14, -7.5, 9}, {14, 0, 22}}, {0, 1, 0}, M::planks({Ramp::Wood, 4}, 3.0, 3));
    k.face({{-14, 7.5, 9}, {-14, -7.5, 9}, {-14, 0, 22}}, {0, 1, 0}, M::planks({Ramp::Wood, 4}, 3.0, 4));
    for (double x : {-9.0, 9.0}) k.wheel({x, 8.0, 4.5}, 4.5, roll);
}

void mangonel(Kit& k, ArtAction a, double t, bool trebuchet) {
    const double roll = a == ArtAction::Walk ? t * 360.0 : 0.0;
    // The trebuchet shares this code with its chassis scaled by 1.5, which turns a wheel radius of
    // 3.5 into 5.25. The frame height and the arm have their own values below.
    const double s = trebuchet ? 1.5 : 1.0;
    for (double x : {-8.0 * s, 8.0 * s}) k.wheel({x, -7.0 * s, 3.5 * s}, 3.5 * s, roll);
    k.box({0, 0, 5 * s}, {11 * s, 7 * s, 1.8 * s}, M::planks({Ramp::Wood, 5}, 3.0, 5),
          M::planks({Ramp::Wood, 6}, 3.0, 6));
    const double h = trebuchet ? 42.0 : 16.0;
    // Two slanted posts on each side meet at height h, where the crossbar joins the sides.
    for (double y : {-5.0 * s, 5.0 * s}) {
        k.rod({-5.0 * s, y, 6 * s}, {0.0, y, h}, 1.0, {Ramp::Wood, 4});
        k.rod({5.0 * s, y, 6 * s}, {0.0, y, h}, 1.0, {Ramp::Wood, 4});
    }
    k.rod({0.0, -5.5 * s, h}, {0.0, 5.5 * s, h}, 1.0, {Ramp::Wood, 3});
    k.face({{0.3, -4.0 * s, h + 1.0}, {0.3, 4.0 * s, h + 1.0}, {0.3, 4.0 * s, h - 3.0}, {0.3, -4.0 * s, h - 3.0}},
           {0, 1, 0}, M::flat({Ramp::Player, 4}));
    // The arm: lying back when loaded, swinging over the top to throw.
    const double ang = a == ArtAction::Attack ? Trig::there_and_back(t, 200.0, 75.0, 200.0) : 200.0;
    const double len = trebuchet ? 44.0 : 20.0;
    const Vec3d pivot = trebuchet ? Vec3d{0.0, 0.0, h} : Vec3d{-3.0, 0.0, 8.0};
    // At 200 degrees the tip is behind the pivot and below it: for the mangonel about x = -21.8, z
    // = 1.2. At 75 degrees it is just in front of the pivot and high up, about x = 2.2, z = 27.3.
    const Vec3d tip = pivot + Vec3d{cosd(ang) * len, 0.0, sind(ang) * len};
    // The short end, 0.3 of the arm's length on the far side of the pivot. The trebuchet alone
    // draws it; the mangonel's arm starts at the pivot.
    const Vec3d tail = pivot - Vec3d{cosd(ang) * len * 0.3, 0.0, sind(ang) * len * 0.3};
    k.rod(trebuchet ? tail : pivot, tip, trebuchet ? 1.5 : 1.3, {Ramp::Wood, 6});
    // The counterweight's centre is 5 straight below the tail in machine axes, so it hangs level
    // and does not turn with the arm.
    if (trebuchet)
        k.box(tail - Vec3d{0, 0, 5.0}, {4.0, 4.0, 4.0}, M::planks({Ramp::Wood, 3}, 3.0, 7), M::flat({Ramp::Wood, 4}));
    k.sphere(tip, trebuchet ? 2.5 : 2.8, {Ramp::Wood, 3});
    // The stone is missing from t = 0.4 to 0.6 of an attack, which is frames 4, 5 and 6 of the
    // default 10, and is back for the rest so that the cycle ends loaded.
    if (a != ArtAction::Attack || t < 0.4 || t > 0.6) k.sphere(tip + Vec3d{0, 0, 1.5}, 2.0, {Ramp::Stone, 6});
    for (double x : {-8.0 * s, 8.0 * s}) k.wheel({x, 7.0 * s, 3.5 * s}, 3.5 * s, roll);
}

void scorpion(Kit& k, ArtAction a, double t) {
    const double roll = a == ArtAction::Walk ? t * 360.0 : 0.0;
    for (double x : {-6.0, 6.0}) k.wheel({x, -6.0, 3.5}, 3.5, roll);
    k.box({0, 0, 5}, {9, 6, 1.5}, M::planks({Ramp::Wood, 5}, 3.0, 8), M::planks({Ramp::Wood, 6}, 3.0, 9));
    k.rod({0, 0, 6}, {0, 0, 12}, 1.4, {Ramp::Wood, 4});
    k.rod({-9, 0, 13}, {12, 0, 14}, 1.5, {Ramp::Wood, 5});
    // 0 leaves the string's middle at x = 9, where the bow arms meet, and 1 draws it back to x =
    // 0. The resting 0.3 puts it at 6.3.
    const double pull = a == ArtAction::Attack ? Trig::there_and_back(t, 0.0, 1.0, 0.0) : 0.3;
    for (double y : {-1.0, 1.0}) {
        k.rod({9, 0, 14}, {6, y * 9.0, 14}, 0.9, {Ramp::Wood, 3});
        k.rod({6, y * 9.0, 14}, {9 - 9.0 * pull, 0, 14}, 0.3, {Ramp::Plaster, 10});
    }
    // The bolt's rear end follows the string, while its point stays at x = 15. In an attack it is
    // gone from t = 0.5 on.
    if (a != ArtAction::Attack || t < 0.5) k.rod({9 - 9.0 * pull, 0, 14.5}, {15, 0, 14.5}, 0.5, {Ramp::Slate, 3});
    k.face({{-4, -2, 14.5}, {2, -2, 14.5}, {2, 2, 14.5}, {-4, 2, 14.5}}, {1, 0, 0}, M::flat({Ramp::Player, 4}));
    for (double x : {-6.0, 6.0}) k.wheel({x, 6.0, 3.5}, 3.5, roll);
}

void bombard(Kit& k, ArtAction a, double t) {
    const double roll = a == ArtAction::Walk ? t * 360.0 : 0.0;
    // Added to the carriage, barrel, plate and flash alike; the wheels do not get it, so the gun
    // slides back over a fixed axle.
    const double recoil = a == ArtAction::Attack ? Trig::there_and_back(t, 0.0, -3.0, 0.0) : 0.0;
    k.wheel({0.0, -7.5, 6.0}, 6.0, roll);
    k.box({-4 + recoil, 0, 6}, {9, 4.5, 2.2}, M::planks({Ramp::Wood, 5}, 3.0, 10), M::planks({Ramp::Wood, 6}, 3.0, 11));
    k.rod({-7 + recoil, 0, 10}, {15 + recoil, 0, 12}, 3.4, {Ramp::Slate, 3});
    k.rod({14 + recoil, 0, 12}, {15.5 + recoil, 0, 12.1}, 4.0, {Ramp::Slate, 2});
    k.face({{-10 + recoil, -3, 8.5}, {-4 + recoil, -3, 8.5}, {-4 + recoil, 3, 8.5}, {-10 + recoil, 3, 8.5}}, {1, 0, 0},
           M::flat({Ramp::Player, 4}));
    // With the default 10 frames the flash and smoke appear in frames 1, 2 and 3.
    if (a == ArtAction::Attack && t > 0.05 && t < 0.35) {
        k.sphere({19 + recoil, 0, 12.5}, 3.5, {Ramp::Fire, 10});
        k.sphere({23 + recoil, 0, 13.5}, 3.0, {Ramp::Grey, 6});
    }
    k.wheel({0.0, 7.5, 6.0}, 6.0, roll);
}

void cart(Kit& k, ArtAction a, double t) {
    const double roll = a == ArtAction::Walk ? t * 360.0 : 0.0;
    k.wheel({-3.0, -7.0, 5.0}, 5.0, roll);
    k.box({-3, 0, 8}, {8, 6, 3}, M::planks({Ramp::Wood, 5}, 3.0, 12), M::planks({Ramp::Wood, 6}, 3.0, 13));
    // An arched cover in the team colour.
    for (int i = 0; i < 6; ++i) {
        // Each strip covers 30 degrees of a half ellipse, 6 to either side and 7 high. It springs
        // from z = 11, the top of the box, and runs the box's full length from x = -11 to 5.
        const double a0 = 180.0 * i / 6, a1 = 180.0 * (i + 1) / 6;
        k.face({{-11, cosd(a0) * 6.0, 11 + sind(a0) * 7.0},
                {5, cosd(a0) * 6.0, 11 + sind(a0) * 7.0},
                {5, cosd(a1) * 6.0, 11 + sind(a1) * 7.0},
                {-11, cosd(a1) * 6.0, 11 + sind(a1) * 7.0}},
               {1, 0, 0}, M::flat({Ramp::Player, 5}));
    }
    // The shafts reach forward to x = 16; draw() places the horse ahead of them at x = 26.
    k.rod({5, -3, 7}, {16, -3, 9}, 0.7, {Ramp::Wood, 4});
    k.rod({5, 3, 7}, {16, 3, 9}, 0.7, {Ramp::Wood, 4});
    k.wheel({-3.0, 7.0, 5.0}, 5.0, roll);
}

void ship(Kit& k, ArtKind kind, ArtAction a, double t) {
    const M::Fn sides = M::planks({Ramp::Wood, 4}, 3.0, 20), deck = M::planks({Ramp::Wood, 6}, 3.0, 21);
    // Half length, half width and deck height. Cases that leave deck_z out keep 6, and kinds
    // without a case get the largest hull.
    double len = 20.0, beam = 7.0, deck_z = 6.0;
    switch (kind) {
        case ArtKind::FishingShip: len = 18.0, beam = 7.0; break;
        case ArtKind::TransportShip: len = 20.0, beam = 10.0; break;
        case ArtKind::Galley:
        case ArtKind::FireShip: len = 27.0, beam = 6.5; break;
        case ArtKind::DemolitionShip: len = 15.0, beam = 6.0, deck_z = 5.0; break;
        case ArtKind::TradeCog: len = 20.0, beam = 9.5, deck_z = 8.0; break;
        default: len = 30.0, beam = 9.0, deck_z = 8.0; break;
    }
    std::vector<Vec2d> outline;
    for (int i = 0; i <= 8; ++i) {
        const double u = -1.0 + 2.0 * i / 8.0;  // stern to bow
        // From the stern the half width grows from 0.75 to 1 times the beam at u = 0.2, then
        // follows a quarter ellipse to 0 at u = 1, since 0.8 squared is 0.64. The max keeps a
        // rounding error from giving sqrt a negative number.
        const double w = u > 0.2 ? beam * std::sqrt(std::max(0.0, 1.0 - (u - 0.2) * (u - 0.2) / 0.64))
                                 : beam * (0.75 + 0.25 * (u + 1.0) / 1.2);
        outline.push_back({u * len, w});
    }
    outline.push_back({len * 1.08, 0.0});
    // Mirrors the left side from bow back to stern, so the points run round the deck in one loop.
    for (int i = 8; i >= 0; --i)
        outline.push_back({outline[static_cast<std::size_t>(i)].x, -outline[static_cast<std::size_t>(i)].y});
    std::vector<Vec2d> hull;
    // Keep the outline convex: drop the repeated bow point order issues.
    for (const Vec2d& p : outline) hull.push_back(p);
    // The keel is at z = -2, and draw() cuts everything below 0. The idle bob of at most 0.6
    // therefore never lifts the bottom out of the water.
    k.hull(hull, deck_z, -2.0, sides, deck);
    const bool oars = kind == ArtKind::Galley || kind == ArtKind::FireShip || kind == ArtKind::CannonGalleon;
    if (oars) {
        // One sine wave per cycle swings the oars up to 25 degrees each way and returns them to
        // the start. Other actions hold them straight out.
        const double sweep = a == ArtAction::Walk ? 25.0 * Trig::sin(t * 2.0 * Trig::PI) : 0.0;
        for (int i = 0; i < 5; ++i) {
            const double x = -len * 0.55 + i * len * 0.25;
            for (double side : {-1.0, 1.0}) {
                const Vec3d lock{x, side * beam * 0.92, deck_z - 0.5};
                k.rod(lock, lock + Vec3d{-sind(sweep) * 6.0, side * 9.0, -6.0}, 0.5, {Ramp::Wood, 7});
            }
        }
    }
    // A height of 0 means no mast, sail or masthead flag; the demolition ship carries its flag on
    // a pole of its own.
    const double mast_h = kind == ArtKind::DemolitionShip ? 0.0 : kind == ArtKind::FishingShip ? 26.0 : 36.0;
    // The raised stern block rests on the deck and runs from 0.92 to 0.48 of the half length
    // behind the centre.
    if (kind == ArtKind::TradeCog || kind == ArtKind::CannonGalleon)
        k.box({-len * 0.7, 0, deck_z + 4.0}, {len * 0.22, beam * 0.7, 4.0}, sides, deck);
    if (kind == ArtKind::CannonGalleon)
        for (int i = 0; i < 3; ++i)
            for (double side : {-1.0, 1.0})
                k.rod({-len * 0.3 + i * 10.0, side * beam * 0.8, deck_z - 1.0},
                      {-len * 0.3 + i * 10.0, side * (beam + 3.0), deck_z - 1.0}, 1.2, {Ramp::Slate, 2});
    if (kind == ArtKind::TransportShip)
        for (int i = 0; i < 3; ++i)
            k.box({-6.0 + i * 6.0, (i % 2 ? 2.0 : -2.0), deck_z + 2.5}, {2.5, 2.5, 2.5},
                  M::planks({Ramp::Wood, 7}, 2.0, 30 + i), M::flat({Ramp::Wood, 8}));
    // Four barrels in a two by two block: i % 2 picks the place along the ship and i / 2 the side.
    // Radius and height above the deck are both 3, so they rest on it.
    if (kind == ArtKind::DemolitionShip) {
        for (int i = 0; i < 4; ++i)
            k.sphere({-6.0 + (i % 2) * 5.0, (i / 2 ? 2.2 : -2.2), deck_z + 3.0}, 3.0, {Ramp::Wood, 5 + i % 2});
        k.rod({0, 0, deck_z + 5}, {0, 0, deck_z + 16}, 0.7, {Ramp::Wood, 4});
        k.flag({0, 0, deck_z + 16});
    }
    if (mast_h > 0.0) {
        const double mx = kind == ArtKind::CannonGalleon ? len * 0.25 : 0.0;
        k.rod({mx, 0, deck_z}, {mx, 0, deck_z + mast_h}, 1.0, {Ramp::Wood, 3});
        const double half = kind == ArtKind::FishingShip ? 6.0 : beam * 1.1;
        // The sail hangs between 30% and 92% of the mast's height. For the fishing ship, with deck
        // 6 and mast 26, that is z 13.8 to 29.9.
        k.sail(mx + 0.5, deck_z + mast_h * 0.3, deck_z + mast_h * 0.92, half, 2.5, kind != ArtKind::FishingShip);
        k.flag({mx, 0, deck_z + mast_h + 4.0});
        k.rod({mx, 0, deck_z + mast_h}, {mx, 0, deck_z + mast_h + 4.0}, 0.5, {Ramp::Wood, 3});
        if (kind == ArtKind::CannonGalleon) {
            k.rod({-len * 0.35, 0, deck_z + 8}, {-len * 0.35, 0, deck_z + mast_h * 0.8}, 0.9, {Ramp::Wood, 3});
            k.sail(-len * 0.35 + 0.5, deck_z + mast_h * 0.4, deck_z + mast_h * 0.78, beam, 2.0, true);
        }
    }
    if (kind == ArtKind::FireShip) {
        k.box({len * 0.75, 0, deck_z + 1.5}, {2.0, 2.0, 1.5}, M::flat({Ramp::Slate, 3}), M::flat({Ramp::Slate, 2}));
        // Two pulses per cycle scale the flames between 0.6 and 1.4. This uses t whatever the
        // action, so the fire also flickers while idle or sinking.
        const double flick = 1.0 + 0.4 * Trig::sin(t * 4.0 * Trig::PI);
        k.sphere({len * 0.75, 0, deck_z + 5.0}, 3.0 * flick, {Ramp::Fire, 8});
        k.sphere({len * 0.75, 0, deck_z + 7.5}, 1.8 * flick, {Ramp::Fire, 11});
    }
    if (kind == ArtKind::FishingShip) {
        const double lift = a == ArtAction::Attack ? Trig::there_and_back(t, 0.0, 5.0, 0.0) : 0.0;
        // The pole leans out over the left side. Only its outer end and the net's top edge rise
        // with lift; the net's lower edge stays at z = 0.
        k.rod({len * 0.2, beam, deck_z + 1}, {len * 0.2, beam + 8.0, deck_z - 4.0 + lift}, 0.6, {Ramp::Wood, 4});
        k.face({{len * 0.2 - 5, beam + 8.0, deck_z - 4.0 + lift},
                {len * 0.2 + 5, beam + 8.0, deck_z - 4.0 + lift},
                {len * 0.2 + 3, beam + 5.0, 0.0},
                {len * 0.2 - 3, beam + 5.0, 0.0}},
               {1, 0, 0}, [](double s, double t2, int) {
                   // Strands 1 wide repeat every 3 units both ways; the squares between them get
                   // an all-zero pixel.
                   const bool knot = std::fmod(s, 3.0) < 1.0 || std::fmod(t2, 3.0) < 1.0;
                   return knot ? SamplePalette::pixel(Ramp::Thatch, 8) : Pixel{0, 0, 0, 0};
               });
    }
}

}  // namespace

// An inclusive range over the enum. A kind inserted inside it is accepted here and, unless draw()
// gets a case for it, is built by ship().
bool MachineArt::handles(ArtKind kind) { return kind >= ArtKind::Ram && kind <= ArtKind::CannonGalleon; }

int MachineArt::default_frames(ArtKind, ArtAction action) {
    switch (action) {
        case ArtAction::Idle: return 6;
        case ArtAction::Decay: return 5;
        default: return 10;
    }
}

// Frames come out grouped by facing: time step k of facing f is at index f * frames + k. Fewer
// than one facing counts as one, and a frame count of 0 or less takes the default.
std::vector<ArtFrame> MachineArt::draw(const ArtSpec& order) {
    const int facings = std::max(1, order.facings);
    const int frames = order.frames > 0 ? order.frames : default_frames(order.kind, order.action);
    const bool sea = is_ship(order.kind);
    // The trebuchet needs the larger canvas for its arm: at 75 degrees the tip is about 84 above
    // the ground, while the small canvas has only 76 above the origin.
    const int side = order.kind == ArtKind::Trebuchet || sea ? 160 : 112;
    const Vec2d origin{side / 2.0, side * 0.68};
    std::vector<ArtFrame> out;
    for (int f = 0; f < facings; ++f) {
        const double heading = FigureArt::heading(f, facings);
        for (int k = 0; k < frames; ++k) {
            const double t = static_cast<double>(k) / frames;
            Image canvas(side, side);
            Painter painter(canvas);
            SpriteScene scene(origin);
            IsoBuilder b(scene);
            // Parts are ordered by depth, since a machine is seen from every side. The order of
            // calls in the builders therefore does not decide what covers what.
            b.set_sorted(true);
            Body at{-sind(heading), cosd(heading), cosd(heading), sind(heading), {}};
            const bool dying = order.action == ArtAction::Die || order.action == ArtAction::Decay;
            // Dying runs its course by t = 0.8 and then holds. Decay uses the end value from its
            // first frame, so it carries on from the final pose of Die.
            const double k01 = order.action == ArtAction::Decay ? 1.0 : Trig::smooth(std::min(1.0, t / 0.8));
            if (sea) {
                at.base.z = dying ? -14.0 * k01 : 0.6 * Trig::sin(t * 2.0 * Trig::PI);
                if (dying) at.pitch = 12.0 * k01, at.roll = 18.0 * k01;
                // Hides whatever part of the hull has gone under, which is what makes a ship
                // appear to sink.
                b.set_floor(0.0);
                // The shadow takes only x and y from the Body and stays at z = 0, so it does not
                // bob or sink with the hull.
                const Vec3d c = at({0, 0, 0});
                scene.shadow({c.x, c.y, 0.0}, 26.0, 9.0);
                if (order.action == ArtAction::Walk || dying) {
                    const Vec3d bow = at({order.kind == ArtKind::CannonGalleon ? 33.0 : 22.0, 0, 0});
                    scene.ellipse({bow.x, bow.y, 0.0}, 5.0, 2.0, {Ramp::Shallow, 10}, -50.0);
                }
            } else {
                if (dying) at.roll = 20.0 * k01, at.pitch = -8.0 * k01;
                const Vec3d c = at({0, 0, 0});
                scene.shadow({c.x, c.y, 0.0}, order.kind == ArtKind::Trebuchet ? 24.0 : 16.0, 7.0);
            }
            // Built once the tilt and base are set, so that the parts below share the final pose.
            Kit kit(b, at);
            const ArtAction act = dying ? ArtAction::Idle : order.action;
            switch (order.kind) {
                case ArtKind::Ram: ram(kit, act, t); break;
                case ArtKind::Mangonel: mangonel(kit, act, t, false); break;
                case ArtKind::Trebuchet: mangonel(kit, act, t, true); break;
                case ArtKind::Scorpion: scorpion(kit, act, t); break;
                case ArtKind::Bombard: bombard(kit, act, t); break;
                case ArtKind::TradeCart: {
                    cart(kit, act, t);
                    // The cart horse starts from the ordinary horse look; its size and coat are
                    // set afterwards, as look() would otherwise replace them.
                    QuadLook q = AnimalArt::look(ArtKind::Horse, order.seed);
                    q.length = 9.0, q.legs = 10.0, q.girth = 4.2, q.coat = {Ramp::Wood, 4};
                    // The horse goes straight into the scene, not through the Kit. It gets the
                    // heading and a position from the Body, but not its tilt.
                    Quadruped::build(scene, q,
                                     AnimalArt::pose(ArtKind::Horse,
                                                     act == ArtAction::Walk ? ArtAction::Walk : ArtAction::Idle, t),
                                     heading, at({26.0, 0, 0}));
                    break;
                }
                default: ship(kit, order.kind, act, t); break;
            }
            if (dying && !sea && k01 > 0.5) {
                // Wreckage: scattered planks.
                for (int i = 0; i < 5; ++i) {
                    // One hash gives both offsets: h % 20 for x and h / 20 % 16 for y. With h = 45
                    // these are 5 and 2, so the plank runs from (-5, -6) to (-1, -6). The leading
                    // doubles keep the sums from wrapping as unsigned.
                    const uint32_t h = Painter::hash(i, k, 0x77);
                    kit.rod({-10.0 + (h % 20), -8.0 + (h / 20 % 16), 1.0}, {-6.0 + (h % 20), -8.0 + (h / 20 % 16), 1.5},
                            1.0, {Ramp::Wood, 3});
                }
            }
            // The order matters: the outline needs the painted pixels, and the crop has to include
            // the outline. The origin is cut to whole pixels, so 108.8 becomes 108.
            scene.paint(painter);
            painter.outline(SamplePalette::pixel(Ramp::Grey, 0));
            out.push_back(painter.crop(static_cast<int>(origin.x), static_cast<int>(origin.y)));
        }
    }
    return out;
}

}  // namespace quill
