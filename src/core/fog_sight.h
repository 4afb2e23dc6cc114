#pragma once
#include <vector>

#include "engine/vec2.h"

namespace quill {

// What the fog needs of the map for one refresh, gathered by the map so the
// fog knows nothing of units, buildings, seats or rules. The map fills it
// with the living units that see for the player (its own and allied seats'),
// and the player's own living buildings; sight radii come from the rules.
struct FogSight {
    struct Viewer {
        Vec2 tile;            // fractional cell position; the fog rounds it
        double radius = 4.0;  // cells
    };
    struct Site {
        Vec2i origin;          // top cell of the footprint
        int side = 1;          // footprint cells on a side
        double radius = 6.0;   // sight once finished
        bool finished = true;  // a site still being built sees Fog::SITE_LOS
    };

    std::vector<Viewer> units;
    std::vector<Site> buildings;

    void clear() {
        units.clear();
        buildings.clear();
    }
};

}  // namespace quill
