/*
 * Splits the root-to-target line by the law of cosines, then steps sideways toward the pole to
 * place the joint.
 */
#include "sample_art/limb.h"

#include <algorithm>
#include <cmath>

#include "sample_art/trig.h"

namespace quill {

Vec3d Limb::joint(Vec3d root, Vec3d& target, double a, double b, Vec3d pole) {
    Vec3d d = target - root;
    double len = Trig::length(d);
    const double reach = (a + b) * 0.999;
    if (len > reach) {
        // Also updates the caller's target, so the limb's end matches the shortened reach.
        target = root + d * (reach / len);
        d = target - root;
        len = reach;
    }
    if (len < 1e-6) return root + pole * a;
    const Vec3d dir = d * (1.0 / len);
    // With a = b = 5 and len = 6, x is 3 and h is 4.
    const double x = (a * a - b * b + len * len) / (2.0 * len);
    const double h = std::sqrt(std::max(0.0, a * a - x * x));
    return root + dir * x + Trig::normalized(pole - dir * pole.dot(dir)) * h;
}

}  // namespace quill
