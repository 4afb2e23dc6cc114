/*
 * Shapes are projected to the screen as they are added and queued as closures with a depth;
 * nothing is drawn until paint() sorts the queue and runs it. The closures of the built-in shapes
 * hold copies of the projected points, so a caller's span may end before paint(). Shadows join the
 * same queue at a fixed, very low depth.
 */
#include "sample_art/sprite_scene.h"

#include <algorithm>
#include <cmath>

#include "sample_art/trig.h"

namespace quill {

namespace {

// Twice the signed area of triangle o, a, b; the sign tells which way the path turns at a, and
// zero means the three are in line.
double cross(Vec2d o, Vec2d a, Vec2d b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

}  // namespace

std::vector<Vec2d> SpriteScene::convex_hull(std::vector<Vec2d> p) {
    std::sort(p.begin(), p.end(), [](Vec2d a, Vec2d b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<Vec2d> h(2 * p.size());
    std::size_t k = 0;
    // First chain, left to right. Popping on zero as well as on a wrong turn drops repeated points
    // and points in the middle of an edge.
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Second chain, right to left; t stops it from popping the end of the first.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The second chain ends on p[0], already stored as h[0], so the last entry is dropped.
    h.resize(k - 1);
    return h;
}

void SpriteScene::capsule(Vec3d a, Vec3d b, double ra, double rb, Ink ink, double bias) {
    const Vec2d pa = project(a), pb = project(b);
    custom(depth((a + b) * 0.5) + bias,
           [=](Painter& p) { p.fill_capsule(pa, pb, ra, rb, Painter::cylinder(ink, pa, pb, std::max(ra, rb), 1.4)); });
}

void SpriteScene::ball(Vec3d c, double r, Ink ink, double bias) { ellipse(c, r, r, ink, bias); }

void SpriteScene::ellipse(Vec3d c, double rx, double ry, Ink ink, double bias) {
    const Vec2d pc = project(c);
    custom(depth(c) + bias,
           [=](Painter& p) { p.fill_ellipse(pc, rx, ry, Painter::lit(ink, pc, std::max(rx, ry), 1.5)); });
}

void SpriteScene::hull(std::span<const Vec3d> points, Ink ink, double bias) {
    // With no points, 1.0 / size would be infinite and the depth NaN, which the sort in paint()
    // can't order.
    if (points.empty()) return;
    std::vector<Vec2d> flat;
    Vec3d mid{};
    for (const Vec3d& v : points) flat.push_back(project(v)), mid = mid + v;
    mid = mid * (1.0 / points.size());
    std::vector<Vec2d> h = convex_hull(flat);
    Vec2d c{};
    // Starting at 0.5 keeps the lighting radius above zero when the hull shrinks to a point.
    double r = 0.5;
    for (const Vec2d& v : h) c = c + v;
    c = c * (1.0 / std::max<std::size_t>(1, h.size()));
    for (const Vec2d& v : h) r = std::max(r, std::max(std::fabs(v.x - c.x), std::fabs(v.y - c.y)));
    custom(depth(mid) + bias, [=](Painter& p) { p.fill_polygon(h, Painter::lit(ink, c, r, 1.5)); });
}

int SpriteScene::light(Vec3d n) {
    static const Vec3d L = Trig::normalized({-0.5, 0.45, 0.8});
    const double d = Trig::normalized(n).dot(L);
    // A normal straight at the light has d = 1 and gives 1.76, rounded to 2; one straight up has d
    // near 0.77 and gives 1.
    return static_cast<int>(std::lround((d - 0.45) * 3.2));
}

void SpriteScene::face(std::span<const Vec3d> points, Ink ink, double bias) {
    if (points.size() < 3) return;
    Vec3d mid{};
    std::vector<Vec2d> flat;
    for (const Vec3d& v : points) flat.push_back(project(v)), mid = mid + v;
    mid = mid * (1.0 / points.size());
    Vec3d n = (points[1] - points[0]).cross(points[2] - points[0]);
    // Turns the normal toward the viewer, along the axis depth() uses, so the winding of the
    // points doesn't affect the shade.
    if (n.dot({0.0, 2.0, 1.0}) < 0.0) n = n * -1.0;
    const Ink shaded = ink.lighter(light(n));
    custom(depth(mid) + bias, [flat, shaded](Painter& p) { p.fill_polygon(flat, Painter::solid(shaded)); });
}

void SpriteScene::line(Vec3d a, Vec3d b, Ink ink, double bias) {
    const Vec2d pa = project(a), pb = project(b);
    custom(depth((a + b) * 0.5) + bias, [=](Painter& p) { p.line(pa, pb, Painter::solid(ink)); });
}

void SpriteScene::custom(double d, std::function<void(Painter&)> draw) {
    _items.push_back({d, static_cast<int>(_items.size()), std::move(draw)});
}

void SpriteScene::shadow(Vec3d c, double rx, double ry) {
    const Vec2d pc = project(c);
    _items.push_back({-1e9, static_cast<int>(_items.size()), [=](Painter& p) { p.shadow_ellipse(pc, rx, ry); }});
}

void SpriteScene::shadow_polygon(std::span<const Vec3d> points) {
    std::vector<Vec2d> flat;
    for (const Vec3d& v : points) flat.push_back(project(v));
    _items.push_back({-1e9, static_cast<int>(_items.size()), [flat](Painter& p) { p.shadow_polygon(flat); }});
}

void SpriteScene::paint(Painter& painter) {
    // A stable sort, so shapes of equal depth are painted in the order they were added.
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    // A draw callback must not add shapes to this scene: that could reallocate _items under the
    // loop.
    for (const Item& item : _items) item.draw(painter);
    _items.clear();
}

}  // namespace quill
