#pragma once
#include "engine/image.h"

namespace quill {

// One decoded sprite frame. The stated width and height are kept even when
// the picture could not have that size (a frame of width 0 carries a 1 by 1
// transparent picture), because the sheet records report the stated size.
struct SlpFrame {
    int width = 0;
    int height = 0;
    // The anchor that stands on the unit's or building's position, in pixels
    // from the picture's top-left corner.
    int hotspot_x = 0;
    int hotspot_y = 0;
    Image picture;
};

}  // namespace quill
