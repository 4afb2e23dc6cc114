#pragma once
#include "sample_art/art_vec.h"

namespace quill {

// Two-bone limbs (arm, leg): where the middle joint goes when the end
// must reach a target.
class Limb {
public:
    // The joint between bones of lengths a (from root) and b, bent toward
    // `pole`. A target out of reach is pulled in to the full stretch.
    static Vec3d joint(Vec3d root, Vec3d& target, double a, double b, Vec3d pole);
};

}  // namespace quill
