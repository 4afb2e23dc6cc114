#pragma once
#include <cstdint>
#include <vector>

#include "importer/slp_writer.h"
#include "make_sample_copy/art_request.h"

namespace quill {

// Plain drawings of everything the sample copy shows, in palette codes:
// figures with their tools, animals, machines and ships, isometric
// buildings per style and age, nature, effects and textured ground. Kept
// simple on purpose: the sample copy's finer drawers replace it through
// SpriteArt.
class StandInArt {
public:
    // 256 colours, red, green, blue each. Team colour sits at 0..7 (blue in
    // the plain table, red at 32..39 in the hostile one); index 206, which
    // the building table draws as shadow, is never drawn.
    static const std::vector<uint8_t>& palette();
    // The pine palette: the same colours with a colder green for needles.
    static std::vector<uint8_t> pine_palette();

    // Frames grouped by facing: facing a holds frames a * frames ..
    static std::vector<SlpWriter::Frame> draw(const ArtRequest& request);
};

}  // namespace quill
