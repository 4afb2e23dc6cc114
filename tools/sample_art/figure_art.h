#pragma once
#include <vector>

#include "sample_art/art_frame.h"
#include "sample_art/art_spec.h"
#include "sample_art/human_look.h"
#include "sample_art/human_pose.h"

namespace quill {

// People: villagers with the tool of each job, foot soldiers, riders,
// monks and kings, in every action. Frames come facing by facing, each
// facing's frames in time order, the hotspot between the feet.
class FigureArt {
public:
    static bool handles(ArtKind kind);
    static int default_frames(ArtKind kind, ArtAction action);
    static std::vector<ArtFrame> draw(const ArtSpec& order);

    // The stored facing's heading in degrees (0 toward the viewer, 90 left,
    // 180 away): facings spread evenly from down to up.
    static double heading(int facing, int facings);

    static HumanLook look(const ArtSpec& order);
    // The pose at time t (0..1) of the action; may change the look's tool
    // or load to the one the action uses.
    static HumanPose pose(const ArtSpec& order, double t, HumanLook& look);
};

}  // namespace quill
