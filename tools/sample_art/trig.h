#pragma once
#include "sample_art/art_vec.h"

namespace quill {

// Sine, cosine and lengths from + - * / and sqrt only: libm's last bit may
// differ between machines, and the sample copy must come out byte for byte
// the same everywhere.
class Trig {
public:
    static constexpr double PI = 3.14159265358979323846;

    static double sin(double radians);
    static double cos(double radians);
    static double sin_deg(double degrees) { return sin(degrees * (PI / 180.0)); }
    static double cos_deg(double degrees) { return cos(degrees * (PI / 180.0)); }
    static double length(Vec3d v);
    static Vec3d normalized(Vec3d v);
    // Smooth 0..1 step and a 0..1 wave of the phase (0 at 0, 1 at 0.5).
    static double smooth(double t);
    static double wave(double phase);
    // a at t = 0 easing to b at the middle and on to c at t = 1.
    static double there_and_back(double t, double a, double b, double c);
};

}  // namespace quill
