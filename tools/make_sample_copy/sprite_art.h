#pragma once
#include <cstdint>
#include <vector>

#include "formats/slp_writer.h"
#include "make_sample_copy/sprite_job.h"

namespace quill {

// The one place the sample copy asks for pictures: its palettes and the
// frames of a sprite, in palette codes, grouped by facing.
class SpriteArt {
public:
    // The interface palette; the oak palette is the same.
    static const std::vector<uint8_t>& palette();
    // The pine palette: the same colours with colder, darker needles.
    static std::vector<uint8_t> pine_palette();
    static std::vector<SlpWriter::Frame> frames(const SpriteJob& job);
};

}  // namespace quill
