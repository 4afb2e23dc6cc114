#pragma once
#include <vector>

#include "sample_art/art_frame.h"
#include "sample_art/art_spec.h"

namespace quill {

// Isometric buildings on footprints of N by N cells, in five architecture
// styles, each with its construction stages and its rubble; also walls
// (five pieces), gates, generic foundations and the Town Center's plaza.
// The hotspot is the footprint's centre.
class BuildingArt {
public:
    static bool handles(ArtKind kind);
    static int default_size(ArtKind kind);
    static int default_frames(const ArtSpec& order);
    // The finished building (or the stage asked for); walls and palisades give
    // their five pieces, Foundation its three site pictures.
    static std::vector<ArtFrame> draw(const ArtSpec& order);
    // The three pictures of the building's own site: foundation, scaffold,
    // half built.
    static std::vector<ArtFrame> construction(const ArtSpec& order);
    // Cuts a picture into `count` side-by-side bands that share its
    // hotspot, for graphics composed of several sprites.
    static std::vector<ArtFrame> pieces(const ArtFrame& picture, int count);
};

}  // namespace quill
