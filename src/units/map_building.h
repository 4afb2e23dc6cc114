#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vec2.h"
#include "units/map_object.h"

namespace quill {

// What the map, the fog, the victory rules and the target queries need of
// a building (a relic's keeper is one): the building classes derive from it.
// The player's are on `buildings`, every other seat's on `foes`. `tp` is
// the centre of the footprint.
class MapBuilding : public MapObject {
public:
    using MapObject::MapObject;

    std::string kind;             // the building table's key ("tc", "farm", "wonder", ...)
    int uid = -1;                 // its rules unit, when it has one
    Vec2i origin;                 // top corner of the footprint
    int bsize = 1;                // footprint side in cells
    bool done = false;            // construction finished
    std::string gate_axis = "x";  // a gate's three cells run along "x" or "y"
    bool locked = false;          // a gate shut for every seat

    // Its cells: bsize by bsize from the origin; a gate's 3 by 1 along x or
    // 1 by 3 along y.
    Recti rect() const {
        if (kind == "gate") return gate_axis == "y" ? Recti{origin.x, origin.y, 1, 3} : Recti{origin.x, origin.y, 3, 1};
        return Recti{origin.x, origin.y, bsize, bsize};
    }
    std::optional<Recti> footprint() const override { return rect(); }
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
    // A computer player's building follows its owner's age and researches.
    virtual void set_age(int age) { (void)age; }
    virtual void refresh_stats() {}

    bool is_fallow() const { return kind == "farm" && done && food <= 0.0; }
};

}  // namespace quill
