#pragma once
#include "sample_art/art_vec.h"

namespace quill {

// A human's pose in its own frame (x forward, y to its left, z up; angles
// in degrees). Feet are targets the legs reach for, arms are angles; index
// 0 is the left side, 1 the right, which holds the tool.
struct HumanPose {
    double crouch = 0.0;  // pelvis lowered below standing, pixels
    double lean = 0.0;    // torso pitched forward
    double turn = 0.0;    // shoulders turned to the left
    Vec3d foot[2] = {{0.0, 2.2, 0.0}, {0.0, -2.2, 0.0}};
    double arm_pitch[2] = {6.0, 6.0};  // 0 hanging, 90 forward, 180 straight up
    double arm_out[2] = {10.0, 10.0};  // away from the body
    double elbow[2] = {12.0, 12.0};    // forearm bent further forward
    double tool_pitch = 90.0;          // 0 up, 90 forward, 180 down
    double tool_yaw = 0.0;             // to the left
    bool two_hands = false;            // the left hand grips the tool too
    double grip = 4.0;                 // that grip's distance up the tool
    double head_pitch = 0.0;           // nodding forward
    double fall = 0.0;                 // toppled backward (dying), 0..90
    double seat = -1.0;                // pelvis height when riding; below 0 it stands
    double string_pull = 0.0;          // a bow or crossbow drawn, 0..1
    bool arrow = false;                // an arrow on the string
};

}  // namespace quill
