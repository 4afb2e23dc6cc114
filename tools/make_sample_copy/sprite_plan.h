#pragma once
#include <cstdint>
#include <vector>

#include "make_sample_copy/sprite_job.h"
#include "sample_art/sample_content.h"

namespace quill {

// Every sprite of the sample copy: the ones the base stage cuts by number,
// the graphics of every unit and building of the rules (per style, with
// their parts and construction sites), the terrains, the interface cursor
// and the two tree files. Each identifier gets one job, in a fixed order.
class SpritePlan {
public:
    static constexpr uint32_t CURSOR = 51000;
    static constexpr uint32_t MARKER = 3405;
    static constexpr int TERRAIN_TILES = 100;
    static constexpr int FARM_TILES = 10;

    static std::vector<SpriteJob> make(const SampleContent& content);
};

}  // namespace quill
