#pragma once
#include "engine/image.h"

namespace quill {

// One drawn sprite frame: opaque palette colours, the exact shadow colour
// Slp::SHADOW_RGBA, or transparent; the hotspot is the pixel that stands on
// the object's position.
struct ArtFrame {
    Image picture;
    int hotspot_x = 0;
    int hotspot_y = 0;
};

}  // namespace quill
