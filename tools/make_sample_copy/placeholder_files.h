#pragma once

#include <string>

namespace quill {

// Smallest well-formed stand-ins for the sample copy's archives, palettes,
// sprites and blend masks, until their real content is generated.
class PlaceholderFiles {
public:
    // A resource archive with no tables.
    static std::string empty_archive();
    // A 256-colour palette in the text form the game ships, a grey ramp tinted by `tint`.
    static std::string palette(int tint);
    // A sprite file with no frames.
    static std::string empty_sprite();
    // A blend-mask file with no modes.
    static std::string empty_blend_masks();
};

}  // namespace quill
