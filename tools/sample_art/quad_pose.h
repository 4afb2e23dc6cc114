#pragma once

namespace quill {

// A four-legged animal's pose: the gait's phase and size, the head and
// body angles in degrees, and how far it has rolled over (dying).
struct QuadPose {
    double phase = 0.0;       // 0..1 through one stride
    double stride = 0.0;      // foot travel each way, pixels
    double lift = 0.0;        // foot lift, pixels
    bool gallop = false;      // legs in pairs instead of one after another
    double head_pitch = 0.0;  // head lowered
    double body_pitch = 0.0;  // front up (rearing) when positive
    double lunge = 0.0;       // body thrust forward, pixels
    double crouch = 0.0;
    double roll = 0.0;        // lying on its side, 0..90
    double tail_swing = 0.0;  // degrees
    bool mouth_open = false;
};

}  // namespace quill
