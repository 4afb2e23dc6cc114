#pragma once
#include "sample_art/sample_palette.h"

namespace quill {

// Proportions and coat of a four-legged animal, in pixels.
struct QuadLook {
    double length = 9.0;  // half the body's length
    double girth = 4.5;   // the body's radius
    double legs = 10.0;   // hip height
    double leg_width = 1.3;
    double neck = 7.0;
    double neck_rise = 50.0;  // degrees above horizontal
    double head = 4.5;        // head length
    double head_r = 2.2;
    double tail = 5.0;
    Ink coat{Ramp::Wood, 5};
    Ink belly{Ramp::Wood, 7};
    Ink mane{Ramp::Wood, 2};
    Ink hoof{Ramp::Grey, 1};
    bool dark_face = false;  // head drawn in the hoof colour (sheep)
    bool antlers = false;
    bool tusks = false;
    bool wool = false;
    bool bushy_tail = false;
    bool hump = false;
    bool mane_ridge = false;  // a bristly back (boar)
    bool caparison = false;   // a team-coloured cloth (war horses)
    bool long_ears = false;
};

}  // namespace quill
