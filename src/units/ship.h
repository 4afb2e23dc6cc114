#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/vec2.h"
#include "units/mob.h"
#include "units/unit_orders.h"

namespace quill {

class FishNode;
class MapBuilding;

// The fishing ship: a unit on the water grid that sails where it is sent,
// finds a school it can reach, fishes it until its hold is full or the
// school is spent, carries the catch to the nearest finished dock of its
// seat and goes back for more. It never fights. Its numbers are the
// player's live record of the fishing ship, whatever its seat, as are the
// fishing rate and the hold size the map gives.
//
// What it holds of others (the school, the dock) is a Ref, checked before
// each use; the dock is looked up again at every step of the way home, so
// a dock destroyed meanwhile simply leaves the ship idle with its hold.
class Ship : public Mob, public UnitOrders {
public:
    static constexpr double FISH_SEARCH = 45.0;  // tiles to the schools a ship looks for
    static constexpr double SEARCH_EVERY = 1.0;  // game seconds between searches
    static constexpr double FISH_REACH = 1.6;    // tiles from the school's cell
    static constexpr double DOCK_REACH = 1.9;    // tiles from the dock's footprint
    static constexpr int WATER_SEARCH = 8;       // a ship sent ashore finds water this near

    using Mob::Mob;

    // Null when the rules hold no such unit.
    static std::unique_ptr<Ship> make(GameMap& map, std::string_view kind, int seat);

    std::string job;  // "" or "fish"
    Ref<FishNode> fish;
    int carry_n = 0;
    bool returning = false;

    bool setup(GameMap& map, std::string_view kind, int seat);
    const UnitRecord& stats() const override;
    ClassTable armor() const override;
    std::string anim(std::string_view action) const override;
    std::string death_effect() const override { return "collapse"; }
    void on_tech_changed() override;
    std::string status_text() const override;
    void order_move(Vec2i cell) override;
    void order_fish(FishNode& school) override;
    bool tick(double dt) override;
    bool go_to(Vec2i c) override;

    // The dock its catch goes to: the player's nearest finished, live dock
    // for a ship of the player's. Another seat's ship has none, so its
    // catch stays in its hold and never fills the player's stock.
    MapBuilding* home_dock() const;
    double search_in() const { return _search; }
    // Water paths every ship has asked for since the run began, for the benchmarks.
    static int64_t& path_requests();

    void save_row(JsonValue& row) const override;
    void restore_row(const JsonValue& row) override;

private:
    void _take_stats();
    void _fishing(double dt);
    void _return(double dt);
    void _drop_job();

    double _acc = 0.0;
    double _search = 0.0;
};

}  // namespace quill
