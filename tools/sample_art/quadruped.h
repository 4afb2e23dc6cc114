#pragma once
#include "sample_art/art_vec.h"
#include "sample_art/quad_look.h"
#include "sample_art/quad_pose.h"
#include "sample_art/sprite_scene.h"

namespace quill {

// Builds a four-legged animal (or mount) in a scene, legs reaching for
// feet the gait places, turned to the heading (0 toward the viewer).
class Quadruped {
public:
    static void build(SpriteScene& scene, const QuadLook& look, const QuadPose& pose, double heading, Vec3d base = {});
    // Height of the back at the saddle, for riders.
    static double saddle_height(const QuadLook& look, const QuadPose& pose);
};

}  // namespace quill
