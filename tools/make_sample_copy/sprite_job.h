#pragma once
#include <cstdint>

#include "formats/slp_writer.h"
#include "sample_art/art_spec.h"

namespace quill {

// One sprite of the sample copy: where it goes, what it shows and how it is
// encoded.
struct SpriteJob {
    enum class Target : uint8_t { Graphics, Interface, Terrain, OakFile, PineFile };

    Target target = Target::Graphics;
    uint32_t id = 0;
    ArtSpec art;
    // A building drawn from several sprites: the picture is cut into this
    // many pieces sharing its hotspot, and `art.variant` picks the piece.
    int pieces = 0;
    // A garrison flag rather than anything the art library draws.
    bool flag = false;
    SlpWriter::Options options;
    // Outline pixels around the figure: the classic sprites carry them for
    // drawing units behind buildings; they decode as nothing.
    bool outline = false;
};

}  // namespace quill
