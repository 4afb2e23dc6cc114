#pragma once
#include <vector>

#include "sample_art/art_frame.h"

namespace quill {

// The flag a building flies while units are garrisoned in it: a pole and a
// team-coloured cloth waving over its frames.
class FlagArt {
public:
    static std::vector<ArtFrame> draw(int frames);
};

}  // namespace quill
