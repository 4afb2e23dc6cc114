#pragma once
#include <vector>

#include "sample_art/art_frame.h"
#include "sample_art/art_spec.h"
#include "sample_art/quad_look.h"
#include "sample_art/quad_pose.h"

namespace quill {

// Deer, boar, wolf, sheep and the riderless horse: standing (grazing or
// watchful), walking, running, attacking, dying and lying as a carcass.
class AnimalArt {
public:
    static bool handles(ArtKind kind);
    static int default_frames(ArtKind kind, ArtAction action);
    static std::vector<ArtFrame> draw(const ArtSpec& order);
    static QuadLook look(ArtKind kind, uint32_t seed);
    static QuadPose pose(ArtKind kind, ArtAction action, double t);
};

}  // namespace quill
