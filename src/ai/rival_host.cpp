/*
 * Answers the named facts an AI script asks about one Rival and carries out its named actions.
 * ai_fact reads the rival, the map and the targeted seat, while ai_act changes the rival's stock,
 * queues and flags. The train, build and research actions go through the same checks as the
 * matching can- facts (train_option, can_build, can_research), so a script's condition and its
 * action judge by one set of rules. When an engine is attached, it decides how much of a resource
 * is available with or without escrow. Training lists are cached until the pass-start action, and
 * costly facts for a set time.
 */
#include "ai/rival_host.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_engine.h"
#include "ai/ai_names.h"
#include "ai/rival.h"
#include "core/market.h"
#include "core/resource_art.h"
#include "core/rules.h"
#include "core/tech_state.h"
#include "units/building.h"
#include "units/cell_set.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/relic.h"
#include "units/resource_registry.h"
#include "units/soldier.h"

namespace quill {

// Keyed by a unit row's loc, with the building kind that _trainer looks for as the value.
// _unit_usable refuses a unit whose loc is not a key here, which is what lets train_option call
// TRAINERS.at without a check.
const std::map<int, std::string_view> RivalHost::TRAINERS = {{12, "barracks"}, {87, "archery_range"},
                                                             {101, "stable"},  {49, "siege_workshop"},
                                                             {82, "castle"},   {104, "monastery"}};

// The value is the age reached. Less one, it is both the index into AGE_TECHS and the age the
// rival must be in to start: "castle-age" is 2, so it uses index 1 and needs r.age to be 1.
const std::map<std::string, int, std::less<>> RivalHost::SPECIAL_AGES = {{"feudal-age", 1},
                                                                         {"castle-age", 2},
                                                                         {"imperial-age", 3}};

namespace {

// The ring's cells: four sides of 2R+1 less the three of each opening, the
// corners counted once.
constexpr int WALL_CELLS = 4 * (2 * Rival::WALL_R + 1 - 3) - 4;

// A missing argument, or one that is neither word nor text, gives an empty view instead of an
// error. The view points into args and must not outlive them.
std::string_view word_of(std::span<const AiValue> args, size_t i = 0) {
    return i < args.size() && (args[i].is_word() || args[i].kind == AiValue::Kind::Text)
               ? std::string_view(args[i].text)
               : std::string_view();
}

double number_of(std::span<const AiValue> args, size_t i) {
    return i < args.size() ? AiEngine::number_of(args[i]) : 0.0;
}

bool is_resource(std::string_view res) {
    return std::find(Defs::RES_NAMES.begin(), Defs::RES_NAMES.end(), res) != Defs::RES_NAMES.end();
}

bool buildable(std::string_view kind) {
    return std::find(RivalHost::BUILDABLE.begin(), RivalHost::BUILDABLE.end(), kind) != RivalHost::BUILDABLE.end();
}

// Queue entries are either "villager" or a unit id in decimal, the form in which ai_act's train
// action pushes them. Anything else gives -1.
int uid_in_queue(const std::string& entry) {
    if (entry == "villager") return RivalHost::VILLAGER;
    const std::optional<int> id = RulesTables::parse_id(entry);
    return id ? *id : -1;
}

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// The scale runs downwards, with the hardest level as the smallest number. A key that is neither
// easy nor hard counts as the middle level, 2.
int RivalHost::difficulty_number(std::string_view key) {
    if (key == "easy") return 3;
    if (key == "hard") return 1;
    return 2;
}

RivalHost::RivalHost(Rival& rival) : r(rival) {}

// Costs ---------------------------------------------------------------------

bool RivalHost::_payable(const Cost& cost, bool escrow) const {
    for (const auto& [res, amount] : cost) {
        // Zero and negative amounts need no stock, so an empty cost is payable.
        if (amount <= 0) continue;
        double have = 0.0;
        if (engine) {
            // With an engine attached, the escrow flag matters and the engine's figure is used;
            // without one, the flag is ignored and the rival's raw stock is compared. A resource
            // missing from the stock counts as 0.
            have = engine->available(res, escrow);
        } else if (auto it = r.stock.find(res); it != r.stock.end()) {
            have = it->second;
        }
        if (have < amount) return false;
    }
    return true;
}

// Without a tech state the cost comes out empty, which _payable accepts. train_option is not
// misled, because it asks _unit_usable first and that finds no training list to match.
RivalHost::Cost RivalHost::_unit_cost(int uid) const {
    std::map<int, int> whole;
    if (const TechState* tech = r.tech_state()) {
        if (const UnitRecord* rec = tech->find_stats(uid)) {
            // Costs in the record may be fractional after upgrades and are rounded to the nearest
            // whole, halves away from zero: 37.5 becomes 38.
            for (const auto& [res, amount] : rec->cost) whole[res] = int(std::lround(amount));
        }
    }
    return Defs::name_cost(whole);
}

// Training ------------------------------------------------------------------

const std::vector<int>& RivalHost::_train_list(int building) {
    // Each building's list is fetched once and kept, empty ones too, until pass-start clears the
    // cache. A change in the tech state therefore shows from the next pass on, and the returned
    // reference must not be held across that clear.
    auto it = _cache.find(building);
    if (it == _cache.end()) {
        std::vector<int> list;
        if (const TechState* tech = r.tech_state()) list = tech->train_list(building);
        it = _cache.emplace(building, std::move(list)).first;
    }
    return it->second;
}

// Success guarantees that the unit has a row in Rules and that its loc is a key of TRAINERS.
// train_option dereferences the row and calls at() on that promise, so keep both tests here.
bool RivalHost::_unit_usable(int uid) {
    if (uid < 0) return false;
    // The sprite test applies only when the map has art loaded; without art, units are judged by
    // the rules alone.
    if (const ResourceArt* art = r.map.art()) {
        if (!art->anim("u" + std::to_string(uid) + "_stand")) return false;
    }
    if (contains(Defs::NO_TRAIN, uid)) return false;
    const UnitRow* row = Rules::instance().unit(uid);
    if (!row || !TRAINERS.contains(row->loc)) return false;
    return contains(_train_list(row->loc), uid);
}

int RivalHost::_queued() const {
    int n = 0;
    for (const MapBuilding* b : r.buildings()) n += int(b->queue.size());
    return n;
}

MapBuilding* RivalHost::_trainer(std::string_view kind) const {
    MapBuilding* best = nullptr;
    for (MapBuilding* b : r.buildings()) {
        // A full queue rules a building out. Among the rest the shortest queue wins, and on a tie
        // the building listed first.
        if (b->kind != kind || !b->done || int(b->queue.size()) >= QUEUE_ROOM) continue;
        if (!best || b->queue.size() < best->queue.size()) best = b;
    }
    return best;
}

std::optional<RivalHost::TrainOption> RivalHost::train_option(std::string_view word, bool escrow) {
    // Queued units take up room before they exist: at 28 people, 2 queued and a cap of 30, nothing
    // more can be trained.
    if (r.pop() + _queued() >= r.pop_cap()) return std::nullopt;
    if (word == "villager") {
        MapBuilding* tc = r.tc();
        // Villagers skip the queue and are paced by _vill_cd instead, which the train action moves
        // forward after each payment.
        if (!tc || r.clock() < r._vill_cd || !_payable({{"food", int(Rival::VILLAGER_FOOD)}}, escrow)) {
            return std::nullopt;
        }
        return TrainOption{VILLAGER, tc};
    }
    const std::vector<int> ids = AiNames::unit_ids(word, r.civ);
    // Ids are tried from last to first, so the later of two trainable units wins. A unit that is
    // too dear, or whose buildings are all busy, does not end the search; the next id gets its
    // turn.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        if (!_unit_usable(*it) || !_payable(_unit_cost(*it), escrow)) continue;
        const UnitRow* row = Rules::instance().unit(*it);
        if (MapBuilding* at = _trainer(TRAINERS.at(row->loc))) return TrainOption{*it, at};
    }
    return std::nullopt;
}

// Repeats the tests of train_option and _unit_usable, without escrow, to say in words which one
// fails first. A test changed there must be changed here too, or the reasons will not match the
// behaviour. Several ids are joined into one line, such as "4: no sprites; 24: trainable".
std::string RivalHost::why_not_train(std::string_view word) {
    if (r.pop() + _queued() >= r.pop_cap()) return "population: no room";
    if (word == "villager")
        return train_option(word, false) ? "trainable" : "villager: no town center, cool-down or food";
    const std::vector<int> ids = AiNames::unit_ids(word, r.civ);
    if (ids.empty()) return "no unit is named so";
    std::string out;
    for (int id : ids) {
        if (!out.empty()) out += "; ";
        out += std::to_string(id) + ": ";
        const UnitRow* row = id >= 0 ? Rules::instance().unit(id) : nullptr;
        const ResourceArt* art = r.map.art();
        if (!row) {
            out += "not in the data";
        } else if (art && !art->anim("u" + std::to_string(id) + "_stand")) {
            out += "no sprites";
        } else if (!TRAINERS.contains(row->loc) || contains(Defs::NO_TRAIN, id)) {
            out += "trained at no building the rival uses";
        } else if (!contains(_train_list(row->loc), id)) {
            out += "not on the training list";
        } else if (!_payable(_unit_cost(id), false)) {
            out += "cost not payable";
        } else if (!_trainer(TRAINERS.at(row->loc))) {
            out += "no free training building";
        } else {
            out += "trainable";
        }
    }
    return out;
}

// Building ------------------------------------------------------------------

bool RivalHost::can_build(std::string_view word, bool escrow) const {
    const std::string kind = AiNames::building_kind(word);
    if (!buildable(kind)) return false;
    if (kind == "tc" && r.count("tc") > 0) return false;
    // The two counts must agree before another of the kind is allowed: 3 by the plain count
    // against 2 by the count taken with true refuses.
    if (r.count(kind) > r.count(kind, true)) return false;
    const Defs::Building* def = Defs::building(kind);
    if (!def) return false;
    // A town center skips the tech test; its limits are the count above and its cost.
    if (kind != "tc") {
        const TechState* tech = r.tech_state();
        if (!tech || !tech->enabled(def->uid)) return false;
    }
    return _payable(def->cost, escrow);
}

std::optional<bool> RivalHost::_build(std::string_view word) {
    const std::string kind = AiNames::building_kind(word);
    // Three answers are possible: nullopt for a word that names nothing buildable, false for a
    // building that cannot go up now, and true once it is placed.
    if (!buildable(kind)) return std::nullopt;
    if (!can_build(word, false)) return false;
    // can_build knows nothing of this cool-down, so the can-build fact may hold while the build
    // action still returns false.
    if (auto it = _cool.find(kind); it != _cool.end() && r.clock() < it->second) return false;
    const bool placed = r.ai_place(kind);
    // A failed search for a site puts the kind on hold for PLACE_RETRY, so a script that asks on
    // each pass does not repeat the search each time. Other kinds are not held up.
    if (!placed) _cool[kind] = r.clock() + PLACE_RETRY;
    return placed;
}

// Research ------------------------------------------------------------------

int RivalHost::tech_of(std::string_view word) const {
    if (auto age = SPECIAL_AGES.find(word); age != SPECIAL_AGES.end()) {
        return Rules::AGE_TECHS[size_t(age->second - 1)];
    }
    if (word == "my-unique-unit-upgrade") {
        auto unique = AiNames::UNIQUE.find(r.civ);
        if (unique == AiNames::UNIQUE.end()) return -1;
        // The upgrade is named after the unit's elite form.
        return AiNames::tech_id_named("Elite " + unique->second, r.civ);
    }
    if (word == "my-unique-research") {
        const TechState* tech = r.tech_state();
        if (!tech) return -1;
        // The first match in table order wins. Once that tech is researched the word moves on to
        // the civ's next one, and it gives -1 when none is left to research.
        for (const TechRow& row : Rules::instance().techs()) {
            if (row.civ == r.civ && row.loc == CASTLE && !tech->is_researched(row.id) && tech->can_research(row.id)) {
                return row.id;
            }
        }
        return -1;
    }
    // Words outside the special cases must start with "ri-" to name a tech; -1 tells the callers
    // that there is none.
    if (word.starts_with("ri-")) return AiNames::tech_id(word, r.civ);
    return -1;
}

MapBuilding* RivalHost::_research_building(int tech) const {
    const TechRow* row = Rules::instance().tech(tech);
    if (!row) return nullptr;
    for (MapBuilding* b : r.buildings()) {
        // A building takes one tech at a time: res_tech is negative while it is idle.
        if (!b->done || b->res_tech >= 0) continue;
        const Defs::Building* def = Defs::building(b->kind);
        if (def && def->uid == row->loc) return b;
    }
    return nullptr;
}

bool RivalHost::can_research(std::string_view word, bool escrow) const {
    const int tech = tech_of(word);
    const TechState* state = r.tech_state();
    const TechRow* row = tech >= 0 ? Rules::instance().tech(tech) : nullptr;
    if (!row || !state) return false;
    const Cost cost = Defs::name_cost(state->cost_of(tech));
    // Ages go one step at a time and run on the rival's own timer, r.researching, which is
    // negative when idle. In age 1, "castle-age" passes (2 - 1 = 1) and "imperial-age" does not (3
    // - 1 = 2).
    if (auto age = SPECIAL_AGES.find(word); age != SPECIAL_AGES.end()) {
        return r.age == age->second - 1 && r.researching < 0.0 && r.tc() && state->can_research(tech) &&
               _payable(cost, escrow);
    }
    if (!state->can_research(tech)) return false;
    // A tech in progress elsewhere is refused, or a second idle building of the same kind could
    // start and pay for it again.
    for (const MapBuilding* b : r.buildings()) {
        if (b->res_tech == tech) return false;
    }
    // An advance to the next age occupies the town center, though it is not recorded in res_tech,
    // so other techs located there wait for it.
    if (r.researching >= 0.0 && row->loc == TOWN_CENTER) return false;
    return _research_building(tech) && _payable(cost, escrow);
}

std::optional<bool> RivalHost::_research(std::string_view word) {
    const int tech = tech_of(word);
    // An unknown tech gives nullopt, while a known one that cannot start now gives false.
    if (tech < 0 || !Rules::instance().tech(tech)) return std::nullopt;
    if (!can_research(word, false)) return false;
    TechState* state = r.tech_state();
    std::map<std::string, double, std::less<>> cost;
    for (const auto& [res, amount] : Defs::name_cost(state->cost_of(tech))) cost[res] = amount;
    if (SPECIAL_AGES.contains(word)) {
        if (!r.pay_cost(cost)) return false;
        // Tech times are in script seconds, which run 1.5 to one second of the rival's clock, the
        // same factor that game-time multiplies by. A time of 150 takes 100 on the clock.
        r.researching = state->time_of(tech) / 1.5;
        return true;
    }
    MapBuilding* at = _research_building(tech);
    // The building is found before the payment, so nothing is charged when there is none to do the
    // work.
    if (!at || !r.pay_cost(cost)) return false;
    at->start_research(tech);
    return true;
}

// Market --------------------------------------------------------------------

double RivalHost::_fee() const {
    // The fee comes from the rival's own tech state, so it can differ between rivals; the default
    // stands in when there is no state or no entry.
    const TechState* tech = r.tech_state();
    if (!tech) return Market::DEFAULT_FEE;
    const auto& table = tech->res_table();
    auto it = table.find(TechState::RES_MARKET_FEE);
    return it == table.end() ? Market::DEFAULT_FEE : it->second;
}

// The market works on a whole-number copy of the stock, and just the differences are carried back,
// so fractions survive. If 100 wood is sold from 150.7, the copy goes from 150 to 50, the change
// is -100 and 50.7 remains. The same change is added to r.bartered. Gold is the other side of each
// trade and cannot be traded itself.
bool RivalHost::_trade(std::string_view res, bool sell) {
    if (r.count("market", true) == 0 || !is_resource(res) || res == "gold") return false;
    const double fee = _fee();
    GameMap::Stock stock;
    for (const auto& [name, amount] : r.stock) stock[name] = int(std::floor(amount));
    const GameMap::Stock before = stock;
    if (!r.map.barter_with(stock, res, sell, fee).ok()) return false;
    for (const auto& [name, amount] : stock) {
        const int change = amount - before.at(name);
        if (change == 0) continue;
        r.stock[name] += change;
        r.bartered[name] += change;
    }
    return true;
}

// Slow facts ----------------------------------------------------------------

double RivalHost::_slow(const std::string& key, double every, double (RivalHost::*compute)(std::string_view),
                        std::string_view arg) {
    // A value computed at clock 100 with every at 5 is served while the clock is below 105 and
    // computed anew from 105 on. The key must include arg where arg matters, as the dropsite fact
    // does, or two resources would share one answer.
    auto it = _slow_facts.find(key);
    if (it != _slow_facts.end() && it->second.until > r.clock()) return it->second.value;
    const double value = (this->*compute)(arg);
    _slow_facts[key] = Slow{r.clock() + every, value};
    return value;
}

double RivalHost::_dropsite_distance(std::string_view res) { return r.min_dropsite_distance(res); }

// Returns 1.0 or 0.0 to fit the signature that _slow expects; ai_fact turns it back into a bool.
double RivalHost::_forage_far(std::string_view) { return r.served("food") == 0 ? 1.0 : 0.0; }

double RivalHost::_wall_percent(std::string_view) {
    if (!r._wall_started) return 0.0;
    // Rounding down keeps 100 for a finished wall: a share of 0.996 reports 99.
    return std::floor(r.wall_complete() * 100.0);
}

// Counting ------------------------------------------------------------------

int RivalHost::_count_units(const std::vector<int>& ids, bool with_queued) const {
    int n = 0;
    for (const Ref<Mob>& m : r.map.mobs) {
        if (MapObject::valid(m) && m->team == r.seat && dynamic_cast<Soldier*>(m.get()) && contains(ids, m->uid)) ++n;
    }
    if (!with_queued) return n;
    const TechState* tech = r.tech_state();
    for (const MapBuilding* b : r.buildings()) {
        for (const std::string& entry : b->queue) {
            const int id = uid_in_queue(entry);
            // A queue entry keeps the id it was ordered under. It is also matched through
            // tech->current, so a unit queued before its upgrade counts under the upgraded id.
            if (contains(ids, id) || (tech && contains(ids, tech->current(id)))) ++n;
        }
    }
    return n;
}

// The targeted seat ---------------------------------------------------------

namespace {

// Seat 0 is the human player, who has no Rival object. Callers handle that seat first from the
// map's own fields and read a null result as 0.
Rival* rival_at(const GameMap& map, int seat) { return seat == 0 ? nullptr : dynamic_cast<Rival*>(map.rival_of(seat)); }

}  // namespace

int RivalHost::_enemy_age() const {
    const int seat = r.target_owner();
    if (seat == 0) return r.map.tech.age();
    const Rival* foe = rival_at(r.map, seat);
    return foe ? foe->age : 0;
}

int RivalHost::_enemy_pop() const {
    const int seat = r.target_owner();
    if (seat == 0) return r.map.pop;
    const Rival* foe = rival_at(r.map, seat);
    return foe ? foe->pop() : 0;
}

int RivalHost::_enemy_soldiers(const std::vector<int>* ids) const {
    const int seat = r.target_owner();
    int n = 0;
    for (const Ref<Mob>& m : r.map.mobs) {
        if (!MapObject::valid(m) || m->team != seat || !dynamic_cast<Soldier*>(m.get())) continue;
        // With a list of ids, the list alone decides. Without one, naval units are left out of the
        // total.
        if (ids ? contains(*ids, m->uid) : !m->naval) ++n;
    }
    return n;
}

int RivalHost::_enemy_civilians() const {
    const int seat = r.target_owner();
    int n = 0;
    for (const Ref<Mob>& m : r.map.mobs) {
        if (MapObject::valid(m) && m->team == seat && m->uid == VILLAGER) ++n;
    }
    return n;
}

int RivalHost::_enemy_buildings(std::string_view kind) const {
    if (kind.empty()) return 0;
    const int seat = r.target_owner();
    int n = 0;
    // Buildings are kept in two lists on the map. Both are walked and filtered by team, because
    // the target may be the player or another rival.
    for (const auto* list : {&r.map.buildings, &r.map.foes}) {
        for (const Ref<MapBuilding>& b : *list) {
            if (MapObject::valid(b) && b->team == seat && b->kind == kind) ++n;
        }
    }
    return n;
}

bool RivalHost::_enemy_relics() const {
    const int seat = r.target_owner();
    for (const auto* list : {&r.map.buildings, &r.map.foes}) {
        for (const Ref<MapBuilding>& b : *list) {
            if (!MapObject::valid(b) || b->team != seat) continue;
            // Relics are held by Building, not by its base MapBuilding, hence the cast.
            const auto* building = dynamic_cast<const Building*>(b.get());
            if (building && !building->relics.empty()) return true;
        }
    }
    return false;
}

// Facts ---------------------------------------------------------------------

std::optional<AiHost::Answer> RivalHost::ai_fact(std::string_view name, std::span<const AiValue> args) {
    const std::string_view w = word_of(args);
    auto stock = [&](std::string_view res) {
        auto it = r.stock.find(res);
        return it == r.stock.end() ? 0.0 : it->second;
    };
    // Scripts count time 1.5 times as fast as the rival's clock: 200 on the clock is reported as
    // 300.
    if (name == "game-time") return r.clock() * 1.5;
    if (name == "current-age") return double(r.age);
    if (name == "current-age-time") return (r.clock() - r.age_started()) * 1.5;
    if (name == "amount") return stock(w);
    if (name == "wood-amount") return stock("wood");
    if (name == "food-amount") return stock("food");
    if (name == "gold-amount") return stock("gold");
    if (name == "stone-amount") return stock("stone");
    if (name == "population") return double(r.pop());
    if (name == "civilian-population") return double(r.workers());
    if (name == "military-population" || name == "soldier-count") return double(r.soldiers().size());
    // Agrees with the cap the rival's own training tests.
    if (name == "housing-headroom") return double(r.pop_cap() - r.pop());
    if (name == "population-headroom") return double(std::min(Defs::RIVAL_POP_LIMIT, 200) - r.pop());
    if (name == "idle-farm-count") {
        int n = 0;
        for (const MapBuilding* b : r.buildings()) {
            const auto* farm = dynamic_cast<const Building*>(b);
            // A farm is idle when it is finished and its farmer is unset or no longer valid.
            if (b->kind == "farm" && b->done && farm && !MapObject::valid(farm->farmer)) ++n;
        }
        return double(n);
    }
    if (name == "defend-soldier-count" || name == "attack-soldier-count") {
        const std::string_view mode = name == "defend-soldier-count" ? "guard" : "attack";
        int n = 0;
        for (Mob* m : r.soldiers()) {
            if (auto* s = dynamic_cast<Soldier*>(m); s && s->foe_mode == mode) ++n;
        }
        return double(n);
    }
    if (name == "warboat-count" || name == "defend-warboat-count") return 0.0;
    if (name == "difficulty") return double(difficulty_number(r.map.difficulty));
    if (name == "civ") return double(r.civ);
    if (name == "enemy-civ") return double(r.map.civ);
    if (name == "map-type") return std::string("arabia");
    if (name == "starting-resources") return 0.0;
    if (name == "town-under-attack") return r.is_alarmed();
    if (name == "unit-type-count" || name == "unit-type-count-total") {
        // Villagers come from the rival's worker count, since _count_units looks at soldiers
        // alone. They read the same under both fact names.
        if (w == "villager") return double(r.workers());
        return double(_count_units(AiNames::unit_ids(w, r.civ), name == "unit-type-count-total"));
    }
    if (name == "building-type-count" || name == "building-type-count-total") {
        const std::string kind = AiNames::building_kind(w);
        if (w == "guard-tower" || w == "keep" || kind.empty()) return 0.0;
        return double(r.count(kind, name == "building-type-count"));
    }
    if (name == "can-train" || name == "can-train-with-escrow") {
        return train_option(w, name == "can-train-with-escrow").has_value();
    }
    if (name == "can-build" || name == "can-build-with-escrow") return can_build(w, name == "can-build-with-escrow");
    if (name == "can-research" || name == "can-research-with-escrow") {
        return can_research(w, name == "can-research-with-escrow");
    }
    if (name == "research-available" || name == "research-completed") {
        const int tech = tech_of(w);
        const TechState* state = r.tech_state();
        if (tech < 0 || !state) return false;
        if (auto age = SPECIAL_AGES.find(w); age != SPECIAL_AGES.end()) {
            // Ages are judged by the rival's age number and not by the tech's researched flag, so
            // each age already passed counts as completed too.
            if (name == "research-completed") return r.age >= age->second;
            return r.age == age->second - 1 && state->can_research(tech);
        }
        if (name == "research-completed") return state->is_researched(tech);
        // Needs an idle building but ignores the cost, which is what sets this fact apart from
        // can-research.
        return state->can_research(tech) && _research_building(tech) != nullptr;
    }
    if (name == "unit-available") {
        const TechState* state = r.tech_state();
        if (!state) return false;
        for (int id : AiNames::unit_ids(w, r.civ)) {
            if (state->enabled(id)) return true;
        }
        return false;
    }
    if (name == "can-afford-unit") {
        // Affordability is tested with the escrow flag set, and without regard to room, cool-down
        // or a free building.
        if (w == "villager") return _payable({{"food", int(Rival::VILLAGER_FOOD)}}, true);
        for (int id : AiNames::unit_ids(w, r.civ)) {
            if (id >= 0 && _payable(_unit_cost(id), true)) return true;
        }
        return false;
    }
    if (name == "resource-found") {
        const CellSet<ResNode>* set = r.map.resources ? r.map.resources->res_set(w) : nullptr;
        return set && !set->empty();
    }
    if (name == "dropsite-min-distance") {
        return _slow("dropsite-min-distance " + std::string(w), DROPSITE_EVERY, &RivalHost::_dropsite_distance, w);
    }
    if (name == "sheep-and-forage-too-far") {
        return _slow("sheep-and-forage-too-far", FORAGE_EVERY, &RivalHost::_forage_far, {}) != 0.0;
    }
    if (name == "wall-completed-percentage") {
        return _slow("wall-completed-percentage", WALL_EVERY, &RivalHost::_wall_percent, {});
    }
    if (name == "wall-invisible-percentage") return 0.0;
    // Compares whole stone with the price of the complete ring, so it does not credit cells that
    // already stand.
    if (name == "can-afford-complete-wall") return std::floor(stock("stone")) >= WALL_STONE * WALL_CELLS;
    if (name == "can-build-wall-with-escrow") return stock("stone") >= WALL_STONE;
    if (name == "can-build-gate-with-escrow") return stock("stone") >= GATE_STONE;
    if (name == "hold-relics" || name == "hold-koh-ruin" || name == "can-spy") return false;
    if (name == "enemy-captured-relics") return _enemy_relics();
    if (name == "enemy-age") return double(_enemy_age());
    if (name == "enemy-military") return double(_enemy_soldiers(nullptr));
    if (name == "enemy-population") return double(_enemy_pop());
    if (name == "enemy-civilians") return double(_enemy_civilians());
    if (name == "enemy-buildings") return double(_enemy_buildings(AiNames::building_kind(w)));
    if (name == "enemy-units") {
        if (w == "villager") return double(_enemy_civilians());
        const std::vector<int> ids = AiNames::unit_ids(w, r.civ);
        return double(_enemy_soldiers(&ids));
    }
    if (name == "can-sell-commodity") {
        // The stock is rounded down as _trade does, so 99.9 does not pass for a lot of 100.
        return r.count("market", true) > 0 && is_resource(w) && w != "gold" && std::floor(stock(w)) >= TRADE_LOT;
    }
    if (name == "can-buy-commodity") {
        return r.count("market", true) > 0 && is_resource(w) && w != "gold" &&
               stock("gold") >= r.map.market.buy_cost(w, _fee());
    }
    if (name == "commodity-selling-price") return is_resource(w) ? double(r.map.market.sell_gain(w, _fee())) : 0.0;
    if (name == "commodity-buying-price") return is_resource(w) ? double(r.map.market.buy_cost(w, _fee())) : 0.0;
    // nullopt marks a name this host does not know, as distinct from a known fact that is false or
    // 0.
    return std::nullopt;
}

// Actions -------------------------------------------------------------------

std::optional<bool> RivalHost::ai_act(std::string_view name, std::span<const AiValue> args) {
    const std::string_view w = word_of(args);
    if (name == "train") {
        // The choice is made again here instead of being carried over from can-train, because an
        // earlier action in the same pass may have spent the stock or filled the queue.
        const std::optional<TrainOption> option = train_option(w, false);
        if (!option) return false;
        if (option->uid == VILLAGER) {
            if (!r.pay_cost({{"food", Rival::VILLAGER_FOOD}})) return false;
            // The cool-down starts once the food is paid, so a failed payment does not delay the
            // next try.
            r._vill_cd = r.clock() + Rival::VILLAGER_EVERY;
            return r.spawn_villager() != nullptr;
        }
        std::map<std::string, double, std::less<>> cost;
        for (const auto& [res, amount] : _unit_cost(option->uid)) cost[res] = amount;
        if (!r.pay_cost(cost)) return false;
        // The unit is paid for when queued, and from here on _queued counts it against the
        // population cap.
        option->at->queue.push_back(std::to_string(option->uid));
        return true;
    }
    if (name == "build" || name == "build-forward") return _build(w);
    if (name == "research") return _research(w);
    if (name == "build-wall") {
        // Only raises a flag; no stone is spent here. Until it is set, wall-completed-percentage
        // reports 0.
        r._wall_started = true;
        return true;
    }
    if (name == "build-gate") {
        r._ai_gates = true;
        return true;
    }
    // Accepted with nothing to do, so that scripts using these names are not told they are
    // unknown.
    if (name == "enable-wall-placement" || name == "sn-changed") return true;
    if (name == "attack-now") {
        // The whole army marches unless the engine holds a value for the script's number. It is
        // clamped to 0 to 100, and attack_now still sends at least one ready soldier at 0.
        int pct = 100;
        if (engine) {
            auto it = engine->sn.find("sn-percent-attack-soldiers");
            if (it != engine->sn.end()) pct = it->second;
        }
        return r.attack_now(std::clamp(pct, 0, 100));
    }
    if (name == "add-resource") {
        if (!is_resource(w)) return false;
        // Grants come from the scripts: clamped so one cannot overflow the stock.
        const double amount = std::clamp(number_of(args, 1), -Rival::MAX_SAVED_STOCK, Rival::MAX_SAVED_STOCK);
        const int64_t whole = int64_t(std::trunc(amount));
        double& have = r.stock[std::string(w)];
        const double after = std::clamp(have + double(whole), 0.0, Rival::MAX_SAVED_STOCK);
        // What is recorded is the change that really took place, in whole units. Taking 100 from a
        // stock of 30.5 would end at 0, so the change is -30, 0.5 stays in stock and r.granted
        // falls by 30.
        const int64_t change = int64_t(after - have);
        have += double(change);
        r.granted[std::string(w)] += change;
        return true;
    }
    if (name == "pass-start") {
        // Scripts' passes begin here, and dropping the training lists lets units unlocked since
        // the last pass appear.
        _cache.clear();
        return true;
    }
    if (name == "sell-commodity" || name == "buy-commodity") return _trade(w, name == "sell-commodity");
    return std::nullopt;
}

}  // namespace quill
