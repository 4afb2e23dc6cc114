#pragma once
#include <functional>
#include <span>
#include <vector>

#include "sample_art/art_vec.h"
#include "sample_art/painter.h"
#include "sample_art/sample_palette.h"

namespace quill {

// Shapes placed in 3D (x right, y toward the viewer, z up, in screen
// pixels) and painted back to front. The view is the game's 2:1
// projection: screen x = x, screen y = y / 2 - z. Figures are posed as
// joints in 3D so one pose serves every facing.
class SpriteScene {
public:
    explicit SpriteScene(Vec2d origin) : _origin(origin) {}

    Vec2d origin() const { return _origin; }
    Vec2d project(Vec3d p) const { return {_origin.x + p.x, _origin.y + p.y * 0.5 - p.z}; }
    // Larger is nearer the viewer: along the view axis (0, 2, 1).
    static double depth(Vec3d p) { return 2.0 * p.y + p.z; }

    // `bias` nudges a shape's place in the drawing order.
    void capsule(Vec3d a, Vec3d b, double ra, double rb, Ink ink, double bias = 0.0);
    void ball(Vec3d c, double r, Ink ink, double bias = 0.0);
    void ellipse(Vec3d c, double rx, double ry, Ink ink, double bias = 0.0);
    // The convex hull of the projected points, lit as a rounded body.
    void hull(std::span<const Vec3d> points, Ink ink, double bias = 0.0);
    // A flat polygon, shaded by how it faces the light; faces turned away
    // from the viewer are still drawn (callers cull where it matters).
    void face(std::span<const Vec3d> points, Ink ink, double bias = 0.0);
    void line(Vec3d a, Vec3d b, Ink ink, double bias = 0.0);
    // Anything else, drawn at the given depth.
    void custom(double depth, std::function<void(Painter&)> draw);
    // Ground shadows go under everything.
    void shadow(Vec3d c, double rx, double ry);
    void shadow_polygon(std::span<const Vec3d> points);

    // The convex hull of points, counter-clockwise on the screen.
    static std::vector<Vec2d> convex_hull(std::vector<Vec2d> points);

    // Shade offset for a face with this normal: about -2 (dark) .. +2 (lit).
    static int light(Vec3d normal);

    void paint(Painter& painter);

private:
    struct Item {
        double depth;
        int order;
        std::function<void(Painter&)> draw;
    };
    Vec2d _origin;
    std::vector<Item> _items;
};

}  // namespace quill
