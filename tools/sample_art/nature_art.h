#pragma once
#include <vector>

#include "sample_art/art_frame.h"
#include "sample_art/art_spec.h"

namespace quill {

// Trees (oak, pine, palm) and stumps, gold and stone mines, berry bushes
// (frames are variants: for mines and bushes from full to nearly spent),
// and the two resource units drawn with facings: fish under the water
// and the relic's glinting casket.
class NatureArt {
public:
    static bool handles(ArtKind kind);
    static int default_frames(const ArtSpec& order);
    static std::vector<ArtFrame> draw(const ArtSpec& order);
};

}  // namespace quill
