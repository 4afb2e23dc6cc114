#pragma once

namespace quill {

// Doubles for the drawing code: figures are posed in 3D and projected, and
// the arithmetic stays in one precision from pose to pixel.
struct Vec2d {
    double x = 0.0;
    double y = 0.0;
    constexpr Vec2d operator+(Vec2d o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2d operator-(Vec2d o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2d operator*(double s) const { return {x * s, y * s}; }
};

// Sprite space: f forward along the thing's facing, l to its left, z up.
// After placing on the ground, x runs right on the screen, y toward the
// viewer and z up.
struct Vec3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    constexpr Vec3d operator+(Vec3d o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3d operator-(Vec3d o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr double dot(Vec3d o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3d cross(Vec3d o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
};

}  // namespace quill
