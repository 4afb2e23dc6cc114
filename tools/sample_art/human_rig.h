#pragma once
#include "sample_art/art_vec.h"
#include "sample_art/human_look.h"
#include "sample_art/human_pose.h"
#include "sample_art/sprite_scene.h"

namespace quill {

// Builds a human from its look and pose: legs reach for the feet, the arms
// follow their angles, the tool sits in the right hand, and everything is
// turned to the heading (degrees: 0 facing the viewer, 90 left, 180 away)
// and set on the ground at `base`.
class HumanRig {
public:
    static void build(SpriteScene& scene, const HumanLook& look, const HumanPose& pose, double heading,
                      Vec3d base = {});
    // Where the right hand ends up, for machines and mounts that need it.
    static Vec3d right_hand(const HumanLook& look, const HumanPose& pose, double heading, Vec3d base = {});
};

}  // namespace quill
