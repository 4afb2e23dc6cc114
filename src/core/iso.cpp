#include "core/iso.h"

#include <cmath>

namespace quill {

namespace {
// tan(22.5 degrees) = sqrt(2) - 1, the slope of every sector border.
constexpr double TAN_22_5 = 0.41421356237309504880;

void tile_of(Vec2 world, double& tx, double& ty) {
    const double s = double(world.y) / Iso::HH;
    const double d = double(world.x) / Iso::HW;
    tx = (s + d) / 2.0;
    ty = (s - d) / 2.0;
}
}  // namespace

Vec2 Iso::to_tile(Vec2 world) {
    double tx = 0.0, ty = 0.0;
    tile_of(world, tx, ty);
    return {float(tx), float(ty)};
}

Vec2i Iso::to_cell(Vec2 world) {
    // Rounded from the double result: a float round trip could push a
    // point just inside a cell across its border.
    double tx = 0.0, ty = 0.0;
    tile_of(world, tx, ty);
    return {int(std::round(tx)), int(std::round(ty))};
}

int Iso::dir8(float dx, float dy) {
    const double sx = (double(dx) - double(dy)) * HW;
    const double sy = (double(dx) + double(dy)) * HH;
    // Steps of 45 degrees away from straight up, ties towards up.
    if (sx == 0.0 && sy == 0.0) return 0;  // as atan2(0, 0) would give
    const double a = std::fabs(sx);
    const double up = -sy;
    int k = 4;
    if (a <= up * TAN_22_5) {
        k = 0;
    } else if (up >= a * TAN_22_5) {
        k = 1;
    } else if (-up <= a * TAN_22_5) {
        k = 2;
    } else if (-up * TAN_22_5 <= a) {
        k = 3;
    }
    // Up is 4; the right half of the screen counts 5, 6, 7 towards down (0),
    // the left half 3, 2, 1.
    return sx > 0.0 ? (4 + k) % 8 : 4 - k;
}

}  // namespace quill
