#pragma once
#include <vector>

#include "formats/slp_writer.h"
#include "sample_art/art_frame.h"
#include "sample_art/art_spec.h"

namespace quill {

// The one entry point for the sample copy's pictures: any order to its
// frames, in the order an SLP file holds them (facing by facing for
// units, variant by variant for the rest).
class SampleArt {
public:
    static std::vector<ArtFrame> draw(const ArtSpec& order);
    // The frame count per facing that `draw` uses when none is asked for.
    static int default_frames(const ArtSpec& order);
    // Frames as SLP writer input over the sample palette.
    static std::vector<SlpWriter::Frame> to_slp(const std::vector<ArtFrame>& frames, bool dither = false);
};

}  // namespace quill
