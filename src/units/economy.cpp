/*
 * Carries out the player's requests on the map. A paid request looks up its cost, passes it
 * through pay, and only then changes a building's queue, research slot or reseed count. When the
 * waiting is over, take_reseed, finish_research and spawn_unit apply the result. Population is not
 * adjusted step by step: recalc_pop counts it afresh from the map's units and buildings, so the
 * stored figures are current only once it has run. Seat 0 is the player here.
 */
#include "units/economy.h"

#include <algorithm>

#include "core/number_cast.h"
#include "core/path_grids.h"
#include "core/rules.h"
#include "core/rules_tables.h"
#include "core/sfx.h"
#include "core/tech_state.h"
#include "formats/classic_ids.h"
#include "lang/lang.h"
#include "units/fish_node.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"

namespace quill {

namespace {

constexpr int SHIP_RINGS = 8;
constexpr int LAND_RINGS = 6;
constexpr int EXIT_RINGS = 4;
constexpr int EXIT_STEP = 2;
constexpr double DOCK_FISH_REACH = 60.0;

Refusal not_enough(const Defs::ResCost& cost) {
    return Refusal::because("Not enough resources (%s)", {Defs::cost_text(cost)});
}

// The kinds whose paid reseeds take_reseed may draw on.
bool is_reseed_keeper(const MapBuilding& b) { return b.kind == "mill" || b.kind == "tc"; }

Vec2 tile_of(Vec2i c) { return {float(c.x), float(c.y)}; }

}  // namespace

// Stock.

void Economy::add_resource(std::string_view res, int amount) {
    // Looks up by view first, so a string is built only for a resource the stock does not hold
    // yet; that one starts from 0. A negative amount is not stopped here, unlike in pay.
    auto it = _map.stock.find(res);
    if (it == _map.stock.end()) it = _map.stock.emplace(std::string(res), 0).first;
    it->second += amount;
}

bool Economy::can_afford(const Stock& stock, const Cost& cost) {
    // A resource missing from the stock counts as 0, so a cost entry of 0 still passes and an
    // empty cost is affordable.
    return std::all_of(cost.begin(), cost.end(), [&](const auto& entry) {
        auto it = stock.find(entry.first);
        return (it == stock.end() ? 0 : it->second) >= entry.second;
    });
}

bool Economy::pay(Stock& stock, const Cost& cost) {
    // The whole cost is checked before anything is taken, so a shortage in the last resource
    // cannot leave the first ones already spent.
    if (!can_afford(stock, cost)) return false;
    for (const auto& [res, amount] : cost) {
        // Skipping zero amounts keeps operator[] from adding an empty entry for a resource the
        // stock never held.
        if (amount != 0) stock[res] -= amount;
    }
    return true;
}

bool Economy::can_afford(const Cost& cost) const { return can_afford(_map.stock, cost); }
bool Economy::pay(const Cost& cost) { return pay(_map.stock, cost); }

// Rates.

int Economy::gatherer(std::string_view job) {
    for (const auto& [name, uid] : GATHERER) {
        if (name == job) return uid;
    }
    // No unit id is negative here, so callers test for less than 0 and give an unknown job a rate
    // and a load of 0.
    return -1;
}

double Economy::gather_rate(std::string_view job) const {
    const int uid = gatherer(job);
    // Work rates are per second of the rules' clock, so they are multiplied by the game speed,
    // while unit_info divides training times by it.
    return uid < 0 ? 0.0 : _map.tech.stats(uid).work_rate * Rules::GAME_SPEED;
}

int Economy::carry_cap(std::string_view job) const {
    const int uid = gatherer(job);
    // A capacity that does not convert to an int becomes 0, and a negative one is raised to 0.
    return uid < 0 ? 0 : std::max(0, NumberCast::to_int(_map.tech.stats(uid).capacity, 0));
}

double Economy::walk_factor() const {
    const UnitRow* row = _map.tech.rules().unit(VILLAGER);
    // Rules without a villager speed leave villagers as they are.
    if (!row || !(row->speed > 0.0)) return 1.0;
    // The current speed as a multiple of the rules' base speed: 0.88 over a base of 0.8 gives 1.1.
    return _map.tech.stats(VILLAGER).speed / row->speed;
}

double Economy::build_rate() const { return _map.tech.stats(BUILDER).work_rate; }

double Economy::farm_food(int seat) const {
    const Defs::Building* farm = Defs::building("farm");
    double food = farm ? farm->food : 0.0;
    // The researched bonus is added to the table's food, so a seat without a technology state gets
    // the plain amount.
    if (const TechState* t = _map.tech_of(seat)) food += t->res(TechState::RES_FARM_FOOD);
    return food;
}

// Reseeding.

Mob* Economy::idle_villager_near(Vec2 tp, double radius) const {
    Mob* best = nullptr;
    // Starting from the radius makes it an exclusive limit: a villager exactly that far away is
    // not found. With equal distances the earlier one in the list wins.
    double best_d = radius;
    for (const Ref<Mob>& ref : _map.mobs) {
        Mob* m = ref.get();
        if (!m || !m->alive || m->team != 0 || m->kind != "villager" || !m->idle()) continue;
        const double d = PathGrids::distance(tp, m->tp);
        if (d < best_d) {
            best = m;
            best_d = d;
        }
    }
    return best;
}

Refusal Economy::pay_reseed() {
    const Defs::Building* farm = Defs::building("farm");
    // Without a farm in the tables, or without wood in its cost, the reseed is free: an empty
    // Refusal means success.
    if (!farm) return {};
    auto wood = farm->cost.find("wood");
    if (wood == farm->cost.end()) return {};
    if (!pay(Cost{{"wood", wood->second}})) return not_enough(farm->cost);
    return {};
}

Refusal Economy::reseed_farm(MapBuilding& farm) {
    // Checked before paying, so a farm that still has food costs nothing.
    if (!farm.is_fallow()) return Refusal::because("That farm still has food");
    Refusal paid = pay_reseed();
    if (paid.refused()) return paid;
    farm.start_reseed();
    return {};
}

Refusal Economy::queue_reseed(MapBuilding& building) {
    if (building.reseeds >= RESEED_QUEUE) return Refusal::because("The reseed queue is full");
    Refusal paid = pay_reseed();
    if (paid.refused()) return paid;
    // The reseed is paid for now and only counted; take_reseed later spends it without charging
    // again.
    ++building.reseeds;
    return {};
}

bool Economy::take_reseed(MapBuilding& farm) {
    MapBuilding* best = nullptr;
    // The search starts at the reach, so a keeper exactly 20 tiles away does not serve the farm,
    // and the nearest one inside it does.
    double best_d = RESEED_REACH;
    for (const Ref<MapBuilding>& ref : _map.buildings) {
        MapBuilding* b = ref.get();
        if (!b || !b->alive || !b->done || !is_reseed_keeper(*b) || b->reseeds < 1) continue;
        const double d = PathGrids::distance(farm.tp, b->tp);
        if (d < best_d) {
            best = b;
            best_d = d;
        }
    }
    if (!best) return false;
    // One prepaid reseed is used up for one farm. When no keeper has any, the method has returned
    // false with nothing changed.
    --best->reseeds;
    farm.start_reseed();
    return true;
}

// Market.

double Economy::barter_fee() const {
    const auto& values = _map.tech.res_table();
    auto it = values.find(TechState::RES_MARKET_FEE);
    // The table holds a fee only if something set one; otherwise the market's default applies.
    return it == values.end() ? Market::DEFAULT_FEE : it->second;
}

int Economy::barter_sell_gain(std::string_view res) const { return _map.market.sell_gain(res, barter_fee()); }
int Economy::barter_buy_cost(std::string_view res) const { return _map.market.buy_cost(res, barter_fee()); }

Refusal Economy::barter(std::string_view res, bool sell) { return barter_with(_map.stock, res, sell, barter_fee()); }

Refusal Economy::barter_with(Stock& stock, std::string_view res, bool sell, double fee) {
    return _map.market.barter_with(stock, res, sell, fee);
}

// Research.

Refusal Economy::try_research(MapBuilding& building, int tech) {
    TechState& state = _map.tech;
    if (!building.done || !building.alive) return Refusal::because("Not finished yet");
    // A res_tech of 0 or more is the technology in progress, and a negative value means the
    // building is free.
    if (building.res_tech >= 0) {
        const Defs::Building* def = Defs::building(building.kind);
        return Refusal::because("%s is busy researching", {def ? def->name : building.kind});
    }
    if (state.is_researched(tech)) return Refusal::because("Already researched");
    // Cost is taken at the start and the technology is marked researched only at the end, so
    // without this search two buildings could both pay for the same one.
    for (const Ref<MapBuilding>& b : _map.buildings) {
        if (b && b->alive && b->res_tech == tech) return Refusal::because("Already being researched");
    }
    if (!state.can_research(tech)) return Defs::tech_lock_reason(state, tech);
    // The cost is worked out once, so the amount charged and the amount named in a refusal agree.
    const Cost cost = Defs::name_cost(state.cost_of(tech));
    if (!pay(cost)) return not_enough(cost);
    building.start_research(tech);
    return {};
}

void Economy::finish_research(int tech) {
    TechState& state = _map.tech;
    const TechRow* row = state.rules().tech(tech);
    // An id the rules do not hold researches nothing, so nothing is told.
    if (!row) return;
    // The age is read before and after the research, since the difference is what tells an age
    // advance from an ordinary technology below.
    const int age = state.age();
    state.research(tech);
    const int now = state.age();
    // Both loops walk a copy of the list, so a refresh that adds or removes entries cannot
    // invalidate the iteration.
    for (const Ref<MapBuilding>& ref : std::vector<Ref<MapBuilding>>(_map.buildings)) {
        MapBuilding* b = ref.get();
        if (!b || !b->alive) continue;
        const Defs::Building* def = Defs::building(b->kind);
        // Age levels count from 1 while the state's age counts from 0, so reaching age 2 sets
        // level 3. The level goes in before refresh_look, which then works from the new one.
        if (def && def->ages) b->set_age_level(now + 1);
        b->refresh_look();
    }
    for (const Ref<Mob>& ref : std::vector<Ref<Mob>>(_map.mobs)) {
        Mob* m = ref.get();
        if (m && m->alive && m->team == 0) m->on_tech_changed();
    }
    recalc_pop();
    // Sent after the buildings, units and population are updated, so listeners read the new state.
    _map.tech_changed.emit();
    const Lang& lang = Lang::instance();
    if (now != age) {
        // Clamped so that an age beyond the table still takes its last name instead of reading
        // past the end.
        const std::size_t i = static_cast<std::size_t>(std::clamp(now, 0, int(Rules::AGE_NAMES.size()) - 1));
        _map.post("%s reached! New buildings and technologies are open.", {lang.t(Rules::AGE_NAMES[i])});
    } else {
        _map.post("%s researched", {lang.t(row->name)});
    }
}

std::vector<int> Economy::tech_cards(const MapBuilding& building) const {
    const TechState& state = _map.tech;
    const Defs::Building* def = Defs::building(building.kind);
    if (!building.done || !def || def->uid < 0) return {};
    std::vector<int> cards = state.techs_at(def->uid, true);
    const int age = state.age();
    // AGE_TECHS is indexed by the current age and gives the technology leading to the next, so in
    // the last age there is no entry and no extra card.
    if (def->ages && age >= 0 && age < int(Rules::AGE_TECHS.size())) {
        // The next age shows even while locked, so its lock reason can.
        const int next = Rules::AGE_TECHS[static_cast<std::size_t>(age)];
        // Added only if the list lacks it, which avoids a double card, and put first so the age
        // advance leads the row.
        if (std::find(cards.begin(), cards.end(), next) == cards.end() && state.tech_ok(next) &&
            !state.is_researched(next)) {
            cards.insert(cards.begin(), next);
        }
    }
    return cards;
}

// Population and training.

void Economy::recalc_pop() {
    int cap = 0;
    int queued = 0;
    for (const Ref<MapBuilding>& ref : _map.buildings) {
        const MapBuilding* b = ref.get();
        if (!b || !b->alive) continue;
        // Counted before the done test, so queued units of any living building hold a place, while
        // only finished buildings add room.
        queued += static_cast<int>(b->queue.size());
        if (!b->done) continue;
        // A negative pop in the tables adds nothing rather than lowering the cap.
        if (const Defs::Building* def = Defs::building(b->kind)) cap += std::max(0, def->pop);
    }
    // A civilization that needs no houses has the full limit from the start; for others the sum is
    // cut at 200, so houses worth 215 still give 200.
    _map.pop_cap = Defs::civ_start(_map.civ).no_houses ? POP_MAX : std::min(cap, POP_MAX);
    int units = 0;
    for (const Ref<Mob>& m : _map.mobs) {
        if (m && m->alive && m->team == 0) ++units;
    }
    // Queued units count as if they already stood on the map, which keeps a full set of queues
    // from overshooting the cap.
    _map.pop = units + queued;
}

Economy::UnitInfo Economy::unit_info(std::string_view kind) const {
    UnitInfo info;
    const UnitRecord* rec = nullptr;
    if (kind == "villager") {
        const Defs::Unit* def = Defs::unit("villager");
        info.name = def ? def->name : std::string("Villager");
        info.uid = VILLAGER;
        rec = _map.tech.find_stats(VILLAGER);
    } else if (const std::optional<int> id = RulesTables::parse_id(kind)) {
        rec = _map.tech.find_stats(*id);
        if (rec) {
            info.name = rec->name;
            info.uid = *id;
        }
    }
    if (!rec) return info;
    std::map<int, int> whole;
    for (const auto& [res, amount] : rec->cost) {
        // An amount that does not convert to an int is left out of the cost.
        if (std::optional<int> n = NumberCast::to_int(amount)) whole[res] = *n;
    }
    info.cost = Defs::name_cost(whole);
    // The rules' training time is shortened by the game speed: at a speed of 1.5, 30 seconds
    // become 20.
    info.time = rec->time / Rules::GAME_SPEED;
    return info;
}

Refusal Economy::try_train(MapBuilding& building, std::string_view kind) {
    // A destroyed building's queue never trains: paying into it would lose
    // the cost.
    if (!building.done || !building.alive) return Refusal::because("Not finished yet");
    if (static_cast<int>(building.queue.size()) >= QUEUE_MAX) return Refusal::because("Queue is full");
    const std::vector<std::string> trains = building.train_list();
    const UnitInfo info = unit_info(kind);
    if (std::find(trains.begin(), trains.end(), kind) == trains.end()) {
        return Refusal::because("%s cannot be trained here yet", {info.name});
    }
    // Counted afresh so the check sees deaths and queues since the last count. With a cap of 10,
    // eight units and two queued already refuse the next.
    recalc_pop();
    if (_map.pop >= _map.pop_cap) return Refusal::because("Population limit reached: build Houses");
    if (!pay(info.cost)) return not_enough(info.cost);
    // Queued only after payment, so each entry in the queue has been paid for.
    building.queue.emplace_back(kind);
    return {};
}

Vec2i Economy::spawn_cell(std::string_view kind, const MapBuilding& b) const {
    const int x0 = b.origin.x;
    const int y0 = b.origin.y;
    const int n = b.bsize;
    if (Defs::is_ship(kind)) {
        // Walks the square one cell wider than the building on each side and skips its inside. A
        // building of size 3 at (10, 10) is searched from (9, 9) to (13, 13), column by column, so
        // the lowest x wins.
        for (int x = x0 - 1; x <= x0 + n; ++x) {
            for (int y = y0 - 1; y <= y0 + n; ++y) {
                const bool inside = x >= x0 && x < x0 + n && y >= y0 && y < y0 + n;
                const Vec2i c{x, y};
                if (!inside && _map.in_bounds(c) && !_map.blocked(c, true, false, 0)) return c;
            }
        }
        // With no open water touching the building, the search widens in rings from its origin.
        return _map.free_cell_near(b.origin, SHIP_RINGS, true);
    }
    // The cell diagonally past the far corner: for size 3 at (10, 10) this is (13, 13).
    return _map.free_cell_near({x0 + n, y0 + n}, LAND_RINGS);
}

Vec2i Economy::exit_cell(const MapBuilding& b) const {
    // Two cells further than the land spawn cell, (15, 15) in the same example, so a new unit
    // walks off and leaves room for the next.
    return _map.free_cell_near({b.origin.x + b.bsize + EXIT_STEP, b.origin.y + b.bsize + EXIT_STEP}, EXIT_RINGS);
}

Mob* Economy::spawn_unit(std::string_view kind, MapBuilding& building) {
    const Vec2i cell = spawn_cell(kind, building);
    Mob* unit = _map.make_unit(kind, 0, tile_of(cell));
    if (!unit) return nullptr;
    const bool ship = Defs::is_ship(kind);
    if (!ship) {
        unit->order_move(exit_cell(building));
    } else if (kind == std::to_string(ClassicIds::FISHING_SHIP)) {
        // A new fishing ship starts work by itself if there is fish within reach; otherwise it
        // waits where it came out.
        if (FishNode* fish = _map.nearest_fish(unit->tp, DOCK_FISH_REACH, true)) unit->order_fish(*fish);
    }
    // The unit has moved from the queue to the map, so the count is taken again.
    recalc_pop();
    Sfx::instance().play(ship || kind == "villager" ? "unit_ready" : "soldier_ready");
    return unit;
}

}  // namespace quill
