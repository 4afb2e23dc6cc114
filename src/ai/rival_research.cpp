// A computer player's growth: ages, research, training, monks and relics.
#include <algorithm>
#include <cmath>

#include "ai/rival.h"
#include "core/combat.h"
#include "core/rules.h"
#include "core/rules_tables.h"
#include "lang/lang.h"
#include "units/building.h"
#include "units/economy.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/relic.h"
#include "units/soldier.h"

namespace quill {

namespace {

// Rosters and training queues hold unit kinds as text, so the id is kept as a string here;
// monk_support compares the same id as a number against the train list.
constexpr const char* MONK = "125";
constexpr int MONASTERY_UNIT = 104;

Rival::Cost cost_of(const Defs::ResCost& whole) {
    Rival::Cost out;
    for (const auto& [res, amount] : whole) out[res] = amount;
    return out;
}

Rival::Cost cost_of(const TechState::Cost& by_index) { return cost_of(Defs::name_cost(by_index)); }

// The rules' own price of a unit kind, before any technology of the player.
Rival::Cost base_cost(std::string_view kind) {
    // A kind that does not parse as an id gets an empty price.
    const std::optional<int> id = RulesTables::parse_id(kind);
    if (!id) return {};
    TechState::Cost whole;
    for (const auto& [res, amount] : Combat::base_stats(*id).cost) {
        // Infinite, NaN, zero and negative amounts are left out and the rest are rounded to whole
        // units, so 24.6 becomes 25.
        if (std::isfinite(amount) && amount > 0.0) whole[res] = int(std::lround(amount));
    }
    return cost_of(whole);
}

// Linear search that returns a pointer into the table itself, or null when the key is absent. The
// cast gives both returns one type; front() stands only inside decltype and is never evaluated, so
// an empty table is fine.
template <class Table>
const auto* row_of(const Table& table, std::string_view key) {
    for (const auto& row : table) {
        if (row.first == key) return &row.second;
    }
    return static_cast<decltype(&table.front().second)>(nullptr);
}

bool is_eco(std::string_view kind) {
    return std::find(Defs::RIVAL_ECO_TECHS.begin(), Defs::RIVAL_ECO_TECHS.end(), kind) != Defs::RIVAL_ECO_TECHS.end();
}

}  // namespace

// Ages ----------------------------------------------------------------------

void Rival::_advance() {
    // A negative `researching` means no age-up is running. Payment comes last among the checks
    // because it alone has an effect: a turn that fails an earlier test costs nothing.
    if (researching >= 0.0 || age >= AGES - 1 || !tc()) return;
    if (_t < age_time()) return;
    if (!pay_cost(cost_of(Defs::RIVAL_AGE_COST[size_t(age)]))) return;
    researching = Defs::RIVAL_AGE_TIME[size_t(age)] / Rules::GAME_SPEED;
}

// The order matters, because the tech table is indexed by the age being left and the name table by
// the age reached. From age 0 it researches AGE_TECHS[0], sets age to 1 and posts AGE_NAMES[1].
// The stats are refreshed only after both the tech and the buildings' age are set.
void Rival::_age_reached() {
    researching = -1.0;
    if (age >= AGES - 1) return;
    if (_tech) _tech->research(Rules::AGE_TECHS[size_t(age)]);
    ++age;
    _age_t = _t;
    for (MapBuilding* b : buildings()) b->set_age(age);
    tech_applied();
    map.post("The rival has reached the %s.", {Lang::instance().t(Rules::AGE_NAMES[size_t(age)])});
}

// Research ------------------------------------------------------------------

bool Rival::being_researched(int tech) const {
    for (const Ref<MapBuilding>& b : own()) {
        if (MapObject::valid(b) && b->res_tech == tech) return true;
    }
    return false;
}

// Each idle finished building starts at most one technology per call, taken in list order. The
// first price that cannot be paid becomes `_reserve`, which _train_army leaves untouched. It is
// cleared before the early returns, so an old reserve never holds back training.
void Rival::_research() {
    _reserve.clear();
    if (saving() || !tc() || !_tech) return;
    // Below four soldiers, or under a difficulty whose techs are not "all", only the economy
    // buildings research.
    const bool all = d().techs == "all" && soldiers().size() >= 4;
    for (MapBuilding* b : buildings()) {
        if (!b->done || b->res_tech >= 0) continue;
        const std::vector<int>* list = row_of(Defs::RIVAL_TECHS, b->kind);
        if (!list || (!all && !is_eco(b->kind))) continue;
        for (int tech : *list) {
            // Two buildings of one kind share a list, so a technology already running in one is
            // skipped in the other and not paid twice.
            if (!_tech->can_research(tech) || being_researched(tech)) continue;
            const Cost cost = cost_of(_tech->cost_of(tech));
            if (pay_cost(cost)) {
                // No bar and no sound: the building only counts the time.
                b->res_tech = tech;
                if (auto* kept = dynamic_cast<Building*>(b)) kept->res_t = 0.0;
            } else if (_reserve.empty()) {
                _reserve = cost;
            }
            // Stops at the first candidate even when it was not paid, so a cheaper technology
            // further down the list does not overtake it.
            break;
        }
    }
}

void Rival::finish_research(MapBuilding& at, int tech) {
    (void)at;
    if (!_tech) return;
    _tech->research(tech);
    tech_applied();
}

// Buildings and villagers come from the player's own lists, while soldiers are picked out of the
// map's mobs by seat. It has to run after the technology is recorded, or the units would refresh
// from the old state.
void Rival::tech_applied() {
    for (MapBuilding* b : buildings()) b->refresh_stats();
    for (const Ref<Mob>& v : villagers) {
        if (MapObject::valid(v)) v->on_tech_changed();
    }
    for (const Ref<Mob>& m : map.mobs) {
        if (MapObject::valid(m) && m->team == seat && dynamic_cast<Soldier*>(m.get())) m->on_tech_changed();
    }
}

// Training ------------------------------------------------------------------

void Rival::_train_army() {
    int room = pop_cap() - pop();
    if (room <= 0 || saving()) return;
    for (MapBuilding* b : buildings()) {
        if (!b->done || int(b->queue.size()) >= QUEUE_LIMIT) continue;
        const Defs::Roster* roster = row_of(Defs::RIVAL_ROSTER, b->kind);
        if (!roster) continue;
        const std::vector<std::string>& entry = (*roster)[size_t(std::clamp(age, 0, AGES - 1))];
        if (entry.empty()) continue;
        // A kind listed twice is drawn twice as often: in {A, A, B}, A comes up about two times in
        // three. The draw is used up even if the unit then proves too dear.
        const std::string& kind = entry[map.rng.randi() % entry.size()];
        if (kind == MONK && monks() >= monk_cap()) continue;
        const Cost cost = base_cost(kind);
        // The reserve must be covered but is not spent. With 200 food reserved, a unit costing 60
        // food needs 260 in stock and pays 60. Reserved resources the unit does not cost are
        // checked too.
        Cost need = cost;
        for (const auto& [res, amount] : _reserve) need[res] += amount;
        // The free room must exceed this building's own queue: with room for 2, a queue of 1
        // passes and a queue of 2 does not.
        if (!afford(need) || room <= int(b->queue.size())) continue;
        if (!pay_cost(cost)) continue;
        b->queue.push_back(kind);
        --room;
    }
}

double Rival::train_time(std::string_view kind) const {
    // "villager" is a name and not a numeric id, so it is mapped by hand. An unknown kind or a
    // missing tech state ends up at the minimum time.
    const std::optional<int> id = kind == "villager" ? std::optional(Economy::VILLAGER) : RulesTables::parse_id(kind);
    const UnitRecord* rec = id && _tech ? _tech->find_stats(*id) : nullptr;
    // A record without a time would train a unit every step.
    const double t = rec ? rec->time / Rules::GAME_SPEED : 0.0;
    return std::isfinite(t) ? std::max(t, Building::MIN_TRAIN_TIME) : Building::MIN_TRAIN_TIME;
}

Mob* Rival::spawn(MapBuilding& at, std::string_view kind) {
    // The cell diagonally past the far corner: origin (10, 10) with size 3 gives (13, 13), just
    // outside the footprint of 10 to 12.
    const Vec2i beyond{at.origin.x + at.bsize, at.origin.y + at.bsize};
    const Vec2i c = map.free_cell_near(beyond, SPAWN_R);
    Mob* unit = map.make_unit(kind, seat, Vec2{float(c.x), float(c.y)});
    if (!unit) return nullptr;
    // Must come before the walk below, which starts from the guard post that arming hands out.
    _arm(*unit);
    if (auto* s = dynamic_cast<Soldier*>(unit)) {
        // Two separate statements fix the order of the random draws; as arguments of one call
        // their order would be unspecified.
        const int dx = int(map.rng.randi_range(-WALK_JITTER, WALK_JITTER));
        const int dy = int(map.rng.randi_range(-WALK_JITTER, WALK_JITTER));
        const Vec2i post = map.free_cell_near({int(s->guard_pos.x) + dx, int(s->guard_pos.y) + dy}, POST_R);
        s->go_to(post);
    }
    return unit;
}

void Rival::_arm(Mob& unit) {
    auto* s = dynamic_cast<Soldier*>(&unit);
    if (!s) return;
    const Defs::Difficulty* diff = Defs::difficulty(map.difficulty);
    const double hp = diff ? diff->hp : 1.0;
    // A soldier made on a rival's seat may already carry the factor.
    if (s->hp_mult > 0.0 && s->hp_mult != hp) {
        // Dividing by the old factor first keeps the two from stacking, and the share keeps wounds
        // in proportion. At 45 of 90 health, going from factor 1.5 to 2 gives a maximum of 120 and
        // health of 60.
        const double share = s->max_hp > 0.0 ? s->hp / s->max_hp : 1.0;
        s->max_hp = s->max_hp / s->hp_mult * hp;
        s->hp = s->max_hp * share;
        s->hp_mult = hp;
    }
    s->dmg_mult = diff ? diff->atk : 1.0;
    s->guard(_post_for_new());
}

// Monks and relics ------------------------------------------------------------

int Rival::monks() const {
    // Monks still queued count as well as living healers, so orders placed in quick succession
    // cannot overrun the cap.
    int n = 0;
    for (Mob* m : soldiers()) {
        if (static_cast<Soldier*>(m)->healer) ++n;
    }
    for (const Ref<MapBuilding>& b : own()) {
        if (MapObject::valid(b) && b->kind == "monastery") n += int(std::count(b->queue.begin(), b->queue.end(), MONK));
    }
    return n;
}

MapBuilding* Rival::monastery() const {
    for (const Ref<MapBuilding>& b : own()) {
        if (MapObject::valid(b) && b->done && b->kind == "monastery") return b.get();
    }
    return nullptr;
}

// Picks the relic nearest the monk among those on the ground, within RELIC_REACH of both base and
// monk, and not targeted by another of the player's soldiers. Null without a finished monastery to
// bring it to.
Relic* Rival::relic_for(const Mob& monk) const {
    if (!monastery()) return nullptr;
    const Vec2 home{float(base.x), float(base.y)};
    const std::vector<Mob*> own_units = soldiers();
    Relic* best = nullptr;
    double best_d = 0.0;
    for (const Ref<Relic>& ref : map.relics()) {
        Relic* r = ref.get();
        if (!r || !r->on_ground()) continue;
        const double to_base = std::hypot(double(r->tp.x - home.x), double(r->tp.y - home.y));
        const double to_monk = std::hypot(double(r->tp.x - monk.tp.x), double(r->tp.y - monk.tp.y));
        if (to_base > RELIC_REACH || to_monk > RELIC_REACH) continue;
        const bool taken = std::any_of(own_units.begin(), own_units.end(), [&](Mob* m) {
            // The monk's own target does not count as taken, so he can be given the same relic
            // again.
            return m != &monk && static_cast<Soldier*>(m)->relic_target.get() == r;
        });
        if (taken) continue;
        // On equal distances the later relic in the map's list wins.
        if (!best || to_monk <= best_d) {
            best = r;
            best_d = to_monk;
        }
    }
    return best;
}

void Rival::_relic_income(double dt) {
    int kept = 0;
    for (const Ref<MapBuilding>& b : own()) {
        if (!MapObject::valid(b) || !b->done) continue;
        if (const auto* keeper = dynamic_cast<const Building*>(b.get())) {
            kept += int(std::count_if(keeper->relics.begin(), keeper->relics.end(),
                                      [](const Ref<Relic>& r) { return r.valid(); }));
        }
    }
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (kept == 0 || !(dt > 0.0)) return;
    _relic_gold += kept * Relic::GOLD_RATE * Rules::GAME_SPEED * dt;
    // Only whole gold is paid out and the fraction stays for later steps. At 0.4 a step the sum
    // runs 0.4, 0.8, 1.2, then pays 1 and keeps 0.2.
    const double whole = std::floor(_relic_gold);
    if (whole < 1.0) return;
    _relic_gold -= whole;
    gain("gold", whole);
}

void Rival::monk_support() {
    if (age < 2 || !tc() || saving() || _t < _monk_cd) return;
    MapBuilding* m = monastery();
    // With none finished, placing one is the building plan's concern.
    if (!m) return;
    if (int(m->queue.size()) >= QUEUE_LIMIT || monks() >= monk_cap() || pop() + 1 > pop_cap()) return;
    if (!_tech) return;
    const std::vector<int> trains = _tech->train_list(MONASTERY_UNIT);
    // Tested before paying, so a monk the player cannot train yet costs nothing.
    if (std::find(trains.begin(), trains.end(), 125) == trains.end()) return;
    if (!pay_cost(base_cost(MONK))) return;
    m->queue.emplace_back(MONK);
}

}  // namespace quill
