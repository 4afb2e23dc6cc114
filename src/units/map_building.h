#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "units/map_object.h"
#include "engine/vec2.h"

namespace quill {

// What the map, the fog, the victory rules and the target queries need of
// a building (a relic's keeper is one): the building classes derive from it.
// The player's are on `buildings`, every other seat's on `foes`. `tp` is
// the centre of the footprint.
class MapBuilding : public MapObject {
public:
    using MapObject::MapObject;

    std::string kind;  // the building table's key ("tc", "farm", "wonder", ...)
    int uid = -1;      // its rules unit, when it has one
    Vec2i origin;      // top corner of the footprint
    int bsize = 1;     // footprint side in cells
    bool done = false;  // construction finished

    std::optional<Recti> footprint() const override { return Recti{origin.x, origin.y, bsize, bsize}; }
    bool is_building() const override { return true; }
    bool is_farm() const { return kind == "farm"; }
    bool is_wall_or_gate() const { return kind == "wall" || kind == "gate"; }
    // Finished and its table row lists the resource among its drops.
    virtual bool takes_drop(std::string_view res) const;

    // Drawn faded so the player's units behind it show.
    virtual void set_see_through(bool on) { (void)on; }
    // A unit that changed sides is no longer the target of its queued shots.
    virtual void forget_target(const MapObject& unit) { (void)unit; }
    // A wall piece takes its picture from its neighbours again (gates ignore it).
    virtual void redraw_piece() {}
};

}  // namespace quill
