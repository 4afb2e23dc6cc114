#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/defs.h"
#include "core/game_setup.h"
#include "engine/refusal.h"
#include "engine/vec2.h"

namespace quill {

class GameMap;
class MapBuilding;
class MapMob;
class TechState;

// The player's economy on the map: paying, the rates of work, farm food,
// reseeding, the market, research, training and population. It keeps no
// state of its own (the stock, population and prices are the map's fields,
// the reseed counts and queues the buildings'), so the map makes one on the
// spot for each request.
//
// Requests answer before they act: each check comes first, in a fixed order,
// and a refusal leaves the stock, the prices, the buildings and the queues
// as they were.
class Economy {
public:
    using Cost = Defs::ResCost;
    using Stock = GameSetup::Stock;

    static constexpr int RESEED_QUEUE = 10;
    static constexpr double RESEED_REACH = 20.0;  // tiles, exclusive
    static constexpr int QUEUE_MAX = 5;
    static constexpr int POP_MAX = 200;
    static constexpr int VILLAGER = 83;
    static constexpr int BUILDER = 118;
    // Ways of gathering to the unit whose work rate and load they use.
    static constexpr std::array<std::pair<std::string_view, int>, 7> GATHERER = {{
        {"wood", 123},
        {"gold", 579},
        {"stone", 124},
        {"food", 120},
        {"farm", 214},
        {"hunt", 122},
        {"fish", 56},
    }};

    struct UnitInfo {
        std::string name;
        Cost cost;
        double time = 0.0;  // game seconds
        int uid = -1;
    };

    explicit Economy(GameMap& map) : _map(map) {}

    // Stock. pay refuses (false, nothing taken) what can_afford would not
    // allow, so no caller can take the stock below zero.
    void add_resource(std::string_view res, int amount);
    bool can_afford(const Cost& cost) const;
    [[nodiscard]] bool pay(const Cost& cost);
    static bool can_afford(const Stock& stock, const Cost& cost);
    [[nodiscard]] static bool pay(Stock& stock, const Cost& cost);

    // Rates of the player's technology state.
    double gather_rate(std::string_view job) const;
    int carry_cap(std::string_view job) const;
    double walk_factor() const;
    double build_rate() const;
    double farm_food(int seat) const;
    static int gatherer(std::string_view job);

    // Reseeding.
    MapMob* idle_villager_near(Vec2 tp, double radius) const;
    Refusal reseed_farm(MapBuilding& farm);
    Refusal queue_reseed(MapBuilding& building);
    bool take_reseed(MapBuilding& farm);

    // The market, with the player's fee.
    double barter_fee() const;
    int barter_sell_gain(std::string_view res) const;
    int barter_buy_cost(std::string_view res) const;
    Refusal barter(std::string_view res, bool sell);
    Refusal barter_with(Stock& stock, std::string_view res, bool sell, double fee);

    // Research.
    Refusal try_research(MapBuilding& building, int tech);
    void finish_research(int tech);
    std::vector<int> tech_cards(const MapBuilding& building) const;

    // Population and training.
    void recalc_pop();
    UnitInfo unit_info(std::string_view kind) const;
    Refusal try_train(MapBuilding& building, std::string_view kind);
    // Where a unit trained at a building comes out: for a ship the first
    // open water beside the building, else for any unit the first open land
    // cell round the cell beyond the building's far corner.
    Vec2i spawn_cell(std::string_view kind, const MapBuilding& building) const;
    // Where a unit just out steps to, clear of the door.
    Vec2i exit_cell(const MapBuilding& building) const;
    // Brings a trained unit out (it has left the queue); null when the map
    // cannot make the kind.
    MapMob* spawn_unit(std::string_view kind, MapBuilding& building);

private:
    // Only a farm's wood is looked at and taken for a reseed.
    Refusal pay_reseed();

    GameMap& _map;
};

}  // namespace quill
