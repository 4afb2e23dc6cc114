#include "make_sample_copy/sprite_art.h"

#include "make_sample_copy/stand_in_art.h"

namespace quill {

const std::vector<uint8_t>& SpriteArt::palette() { return StandInArt::palette(); }

std::vector<uint8_t> SpriteArt::pine_palette() { return StandInArt::pine_palette(); }

std::vector<SlpWriter::Frame> SpriteArt::frames(const ArtRequest& request) { return StandInArt::draw(request); }

}  // namespace quill
