#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/defs.h"
#include "core/tech_state.h"
#include "engine/json.h"
#include "engine/ref.h"
#include "engine/result.h"
#include "engine/vec2.h"
#include "units/map_actor.h"

namespace quill {

class Building;
class GameMap;
class MapBuilding;
class Mob;

// One computer player on a seat 1 to 4. The map makes it (`make_rival`),
// owns it as a child, ticks it once a step and frees it with the match; a
// saved game makes it again from its record (`check_record`, then
// `restore`). It founds a base, keeps its own stock and technology state and
// books every change of its stock, so its play can be shown to be fair.
//
// The brain is the built-in plan: a decision turn every TURN game seconds
// runs the plan's steps in a fixed order. The rule scripts plug in through
// `script_maker`; while none is set (or it declines) the plan plays and the
// record's "ai" stays empty.
class Rival : public MapActor {
public:
    using Stock = std::map<std::string, double, std::less<>>;
    using Book = std::map<std::string, int64_t, std::less<>>;
    using Cost = std::map<std::string, double, std::less<>>;

    static constexpr int CANDIDATES = 400;
    static constexpr double SPREAD_ALONE = 0.38;  // of the side, with the player as the only other base
    static constexpr double SPREAD_MANY = 0.26;
    static constexpr int WALL_R = 17;
    static constexpr int SITE_HALF = 9;  // the inland sample reaches this far each way
    static constexpr double CLEAR_R = 9.0;
    static constexpr double RALLY_R = 7.0;
    static constexpr int START_VILLAGERS = 6;
    static constexpr const char* START_SOLDIER = "74";
    static constexpr int START_SOLDIERS = 2;
    static constexpr double FIRST_TURN = 1.0;
    static constexpr double TURN = 1.5;
    static constexpr int PLAN_POP_LIMIT = 200;
    static constexpr int STYLES = 5;
    static constexpr int AGES = 4;
    static constexpr double AGE_TIME_SHARE = 0.75;
    // A saved clock or timer beyond this many game seconds is not a match's.
    static constexpr double MAX_SAVED_TIME = 1.0e7;
    static constexpr double MAX_SAVED_STOCK = 1.0e9;
    // The economy.
    static constexpr double VILLAGER_FOOD = 50.0;
    static constexpr double VILLAGER_EVERY = 9.0;
    static constexpr int SPAWN_R = 6;
    static constexpr int PLAN_BUILDERS = 8;
    static constexpr double WOOD_SHORT_HOUSING = 1.4;
    static constexpr double STOCK_EASE = 700.0;
    static constexpr double SHARE_MIN = 0.35, SHARE_MAX = 1.4;

    // Sets up the rule scripts of a player; true when they took over. None
    // until the scripts exist.
    static inline std::function<bool(Rival&)> script_maker;

    explicit Rival(GameMap& map, int want_civ = 0);
    ~Rival() override;

    GameMap& map;
    int want_civ = 0;
    int style = 0;
    int civ = 1;
    int age = 0;
    Stock stock{{"wood", 300.0}, {"food", 300.0}, {"gold", 150.0}, {"stone", 150.0}};
    std::vector<Ref<Mob>> villagers;
    int wave = 0;
    int wave_size = 0;
    bool attacking = false;
    double researching = -1.0;
    bool started = false;
    Vec2 rally;
    Vec2 enemy;
    Book gathered, spent, granted, bartered;
    Book start_stock{{"wood", 300}, {"food", 300}, {"gold", 150}, {"stone", 150}};

    int workers() const { return int(villagers.size()); }
    double clock() const { return _t; }
    double age_started() const { return _age_t; }

    // MapActor.
    bool start(const std::vector<Vec2i>& taken) override;
    void tick(double dt) override;
    TechState* tech_state() override { return _tech.get(); }
    void add_villager(Mob& villager) override;
    void on_worker_died(Mob& villager) override;
    void take_stock(const GameSetup::Stock& stock) override;
    JsonValue snapshot() const override;
    // Takes a record that check_record accepted.
    void restore(const JsonValue& record) override;

    // Whether a saved record can make a player on this map: seat 1 to 4,
    // civilization in the rules' list, age 0 to 3, style 0 to 4, base on
    // the map, finite numbers, technologies that are numbers.
    static Status check_record(const GameMap& map, const JsonValue& record);
    // A player made again from its saved record, as a child of the map; none,
    // with the reason in the log, for a record check_record refuses or a
    // seat another player already holds. `seat` stands where the record has none.
    static Rival* remake(GameMap& map, const JsonValue& record, int seat);
    // A wished civilization the rules do not list becomes a random one.
    static int civ_wish(int civ);

    // Shared queries.
    const Defs::Rival& d() const;
    const std::vector<Ref<MapBuilding>>& own() const;
    std::vector<MapBuilding*> buildings() const;
    int count(std::string_view kind, bool only_done = false) const;
    MapBuilding* tc() const;
    std::vector<Mob*> soldiers() const;
    int pop() const;
    int pop_cap() const;
    bool housing_short() const;
    double age_time() const;
    bool saving() const;
    // Costs are whole amounts: each is rounded once, and the same whole
    // amount is tested, taken and booked, so the books balance.
    bool afford(const Cost& cost) const;
    [[nodiscard]] bool pay_cost(const Cost& cost);
    // Resources a villager brings in or relic gold.
    void gain(std::string_view res, double amount);
    int target_owner() const;
    // Per resource: "start", "gathered", "spent", "granted", "bartered",
    // "stock" and "unexplained" (0 for a fair player).
    JsonValue audit() const;
    // The division of the workforce, food, wood, gold and stone, adding up to 1.
    std::map<std::string, double, std::less<>> shares() const;
    // Builders at once on a site: the wall's or any other's limit.
    int site_limit(bool wall) const;
    int builder_cap() const { return PLAN_BUILDERS; }
    // How far from the base it looks for resources.
    double reach() const;
    // A villager at the Town Center, unpaid; none without a finished one.
    Mob* spawn_villager();

    // What the scripts' host asks of the plan's parts: a building of the
    // kind placed and paid, a wave launched with a share of the guards, the
    // alarm, the nearest resource of a kind from a drop site (-1 for none),
    // the spots served by the drop sites, and the share of the wall ring done.
    bool ai_place(std::string_view kind);
    bool attack_now(int percent = 100);
    bool is_alarmed() const;
    int min_dropsite_distance(std::string_view res) const;
    int served(std::string_view kind) const;
    double wall_complete() const;

    // The number of decision turns taken, for the tests of the clock.
    int turns() const { return _turns; }

private:
    friend class RivalHost;

    bool _site_ok(Vec2i c) const;
    void _pick_civ();
    void _start_town();
    void _arm(Mob& soldier, Vec2 post);
    bool _make_ai();
    void _decide();
    void _train_workers();

    std::unique_ptr<TechState> _tech;
    double _t = 0.0;
    double _think = FIRST_TURN;
    double _age_t = 0.0;
    double _vill_cd = 0.0;
    double _tower_t = 0.0;
    bool _wall_started = false;
    bool _ai_gates = false;
    bool _scripted = false;
    int _turns = 0;
    mutable std::vector<Ref<MapBuilding>> _own;
    mutable int64_t _own_version = -1;
};

}  // namespace quill
