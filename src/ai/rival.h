#pragma once
#include <array>
#include <cstdint>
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
#include "units/res_node.h"

namespace quill {

class Building;
class GameMap;
class MapBuilding;
class MapObject;
class Mob;
class AiEngine;
class Relic;
class RivalHost;
class RivalPlanner;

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
    static constexpr int GATHER_R = 14;  // half the side of the square searched round a drop site
    static constexpr int CROWD = 3;      // villagers at most on one spot
    static constexpr double SITE_REACH = 45.0;
    static constexpr int SITE_CROWD = 3;  // villagers at most on one site
    static constexpr double KEEP_SLACK = 0.12;
    static constexpr double KIND_HABIT = 0.1;  // the gap bonus of the resource a villager worked last
    static constexpr double SPOT_AVOID = 90.0;
    static constexpr double SITE_AVOID = 120.0;
    static constexpr int DISPATCH_MAX = 3;
    static constexpr double GATHERER_PENALTY = 20.0, BUSY_PENALTY = 40.0;
    static constexpr double SERVED_R = 9.0;
    static constexpr double HUNGER_FOOD = 300.0;
    static constexpr int FARMS_MAX = 12;

    static constexpr double SCRIPT_SERVED_R = 7.0;
    static constexpr int64_t AI_SLICE_US = 600;
    static constexpr std::size_t LOGGED = 200;  // entries of each list in a pass's log line

    // Sets up the rule scripts of a player; true when they took over. Its
    // maker is `load_scripts`; while none is set the built-in plan plays.
    static inline std::function<bool(Rival&)> script_maker;
    // The maker of a match: the scripts of the data store under this
    // player's difficulty, civilization, map side, seed and game type.
    static bool load_scripts(Rival& r);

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

    double served_r = SERVED_R;  // the reach of a drop site's served area
    uint32_t ai_seed = 0;        // the scripts' parse and random numbers

    int workers() const override { return int(villagers.size()); }
    double clock() const { return _t; }
    double age_started() const { return _age_t; }

    // Hands the player an interpreter bound to its host: the scripts play
    // from now on.
    void use_scripts(std::unique_ptr<RivalHost> host, std::unique_ptr<AiEngine> engine);
    // The running scripts; none under the built-in plan.
    AiEngine* scripts() const { return _ai.get(); }
    // The stage of the running pass, -1 for none.
    int ai_stage() const { return _ai_stage; }
    // While on, every pass ends with a log line of what the scripts asked
    // for and were not served and of the rules that fired.
    bool log_passes = false;

    // MapActor.
    bool start(const std::vector<Vec2i>& taken) override;
    // Path requests of every base choice, for the benchmarks.
    static int64_t start_paths() { return _start_paths; }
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
    void gain(std::string_view res, double amount) override;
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

    // Villager jobs. A gap is a resource's share less the part of the
    // other working villagers on it.
    using Gaps = std::map<std::string, double, std::less<>>;
    Gaps gaps(const Mob& villager) const;
    int builders() const;
    int site_builders(const MapBuilding& site) const;
    // How spots are looked for: the square windows round the drop sites,
    // every spot of the kind on the map (the reference the windows must
    // equal), or whichever of the two visits fewer cells.
    enum class Scan { Best, Windows, Plain };
    // The job `assign` gives, its spots found by `scan`.
    Job choose_job(const Mob& villager, Scan scan = Scan::Best) const;
    // The spot a gather job for the kind takes: the uncrowded one nearest to
    // a finished drop site, within GATHER_R of it; none when there is none.
    ResNode* find_spot(std::string_view kind, Scan scan = Scan::Best) const;
    bool site_avoided(const MapBuilding& site) const;
    // Spots of the kind (not hunted animals) within `served_r` of an own
    // building that takes the kind, finished or not, each counted once.
    int served(std::string_view kind) const;
    // Farms the plan wants: workers x (0.3 + 0.15 x hunger) less the food
    // spots served, 0 to FARMS_MAX; hunger is 1 - food / 300, 0 to 1.
    int farms_wanted() const;
    bool spot_avoided(const ResNode& spot) const;

    // What the villagers ask.
    int building_style() const override { return style; }
    bool allows_civilian_defense() const override { return civilian_defense; }
    Job assign(Mob& villager) override;
    bool keeps(const Mob& villager) const override;
    MapBuilding* dropoff(std::string_view kind, Vec2 tp) const override;
    double rate(std::string_view kind) const override;
    int cap(std::string_view kind) const override;
    bool reseed(MapBuilding& farm) override;
    void mark_unreachable(const ResNode& spot) override;
    void mark_site_bad(const MapBuilding& site) override;

    // What the scripts' host asks of the plan's parts: a building of the
    // kind placed and paid, the nearest resource of a kind from a finished
    // drop site (-1 for none), and the share of the wall ring done.
    bool ai_place(std::string_view kind);
    int min_dropsite_distance(std::string_view res) const;
    double wall_complete() const;

    // The number of decision turns taken, for the tests of the clock.
    int turns() const { return _turns; }

    // Growth (rival_research.cpp): what its buildings ask of it while they
    // train and research, and its monks while they fetch relics.
    double train_time(std::string_view kind) const override;
    Mob* spawn(MapBuilding& at, std::string_view kind) override;
    void finish_research(MapBuilding& at, int tech) override;
    // Every own building, villager and soldier takes the present technologies.
    void tech_applied();
    bool being_researched(int tech) const;
    // Own monks and the monks queued in own monasteries.
    int monks() const;
    int monk_cap() const { return MONK_CAP + 2 * d().prod; }
    MapBuilding* monastery() const;
    Relic* relic_for(const Mob& monk) const override;
    // The scripts' way to monks: a monastery, then monks up to the cap.
    void monk_support();
    // The cost held back for a research this turn.
    const Cost& reserve() const { return _reserve; }

    // The army (rival_army.cpp).
    struct Post {
        Vec2 pos;
        double w = 1.0;
    };
    std::vector<Post> posts() const;
    // Where a new or returning soldier guards.
    Vec2 _post_for_new() const;
    // Launches a wave of that share of the guards; true when one went.
    bool attack_now(int percent = 100) override;
    void send_home(Mob& soldier) override;
    Vec2 muster() const;
    void on_attacked(MapBuilding& b, MapObject& attacker) override;
    bool is_alarmed() const { return _alarm > 0.0; }
    // The guards a wave needs under the plan.
    int wave_need() const { return d().army + wave * d().step; }
    // Its own sight, remade at most every SIGHT_EVERY seconds of its clock.
    bool sees(const MapBuilding& building) const override;
    bool sees(Vec2 tp) const;
    void _see() const;
    const std::vector<uint8_t>& sight() const { return _sight; }
    bool civilian_defense = false;

    static constexpr int MONK_CAP = 2;
    static constexpr double RELIC_REACH = 70.0;
    static constexpr int QUEUE_LIMIT = 2;
    static constexpr int WALK_JITTER = 3;
    static constexpr int POST_R = 5;
    static constexpr double ALARM_TIME = 12.0;
    static constexpr double WAVE_LIMIT = 420.0;
    static constexpr double RAID_NEAR = 25.0;
    static constexpr double ANSWER_REACH = 100.0;
    static constexpr double SIGHT_EVERY = 1.5;
    static constexpr double SOLDIER_SIGHT = 4.0;
    static constexpr double BUILDING_SIGHT = 6.0;
    static constexpr double SITE_SIGHT = 3.0;
    static constexpr double MUSTER_R = 7.0;
    static constexpr int VILLAGER_ANSWER_R = 6;
    // The building plan and placement, made on first use.
    RivalPlanner& planner();

private:
    static inline int64_t _start_paths = 0;
    friend class RivalPlanner;
    friend class RivalHost;

    bool _site_ok(Vec2i c) const;
    void _pick_civ();
    void _start_town();
    void _arm(Mob& soldier);
    bool _make_ai();
    void _ai_slice();
    void _log_pass() const;
    void _decide();
    void _train_workers();
    void _advance();
    void _age_reached();
    void _research();
    void _train_army();
    void _relic_income(double dt);
    void _rebalance();
    void _war();
    void _look(Vec2 tp, double radius) const;
    void _dispatch();
    Mob* _free_villager(Vec2 p) const;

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
    std::map<int, double> _bad;  // spot cells avoided until a clock time
    std::vector<std::pair<Ref<MapBuilding>, double>> _bad_sites;
    mutable std::vector<Ref<MapBuilding>> _own;
    mutable int64_t _own_version = -1;
    Cost _reserve;
    double _relic_gold = 0.0;
    double _monk_cd = 0.0;
    double _alarm = 0.0;
    double _wave_start = 0.0;
    mutable std::vector<uint8_t> _sight;
    mutable double _sight_t = -99.0;
    std::unique_ptr<RivalPlanner> _plan;
    std::unique_ptr<RivalHost> _host;
    std::unique_ptr<AiEngine> _ai;
    int _ai_stage = -1;
};

}  // namespace quill
