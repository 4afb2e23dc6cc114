#pragma once
#include <vector>

#include "sample_art/art_frame.h"
#include "sample_art/art_spec.h"

namespace quill {

// Siege engines, the trade cart and ships: rigid bodies turned to each
// facing, with wheels that roll, arms that throw, oars that row, sails in
// the team colour, and ships that sink under the waterline when they die.
class MachineArt {
public:
    static bool handles(ArtKind kind);
    static int default_frames(ArtKind kind, ArtAction action);
    static std::vector<ArtFrame> draw(const ArtSpec& order);
};

}  // namespace quill
