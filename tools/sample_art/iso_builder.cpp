/*
 * Breaks building shapes into flat faces and simple strokes for a SpriteScene. The solids pass
 * their faces to draw_face, which orients, culls and projects each one and gives the scene a
 * closure that finds the surface point under a pixel. Rods, balls, flags and shadows go to the
 * scene directly. Footprints are in u and v, which at() turns into world points. _clip and _floor
 * are read when a shape is added, so they must be set before it.
 */
#include "sample_art/iso_builder.h"

#include <algorithm>
#include <cmath>

#include "sample_art/painter.h"
#include "sample_art/trig.h"

namespace quill {

namespace {

// Moving a point by (0, 2, 1) leaves its pixel unchanged, since its height on screen is z - y / 2.
// A normal whose dot product with it is positive therefore faces the viewer.
constexpr Vec3d VIEW{0.0, 2.0, 1.0};
const Vec3d U_DIR = Trig::normalized({48.0, 48.0, 0.0});
const Vec3d V_DIR = Trig::normalized({-48.0, 48.0, 0.0});

double cosd(double d) { return Trig::cos_deg(d); }
double sind(double d) { return Trig::sin_deg(d); }

}  // namespace

void IsoBuilder::face(const std::vector<Vec3d>& points, Vec3d along, const Material& material) {
    draw_face(points, along, material, nullptr);
}

// `inside` is a point behind the face, within the solid. It fixes which way is out, so callers may
// list the corners in either winding.
void IsoBuilder::face(const std::vector<Vec3d>& points, Vec3d along, const Material& material, Vec3d inside) {
    draw_face(points, along, material, &inside);
}

void IsoBuilder::draw_face(const std::vector<Vec3d>& points, Vec3d along, const Material& material,
                           const Vec3d* inside) {
    if (points.size() < 3) return;
    Vec3d n{};
    // Newell's normal: robust for any planar polygon.
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Corners that coincide add nothing, so a quad with a doubled corner still gets its
        // normal; hip relies on this for square roofs.
        const Vec3d a = points[i], b = points[(i + 1) % points.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    n = Trig::normalized(n);
    // A face of a solid points away from `inside` and is dropped if that is away from the viewer.
    // A free face has no back: it is turned to the viewer instead.
    if (inside) {
        if (n.dot(points[0] - *inside) < 0.0) n = n * -1.0;
        if (n.dot(VIEW) <= 0.0) return;
    } else if (n.dot(VIEW) < 0.0) {
        n = n * -1.0;
    }
    // The same as n.dot(VIEW). Near zero the face is seen edge-on, and the closure would divide by
    // almost nothing.
    const double denom = 2.0 * n.y + n.z;
    if (std::fabs(denom) < 1e-6) return;
    const Vec3d o = points[0];
    const Vec3d e1 = Trig::normalized(along);
    Vec3d e2 = Trig::normalized(n.cross(e1));
    // Makes the second material axis point up on walls and slopes, and towards the viewer on flat
    // faces, whatever the winding.
    if (e2.z < 0.0 || (e2.z == 0.0 && e2.y < 0.0)) e2 = e2 * -1.0;
    const double d = n.dot(o);
    const int light = SpriteScene::light(n);
    std::vector<Vec2d> flat;
    for (const Vec3d& p : points) flat.push_back(_scene.project(p));
    const Vec2d origin = _scene.origin();
    const double clip = _clip, floor = _floor;
    Vec3d centre{};
    for (const Vec3d& p : points) centre = centre + p * (1.0 / points.size());
    _scene.custom(place(centre), [=](Painter& painter) {
        painter.fill_polygon(flat, [&](int x, int y) {
            const double X = x + 0.5 - origin.x, y0 = y + 0.5 - origin.y;
            // Puts x = X and y = 2 * (Z + y0) into the plane n.dot(p) = d and solves for Z. For a
            // wall with n = (0, 1, 0) and d = 20, the pixel at y0 = -5 gives (20 + 10) / 2 = 15,
            // and y comes back as 2 * (15 - 5) = 20.
            const double Z = (d - n.x * X - 2.0 * n.y * y0) / denom;
            // The polygon keeps its full outline; pixels outside the height limits return what is
            // already there and so stay unchanged.
            if (Z > clip || Z < floor) return painter.image().pixel(x, y);
            const Vec3d p{X, 2.0 * (Z + y0), Z};
            const Vec3d r = p - o;
            return material(r.dot(e1), r.dot(e2), light);
        });
    });
}

// Passes on only the walls that can face the viewer, at v1 and u1, so it needs u0 < u1 and v0 <
// v1. A box cut by the clip gets a lid in the wall material: with z1 = 40 and _clip = 25 the lid
// sits at 25.
void IsoBuilder::box(double u0, double v0, double u1, double v1, double z0, double z1, const Material& walls,
                     const Material& top) {
    if (z0 >= _clip) return;
    const Vec3d mid = at((u0 + u1) * 0.5, (v0 + v1) * 0.5, (z0 + z1) * 0.5);
    face({at(u0, v1, z0), at(u1, v1, z0), at(u1, v1, z1), at(u0, v1, z1)}, U_DIR, walls, mid);
    face({at(u1, v1, z0), at(u1, v0, z0), at(u1, v0, z1), at(u1, v1, z1)}, V_DIR * -1.0, walls, mid);
    if (z1 <= _clip) face({at(u0, v0, z1), at(u1, v0, z1), at(u1, v1, z1), at(u0, v1, z1)}, U_DIR, top, mid);
    else face({at(u0, v0, _clip), at(u1, v0, _clip), at(u1, v1, _clip), at(u0, v1, _clip)}, U_DIR, walls, mid);
}

// Either winding works, but the average of the corners must lie on the inner side of each wall, as
// it does for convex footprints. If z1 is above the clip the top stays open, without the lid that
// box adds.
void IsoBuilder::prism(const std::vector<Vec2d>& footprint, double z0, double z1, const Material& walls,
                       const Material& top) {
    if (z0 >= _clip || footprint.size() < 3) return;
    std::vector<Vec3d> cap;
    Vec2d c{};
    for (const Vec2d& p : footprint) c = c + p * (1.0 / footprint.size());
    const Vec3d mid = at(c.x, c.y, (z0 + z1) * 0.5);
    for (std::size_t i = 0; i < footprint.size(); ++i) {
        const Vec2d a = footprint[i], b = footprint[(i + 1) % footprint.size()];
        const Vec3d pa = at(a.x, a.y, 0.0), pb = at(b.x, b.y, 0.0);
        face({pa + Vec3d{0, 0, z0}, pb + Vec3d{0, 0, z0}, pb + Vec3d{0, 0, z1}, pa + Vec3d{0, 0, z1}}, pb - pa, walls,
             mid);
        cap.push_back(pa + Vec3d{0, 0, z1});
    }
    if (z1 <= _clip) face(cap, U_DIR, top, mid);
}

// Draws two slopes and the one gable end that can face the viewer. Both slopes are passed on
// because a shallow far slope can still be seen; draw_face drops it when it is too steep.
void IsoBuilder::gable(double u0, double v0, double u1, double v1, double z0, double h, bool along_u,
                       const Material& roof, const Material& gable_end, double over) {
    if (z0 >= _clip) return;
    const Vec3d mid = at((u0 + u1) * 0.5, (v0 + v1) * 0.5, z0 - h * 0.5);
    if (along_u) {
        const double vm = (v0 + v1) * 0.5, half = (v1 - v0) * 0.5;
        // The overhang follows the roof's own slope down, so the roof still meets the wall tops at
        // z0: h = 20, half = 1 and over = 0.1 lower the eaves by 2.
        const double drop = h * over / half;
        face({at(u1 + over, v0 - over, z0 - drop), at(u0 - over, v0 - over, z0 - drop), at(u0 - over, vm, z0 + h),
              at(u1 + over, vm, z0 + h)},
             U_DIR, roof, mid);
        face({at(u1, v1, z0), at(u1, v0, z0), at(u1, vm, z0 + h)}, V_DIR * -1.0, gable_end, mid);
        face({at(u0 - over, v1 + over, z0 - drop), at(u1 + over, v1 + over, z0 - drop), at(u1 + over, vm, z0 + h),
              at(u0 - over, vm, z0 + h)},
             U_DIR, roof, mid);
    } else {
        const double um = (u0 + u1) * 0.5, half = (u1 - u0) * 0.5;
        const double drop = h * over / half;
        face({at(u0 - over, v0 - over, z0 - drop), at(u0 - over, v1 + over, z0 - drop), at(um, v1 + over, z0 + h),
              at(um, v0 - over, z0 + h)},
             V_DIR, roof, mid);
        face({at(u0, v1, z0), at(u1, v1, z0), at(um, v1, z0 + h)}, U_DIR, gable_end, mid);
        face({at(u1 + over, v1 + over, z0 - drop), at(u1 + over, v0 - over, z0 - drop), at(um, v0 - over, z0 + h),
              at(um, v1 + over, z0 + h)},
             V_DIR * -1.0, roof, mid);
    }
}

void IsoBuilder::hip(double u0, double v0, double u1, double v1, double z0, double h, const Material& roof,
                     double over) {
    if (z0 >= _clip) return;
    u0 -= over, v0 -= over, u1 += over, v1 += over;
    // Taken before z0 is lowered for the overhang, so the ridge stays h above the wall tops.
    const double zt = z0 + h;
    const double du = u1 - u0, dv = v1 - v0;
    const double um = (u0 + u1) * 0.5, vm = (v0 + v1) * 0.5;
    z0 -= h * over / (std::min(du, dv) * 0.5);
    Vec3d ra, rb;  // ridge ends
    // The ridge follows the longer side and stops half the shorter side from each end, which gives
    // the four slopes one pitch. A 6 by 4 roof gets a ridge of 2; on a square one ra equals rb and
    // the roof ends in a point.
    if (du >= dv) ra = at(u0 + dv * 0.5, vm, zt), rb = at(u1 - dv * 0.5, vm, zt);
    else ra = at(um, v0 + du * 0.5, zt), rb = at(um, v1 - du * 0.5, zt);
    const Vec3d mid = at(um, vm, z0 - h * 0.5);
    const Vec3d c00 = at(u0, v0, z0), c10 = at(u1, v0, z0), c11 = at(u1, v1, z0), c01 = at(u0, v1, z0);
    if (du >= dv) {
        face({c10, c00, ra, rb}, U_DIR, roof, mid);
        face({c00, c01, ra}, V_DIR, roof, mid);
        face({c11, c10, rb}, V_DIR * -1.0, roof, mid);
        face({c01, c11, rb, ra}, U_DIR, roof, mid);
    } else {
        face({c10, c00, ra}, U_DIR, roof, mid);
        face({c00, c01, rb, ra}, V_DIR, roof, mid);
        face({c11, c10, ra, rb}, V_DIR * -1.0, roof, mid);
        face({c01, c11, rb}, U_DIR, roof, mid);
    }
}

// The skirt rises to z0 + 0.35 * h and hip adds the other 0.65 * h. With h = 20, the lifted
// corners and the inner ring are at z0 + 7, the side middles at z0 and the ridge at z0 + 20. Skirt
// panels aren't quite flat: the outline follows the true corners, while light and pattern use one
// averaged normal.
void IsoBuilder::sweep(double u0, double v0, double u1, double v1, double z0, double h, const Material& roof,
                       double over) {
    if (z0 >= _clip) return;
    // A steep upper hip over a shallow skirt whose corners lift.
    const double lift = h * 0.35;
    const double uo0 = u0 - over, vo0 = v0 - over, uo1 = u1 + over, vo1 = v1 + over;
    const double inset = std::min(u1 - u0, v1 - v0) * 0.18;
    const double ui0 = u0 + inset, vi0 = v0 + inset, ui1 = u1 - inset, vi1 = v1 - inset;
    const double zs = z0 + h * 0.35;
    auto mid = [&](double a, double b) { return (a + b) * 0.5; };
    // Skirt panels: each side split in two so its middle sags below the corners.
    const Vec3d oc00 = at(uo0, vo0, z0 + lift), oc10 = at(uo1, vo0, z0 + lift), oc11 = at(uo1, vo1, z0 + lift),
                oc01 = at(uo0, vo1, z0 + lift);
    const Vec3d om0 = at(mid(uo0, uo1), vo0, z0), om1 = at(uo1, mid(vo0, vo1), z0), om2 = at(mid(uo0, uo1), vo1, z0),
                om3 = at(uo0, mid(vo0, vo1), z0);
    const Vec3d ic00 = at(ui0, vi0, zs), ic10 = at(ui1, vi0, zs), ic11 = at(ui1, vi1, zs), ic01 = at(ui0, vi1, zs);
    const Vec3d im0 = at(mid(ui0, ui1), vi0, zs), im1 = at(ui1, mid(vi0, vi1), zs), im2 = at(mid(ui0, ui1), vi1, zs),
                im3 = at(ui0, mid(vi0, vi1), zs);
    const Vec3d inside = at((u0 + u1) * 0.5, (v0 + v1) * 0.5, z0 - h);
    face({om0, oc00, ic00, im0}, U_DIR, roof, inside);
    face({oc10, om0, im0, ic10}, U_DIR, roof, inside);
    face({oc00, om3, im3, ic00}, V_DIR, roof, inside);
    face({om3, oc01, ic01, im3}, V_DIR, roof, inside);
    face({om1, oc10, ic10, im1}, V_DIR * -1.0, roof, inside);
    face({oc11, om1, im1, ic11}, V_DIR * -1.0, roof, inside);
    face({oc01, om2, im2, ic01}, U_DIR, roof, inside);
    face({om2, oc11, ic11, im2}, U_DIR, roof, inside);
    hip(ui0, vi0, ui1, vi1, zs, h * 0.65, roof, 0.0);
}

// Twenty flat sides of 18 degrees, each with its own light. Like prism, it is left open when z1 is
// above the clip.
void IsoBuilder::cylinder(double u, double v, double r, double z0, double z1, const Material& walls,
                          const Material& top) {
    if (z0 >= _clip) return;
    constexpr int N = 20;
    std::vector<Vec3d> cap;
    const Vec3d mid = at(u, v, (z0 + z1) * 0.5);
    for (int i = 0; i < N; ++i) {
        const double a0 = 360.0 * i / N, a1 = 360.0 * (i + 1) / N;
        const Vec3d p0 = at(u + r * cosd(a0), v + r * sind(a0), 0.0), p1 = at(u + r * cosd(a1), v + r * sind(a1), 0.0);
        face({p0 + Vec3d{0, 0, z0}, p1 + Vec3d{0, 0, z0}, p1 + Vec3d{0, 0, z1}, p0 + Vec3d{0, 0, z1}}, p1 - p0, walls,
             mid);
        cap.push_back(p0 + Vec3d{0, 0, z1});
    }
    if (z1 <= _clip) face(cap, U_DIR, top, mid);
}

void IsoBuilder::cone(double u, double v, double r, double z0, double h, const Material& roof) {
    if (z0 >= _clip) return;
    constexpr int N = 20;
    const Vec3d apex = at(u, v, z0 + h);
    for (int i = 0; i < N; ++i) {
        const double a0 = 360.0 * i / N, a1 = 360.0 * (i + 1) / N;
        const Vec3d p0 = at(u + r * cosd(a0), v + r * sind(a0), z0), p1 = at(u + r * cosd(a1), v + r * sind(a1), z0);
        face({p0, p1, apex}, p1 - p0, roof, at(u, v, z0));
    }
}

void IsoBuilder::dome(double u, double v, double r, double z0, double h, const Material& roof) {
    if (z0 >= _clip) return;
    constexpr int N = 20, M = 6;
    for (int j = 0; j < M; ++j) {
        const double b0 = 90.0 * j / M, b1 = 90.0 * (j + 1) / M;
        for (int i = 0; i < N; ++i) {
            const double a0 = 360.0 * i / N, a1 = 360.0 * (i + 1) / N;
            auto pt = [&](double a, double b) {
                return at(u + r * cosd(b) * cosd(a), v + r * cosd(b) * sind(a), z0 + h * sind(b));
            };
            std::vector<Vec3d> q = {pt(a0, b0), pt(a1, b0), pt(a1, b1)};
            // In the last band the upper ring shrinks to the top point, so a triangle is enough;
            // the other five bands use quads.
            if (j + 1 < M) q.push_back(pt(a0, b1));
            face(q, pt(a1, b0) - pt(a0, b0), roof, at(u, v, z0));
        }
    }
}

void IsoBuilder::battlements(double u0, double v0, double u1, double v1, double z, double h, const Material& stone) {
    const double w = 0.09;
    auto row_u = [&](double v, double vd) {
        // Blocks and gaps are both w wide. The loop stops half a block before the end, so a
        // trimmed last block is never a mere sliver. From 0 to 1 there are six blocks, the last
        // from 0.90 to 0.99.
        for (double u = u0; u < u1 - w * 0.5; u += 2.0 * w)
            box(u, v, std::min(u + w, u1), v + vd, z, z + h, stone, stone);
    };
    auto row_v = [&](double u, double ud) {
        for (double v = v0; v < v1 - w * 0.5; v += 2.0 * w)
            box(u, v, u + ud, std::min(v + w, v1), z, z + h, stone, stone);
    };
    row_u(v0, w * 0.7);
    row_v(u0, w * 0.7);
    row_v(u1 - w * 0.7, w * 0.7);
    row_u(v1 - w * 0.7, w * 0.7);
}

void IsoBuilder::flag(double u, double v, double z, double h, int wave) {
    if (z + h > _clip) return;
    const Vec3d base = at(u, v, z), top = at(u, v, z + h);
    // This closure projects through _scene when it runs, so the builder must still exist then.
    _scene.custom(next(), [=, this](Painter& p) {
        p.fill_capsule(_scene.project(base), _scene.project(top), 0.6, 0.6, Painter::solid(Ink{Ramp::Wood, 3}));
    });
    const double len = 9.0, tall = 6.0;
    const double k = wave % 2 == 0 ? 1.0 : -1.0;
    std::vector<Vec3d> cloth = {top,
                                top + Vec3d{len * 0.5, -len * 0.2, 1.0 * k},
                                top + Vec3d{len, -len * 0.3, 0.0},
                                top + Vec3d{len, -len * 0.3, -tall},
                                top + Vec3d{len * 0.5, -len * 0.2, -tall + 1.0 * k},
                                top + Vec3d{0, 0, -tall}};
    std::vector<Vec2d> flat;
    for (const Vec3d& c : cloth) flat.push_back(_scene.project(c));
    _scene.custom(next(), [flat](Painter& p) {
        const Vec2d c = flat[0];
        p.fill_polygon(flat, Painter::lit(Ink{Ramp::Player, 5}, {c.x + 4.0, c.y + 3.0}, 5.0, 1.0));
    });
}

void IsoBuilder::scaffold(double u0, double v0, double u1, double v1, double h) {
    const Ink wood{Ramp::Wood, 6};
    // About two posts for each unit of u, plus one for the end: a width of 2 gives 5. The v sides
    // use the same number. The minimum of 2 keeps n - 1 from being zero below.
    const int n = std::max(2, static_cast<int>(std::lround((u1 - u0) * 2.0)) + 1);
    std::vector<std::pair<double, double>> posts;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        posts.push_back({u0 + (u1 - u0) * t, v1});
        posts.push_back({u1, v0 + (v1 - v0) * t});
    }
    // Back posts first, then the front ones.
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        rod(at(u0 + (u1 - u0) * t, v0, 0), at(u0 + (u1 - u0) * t, v0, h), 0.7, wood.darker());
        rod(at(u0, v0 + (v1 - v0) * t, 0), at(u0, v0 + (v1 - v0) * t, h), 0.7, wood.darker());
    }
    for (double z = 10.0; z < h; z += 12.0) {
        rod(at(u0, v0, z), at(u1, v0, z), 0.6, wood.darker());
        rod(at(u0, v0, z), at(u0, v1, z), 0.6, wood.darker());
    }
    for (const auto& [u, v] : posts) rod(at(u, v, 0), at(u, v, h), 0.7, wood);
    for (double z = 10.0; z < h; z += 12.0) {
        rod(at(u0, v1, z), at(u1, v1, z), 0.6, wood);
        rod(at(u1, v0, z), at(u1, v1, z), 0.6, wood);
    }
    rod(at(u0, v1, 2.0), at((u0 + u1) * 0.5, v1, std::min(h, 24.0)), 0.5, wood.lighter());
    rod(at(u1, v0, 2.0), at(u1, (v0 + v1) * 0.5, std::min(h, 24.0)), 0.5, wood.lighter());
}

void IsoBuilder::site(double u0, double v0, double u1, double v1) {
    face({at(u0, v0, 0.5), at(u1, v0, 0.5), at(u1, v1, 0.5), at(u0, v1, 0.5)}, U_DIR,
         BuildingMaterial::speckled({Ramp::Dirt, 5}, 17));
    const double in = 0.06;
    face({at(u0 + in, v0 + in, 0.6), at(u1 - in, v0 + in, 0.6), at(u1 - in, v1 - in, 0.6), at(u0 + in, v1 - in, 0.6)},
         U_DIR, BuildingMaterial::speckled({Ramp::Dirt, 6}, 19));
    for (const auto& [u, v] : {std::pair{u0, v0}, std::pair{u1, v0}, std::pair{u0, v1}, std::pair{u1, v1}}) {
        rod(at(u, v, 0), at(u, v, 7.0), 0.8, {Ramp::Wood, 6});
    }
    for (int i = 0; i < 6; ++i) {
        const double t = (i + 0.5) / 6.0;
        ball(u0 + (u1 - u0) * t, v1, 1.0, 1.6, {Ramp::Stone, 7});
        ball(u1, v0 + (v1 - v0) * t, 1.0, 1.6, {Ramp::Stone, 6});
    }
}

// Wraps the ground corners and the same corners moved by `cast`, which stand for the top's shadow,
// in one hull. For h = 40 the shift is 18 right and 16 back, which is 8 up on screen.
void IsoBuilder::shadow(double u0, double v0, double u1, double v1, double h) {
    const Vec3d cast{h * 0.45, -h * 0.4, 0.0};
    std::vector<Vec3d> pts;
    for (const Vec3d& c : {at(u0, v0, 0), at(u1, v0, 0), at(u1, v1, 0), at(u0, v1, 0)})
        pts.push_back(c), pts.push_back(c + cast);
    std::vector<Vec2d> flat;
    for (const Vec3d& p : pts) flat.push_back(_scene.project(p));
    const std::vector<Vec2d> hull = SpriteScene::convex_hull(flat);
    _scene.custom(-1e9 + next(), [hull](Painter& p) { p.shadow_polygon(hull); });
}

void IsoBuilder::ball(double u, double v, double z, double r, Ink ink) {
    // Only the centre is tested, so a ball near a limit is drawn whole or not at all.
    if (z > _clip || z < _floor) return;
    const Vec2d c = _scene.project(at(u, v, z));
    _scene.custom(place(at(u, v, z)),
                  [=](Painter& p) { p.fill_ellipse(c, r, r * 0.85, Painter::lit(ink, c, r, 1.4)); });
}

void IsoBuilder::sphere(Vec3d p, double r, Ink ink) {
    if (p.z > _clip || p.z < _floor) return;
    const Vec2d c = _scene.project(p);
    _scene.custom(place(p), [=](Painter& pt) { pt.fill_ellipse(c, r, r, Painter::lit(ink, c, r, 1.4)); });
}

void IsoBuilder::rod(Vec3d a, Vec3d b, double r, Ink ink) {
    // Rods with both ends past one limit leave here, so at most one end is beyond each limit below
    // and the divisors can't be zero. Cutting a rod from z = 0 to 40 at a clip of 30 keeps 30 / 40
    // of its length.
    if (std::min(a.z, b.z) > _clip || std::max(a.z, b.z) < _floor) return;
    if (b.z < _floor) b = a + (b - a) * ((a.z - _floor) / (a.z - b.z));
    else if (a.z < _floor) a = b + (a - b) * ((b.z - _floor) / (b.z - a.z));
    if (b.z > _clip) b = a + (b - a) * ((_clip - a.z) / (b.z - a.z));
    else if (a.z > _clip) a = b + (a - b) * ((_clip - b.z) / (a.z - b.z));
    const Vec2d pa = _scene.project(a), pb = _scene.project(b);
    _scene.custom(place((a + b) * 0.5),
                  [=](Painter& p) { p.fill_capsule(pa, pb, r, r, Painter::cylinder(ink, pa, pb, r, 1.0)); });
}

}  // namespace quill
