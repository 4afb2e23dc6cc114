#pragma once
#include <vector>

#include "sample_art/art_frame.h"
#include "sample_art/art_spec.h"

namespace quill {

// Flames of three sizes, missiles (boulder, arrow in ten angles, cannon
// ball, the burst of a hit), the order marker and the pointer shapes.
class EffectArt {
public:
    static bool handles(ArtKind kind);
    static int default_frames(ArtKind kind);
    static std::vector<ArtFrame> draw(const ArtSpec& order);
};

}  // namespace quill
