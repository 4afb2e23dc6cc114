#pragma once
#include <string>

#include "units/map_object.h"
#include "engine/vec2.h"

namespace quill {

// What the map's frame step, the fog and the victory rules need of a
// building (a relic's keeper is one): the building classes derive from it.
// The player's are on `buildings`, every other seat's on `foes`.
class MapBuilding : public MapObject {
public:
    using MapObject::MapObject;

    std::string kind;  // the building table's key ("tc", "farm", "wonder", ...)
    int uid = -1;      // its rules unit, when it has one
    int team = 0;
    Vec2i origin;      // top corner of the footprint
    int bsize = 1;     // footprint side in cells
    Vec2 tp;           // centre of the footprint
    bool done = false;  // construction finished

    // Drawn faded so the player's units behind it show.
    virtual void set_see_through(bool on) { (void)on; }
};

}  // namespace quill
