#pragma once
#include <cstdint>

#include "importer/slp_writer.h"
#include "make_sample_copy/art_request.h"

namespace quill {

// One sprite of the sample copy: where it goes, what it shows and how it is
// encoded.
struct SpriteJob {
    enum class Target : uint8_t { GRAPHICS, INTERFACE, TERRAIN, OAK_FILE, PINE_FILE };

    Target target = Target::GRAPHICS;
    uint32_t id = 0;
    ArtRequest art;
    SlpWriter::Options options;
    // Outline pixels around the figure: the classic sprites carry them for
    // drawing units behind buildings; they decode as nothing.
    bool outline = false;
};

}  // namespace quill
