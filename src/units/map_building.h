#pragma once
#include <string>
#include <vector>

#include "engine/vec2.h"
#include "units/map_object.h"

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
    Vec2i origin;       // top corner of the footprint
    int bsize = 1;      // footprint side in cells
    Vec2 tp;            // centre of the footprint
    bool done = false;  // construction finished

    // Drawn faded so the player's units behind it show.
    virtual void set_see_through(bool on) { (void)on; }

    // What the map's economy requests read and change. The building classes
    // add their looks through the hooks; the fields and the defaults below
    // are all the requests rely on.
    std::vector<std::string> queue;  // unit kinds paid for, head first
    int res_tech = -1;               // technology in research, -1 for none
    int reseeds = 0;                 // farm reseeds paid ahead (Mill, Town Center)
    double food = 0.0;               // a farm's food left
    bool reseeding = false;          // a farm being sown again

    // Unit kinds this building may train now, as decimal texts or "villager".
    virtual std::vector<std::string> train_list() const { return {}; }
    // Starts a research from zero; the request has paid for it.
    virtual void start_research(int tech) { res_tech = tech; }
    // Sends a fallow farm back to be sown; the request has paid for it.
    virtual void start_reseed() {
        done = false;
        reseeding = true;
        food = 0.0;
    }
    // After a research of the player: the Town Center's age level (1 to 4),
    // then the statistics and picture.
    virtual void set_age_level(int level) { (void)level; }
    virtual void refresh_look() {}

    bool is_fallow() const { return kind == "farm" && done && food <= 0.0; }
};

}  // namespace quill
