#pragma once
#include <vector>

#include "sample_art/building_material.h"
#include "sample_art/sprite_scene.h"

namespace quill {

// Solids on the map's tile grid for buildings: (u, v) in cells from the
// footprint's centre, z in pixels up. Parts are drawn in the order they are
// added (callers add back parts first); faces turned away are skipped and
// every face takes its material's pattern in its own plane, so a clip
// height can cut a building off cleanly (the half-built stage).
class IsoBuilder {
public:
    using Material = BuildingMaterial::Fn;

    explicit IsoBuilder(SpriteScene& scene) : _scene(scene) {}

    static Vec3d at(double u, double v, double z) { return {(u - v) * 48.0, (u + v) * 48.0, z}; }
    // Sorted: parts go by depth instead of by the order they were added
    // (for things seen from every side, like machines).
    void set_sorted(bool sorted) { _sorted = sorted; }
    // Nothing above this height is drawn.
    void set_clip(double z) { _clip = z; }
    // Nothing below this height is drawn (a ship sinking under the water).
    void set_floor(double z) { _floor = z; }
    double clip() const { return _clip; }

    // A planar polygon (scene points) with `along` its horizontal direction.
    // Given a point inside the solid it bounds, a face turned away from
    // the viewer is skipped; without one it is always drawn.
    void face(const std::vector<Vec3d>& points, Vec3d along, const Material& material);
    void face(const std::vector<Vec3d>& points, Vec3d along, const Material& material, Vec3d inside);
    void box(double u0, double v0, double u1, double v1, double z0, double z1, const Material& walls,
             const Material& top);
    // A convex footprint (u, v pairs, either winding) raised from z0 to z1.
    void prism(const std::vector<Vec2d>& footprint, double z0, double z1, const Material& walls, const Material& top);
    // Ridge along u (or v), overhanging the walls by `over` cells.
    void gable(double u0, double v0, double u1, double v1, double z0, double h, bool along_u, const Material& roof,
               const Material& gable_end, double over = 0.08);
    // Hipped roof; a square one is a pyramid.
    void hip(double u0, double v0, double u1, double v1, double z0, double h, const Material& roof, double over = 0.08);
    // Hipped roof whose eaves sweep up at the corners.
    void sweep(double u0, double v0, double u1, double v1, double z0, double h, const Material& roof,
               double over = 0.2);
    void cylinder(double u, double v, double r, double z0, double z1, const Material& walls, const Material& top);
    void cone(double u, double v, double r, double z0, double h, const Material& roof);
    void dome(double u, double v, double r, double z0, double h, const Material& roof);
    // Merlons along the rectangle's edges at height z.
    void battlements(double u0, double v0, double u1, double v1, double z, double h, const Material& stone);
    // A team-coloured flag on a pole.
    void flag(double u, double v, double z, double h, int wave = 0);
    // Poles and rails of a building site around the footprint.
    void scaffold(double u0, double v0, double u1, double v1, double h);
    // The ground patch of a site: packed earth with stakes at the corners.
    void site(double u0, double v0, double u1, double v1);
    // Shadow of a block of this height, cast away from the light.
    void shadow(double u0, double v0, double u1, double v1, double h);
    // Freestanding bits (barrels, logs, stones): a 3D ball or capsule.
    void ball(double u, double v, double z, double r, Ink ink);
    void sphere(Vec3d p, double r, Ink ink);
    void rod(Vec3d a, Vec3d b, double r, Ink ink);

private:
    void draw_face(const std::vector<Vec3d>& points, Vec3d along, const Material& material, const Vec3d* inside);
    double next() { return _order += 1.0; }
    double place(Vec3d mid) { return _sorted ? SpriteScene::depth(mid) : next(); }

    SpriteScene& _scene;
    double _order = 0.0;
    double _clip = 1e9;
    double _floor = -1e9;
    bool _sorted = false;
};

}  // namespace quill
