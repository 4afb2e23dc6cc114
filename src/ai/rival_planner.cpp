/*
 * Chooses cells for the rival's buildings and places them: houses and planned buildings, camps,
 * farms, towers, walls and gates. Each of these steps tests its own conditions, picks a cell and
 * ends in _place_at(), which deals with the map and the stock. ai_place() is the entry for a
 * single requested kind. Stock, age and clock are read from the rival, while the planner keeps the
 * wall plan, the camp cool-downs and the targets to avoid. A scripted rival's gates() does nothing
 * until walls() has planned the ring.
 */
#include "ai/rival_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/rival.h"
#include "core/defs.h"
#include "engine/rng.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/res_node.h"
#include "units/resource_registry.h"

namespace quill {

namespace {

static_assert(RivalWalls::WALL_R == Rival::WALL_R, "one wall ring distance");

// camp_spot() and _place_farm() search with these sizes instead of asking size_of(), so they have
// to equal the sizes in Defs.
constexpr int CAMP_SIZE = 2;
constexpr int FARM_SIZE = 3;

struct CampKind {
    std::string_view res;
    std::string_view kind;
    int max;
    int need;  // a camp only while fewer nodes than this are served
};
// The order is the priority, since camps() stops after the first camp it places. The max applies
// to the building kind, so gold and stone share one limit of 4 mining camps.
constexpr CampKind CAMPS[] = {
    {"wood", "lumber_camp", 5, 10},
    {"food", "mill", 3, 4},
    {"gold", "mining_camp", 4, 2},
    {"stone", "mining_camp", 4, 2},
};

Rival::Cost cost_of(std::string_view kind) {
    Rival::Cost out;
    if (const Defs::Building* b = Defs::building(kind)) {
        for (const auto& [res, amount] : b->cost) out[res] = amount;
    }
    return out;
}

int size_of(std::string_view kind) {
    const Defs::Building* b = Defs::building(kind);
    return b ? std::max(1, b->size) : 1;
}

Vec2 centre_of(const MapBuilding& b) {
    const Recti r = b.rect();
    return {float(r.x + r.w * 0.5), float(r.y + r.h * 0.5)};
}

// Floor, not a cast: -0.5 must land in cell -1, outside the map, where a cast would give 0.
Vec2i cell_of(Vec2 p) { return {int(std::floor(p.x)), int(std::floor(p.y))}; }

double dist(Vec2 a, Vec2 b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }
Vec2 point(Vec2i c) { return {float(c.x), float(c.y)}; }

template <class T>
void shuffle(std::vector<T>& v) {
    Rng& rng = Rng::global();
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[size_t(rng.randi_range(0, int64_t(i) - 1))]);
}

bool is_training(std::string_view kind) {
    return std::any_of(Defs::RIVAL_ROSTER.begin(), Defs::RIVAL_ROSTER.end(),
                       [&](const auto& row) { return row.first == kind; });
}

}  // namespace

RivalPlanner::RivalPlanner(Rival& rival) : _r(rival) {}

RivalPlanner& Rival::planner() {
    if (!_plan) _plan = std::make_unique<RivalPlanner>(*this);
    return *_plan;
}

bool Rival::ai_place(std::string_view kind) { return planner().ai_place(kind); }

double Rival::wall_complete() const { return _plan ? _plan->wall_complete() : 0.0; }

// Counting ------------------------------------------------------------------

int RivalPlanner::unfinished() const {
    int n = 0;
    for (MapBuilding* b : _r.buildings()) {
        // Wall and gate pieces are left out, or a ring in progress could use up MAX_UNFINISHED and
        // hold back camps, farms and the building plan.
        if (!b->done && !b->is_wall_or_gate()) ++n;
    }
    return n;
}

int RivalPlanner::houses_unfinished() const { return _r.count("house") - _r.count("house", true); }

// Placement -----------------------------------------------------------------

int RivalPlanner::town_size() const {
    // The scripts' strategic number for it comes with their host.
    if (_r._scripted) return PLAN_TOWN;
    return PLAN_TOWN + _r.age;
}

bool RivalPlanner::fits(Vec2i origin, int size, int gap) const {
    const GameMap& map = _r.map;
    // The margin is tested like the footprint itself: size 3 with gap 1 needs 5 * 5 free inland
    // cells clear of the gate zones, which leaves a lane round the building.
    const Recti grown{origin.x - gap, origin.y - gap, size + 2 * gap, size + 2 * gap};
    if (RivalWalls::in_gate_zone(_r.base, grown)) return false;
    for (int y = grown.y; y < grown.y + grown.h; ++y) {
        for (int x = grown.x; x < grown.x + grown.w; ++x) {
            const Vec2i c{x, y};
            if (!map.in_bounds(c) || map.is_occupied(c)) return false;
            const size_t i = size_t(map.index(c));
            if (i >= map.inland.size() || !map.inland[i]) return false;
        }
    }
    return true;
}

std::optional<Vec2i> RivalPlanner::spot(int size, Vec2i centre, int rmin, int rmax, int gap) const {
    std::vector<Vec2i> ring;
    // Nearer rings are used up first; the shuffle varies the cell only within one ring. What comes
    // back is the building's lowest corner, not its centre.
    for (int r = std::max(rmin, 0); r <= rmax; ++r) {
        ring.clear();
        if (r == 0) {
            ring.push_back(centre);
        } else {
            // Each side takes 2r cells and leaves its last corner to the next side, so no cell
            // repeats: r = 2 gives 16 cells.
            for (int i = -r; i < r; ++i) {
                ring.push_back({centre.x + i, centre.y - r});
                ring.push_back({centre.x + r, centre.y + i});
                ring.push_back({centre.x - i, centre.y + r});
                ring.push_back({centre.x - r, centre.y - i});
            }
        }
        shuffle(ring);
        for (Vec2i c : ring) {
            if (fits(c, size, gap)) return c;
        }
    }
    return std::nullopt;
}

bool RivalPlanner::_place_at(std::string_view kind, Vec2i origin, std::string_view axis) {
    const Rival::Cost cost = cost_of(kind);
    if (!_r.afford(cost)) return false;
    // The map goes before the payment, so a refused cell costs nothing.
    if (!_r.map.place_foe_building(kind, origin, false, axis, _r.seat)) return false;
    return _r.pay_cost(cost);
}

bool RivalPlanner::place(std::string_view kind) {
    if (!Defs::building(kind) || !_r.afford(cost_of(kind))) return false;
    const int sz = size_of(kind);
    // The search widens step by step: the town, then RING_WIDE, and for a scripted rival also
    // without a margin and out to RING_FAR. A later step runs only if the earlier ones found no
    // cell.
    std::optional<Vec2i> at = spot(sz, _r.base, RING_MIN, town_size(), 1);
    if (!at) at = spot(sz, _r.base, RING_MIN, RING_WIDE, 1);
    if (!at && _r._scripted) at = spot(sz, _r.base, RING_NEAR, RING_WIDE, 0);
    if (!at && _r._scripted) at = spot(sz, _r.base, RING_MIN, RING_FAR, 0);
    return at && _place_at(kind, *at);
}

bool RivalPlanner::ai_place(std::string_view kind) {
    // Requests run without the count limits and cool-downs of the step methods, so those are left
    // to the caller; the cost is still tested in _place_at().
    if (kind == "lumber_camp") return _try_camp("wood", kind);
    if (kind == "mill") return _try_camp("food", kind);
    if (kind == "mining_camp") {
        // The less covered resource goes first and the other is the fallback, so one failed target
        // does not fail the request. A tie goes to gold.
        const bool stone_first = served("stone") < served("gold");
        return stone_first ? _try_camp("stone", kind) || _try_camp("gold", kind)
                           : _try_camp("gold", kind) || _try_camp("stone", kind);
    }
    if (kind == "farm") return _place_farm();
    if (kind == "tower") return _place_tower();
    return place(kind);
}

// The building step ---------------------------------------------------------

void RivalPlanner::build() {
    // With no town centre standing or begun, this step tries nothing else, even while a new one
    // cannot be afforded, so it does not spend the stock on other buildings.
    if (!_r.tc() && _r.count("tc") == 0) {
        if (_r.afford(cost_of("tc"))) place("tc");
        return;
    }
    if (_r.housing_short() && houses_unfinished() < HOUSES_AT_ONCE && place("house")) return;
    if (unfinished() >= MAX_UNFINISHED) return;
    const bool ready = _r.clock() > ECONOMY_READY_T || (_r.count("lumber_camp", true) > 0 &&
                                                        (_r.count("mill", true) > 0 || _r.count("farm", true) > 0));
    if (!ready) return;
    for (const Defs::PlanStep& step : Defs::RIVAL_PLAN) {
        if (step.age > _r.age) continue;
        // Training buildings are capped by prod: a step count of 3 with a prod of 2 wants 2. Sites
        // already begun count towards this, and a step that cannot be placed lets the next one
        // try.
        const int wanted = is_training(step.building) ? std::min(step.count, _r.d().prod) : step.count;
        if (_r.count(step.building) >= wanted) continue;
        if (place(step.building)) return;
    }
}

// Camps ---------------------------------------------------------------------

double RivalPlanner::_served_r() const { return _r.served_r; }

std::vector<MapBuilding*> RivalPlanner::_drop_sites(std::string_view res) const {
    std::vector<MapBuilding*> out;
    // Unfinished sites are included, so served() and near_dropoff() treat a camp as covering its
    // nodes from the moment it is placed, and camp_target() passes those nodes over.
    for (MapBuilding* b : _r.buildings()) {
        const Defs::Building* def = Defs::building(b->kind);
        if (def && std::find(def->drop.begin(), def->drop.end(), res) != def->drop.end()) out.push_back(b);
    }
    return out;
}

int RivalPlanner::served(std::string_view res) const {
    const GameMap& map = _r.map;
    const CellSet<ResNode>* nodes = map.resources ? map.resources->res_set(res) : nullptr;
    if (!nodes) return 0;
    const double r = _served_r();
    std::vector<int> seen;
    for (MapBuilding* b : _drop_sites(res)) {
        const Vec2 c = centre_of(*b);
        const Vec2i lo = cell_of({float(c.x - r), float(c.y - r)}), hi = cell_of({float(c.x + r), float(c.y + r)});
        for (int y = lo.y; y <= hi.y; ++y) {
            for (int x = lo.x; x <= hi.x; ++x) {
                if (!map.in_bounds({x, y})) continue;
                const int i = map.index({x, y});
                const ResNode* n = nodes->find(i);
                if (!n || n->hunt || dist(point(n->cell), c) > r) continue;
                if (std::find(seen.begin(), seen.end(), i) == seen.end()) seen.push_back(i);
            }
        }
    }
    return int(seen.size());
}

bool RivalPlanner::near_dropoff(Vec2i cell, std::string_view res) const {
    const double r = _served_r();
    for (MapBuilding* b : _drop_sites(res)) {
        if (dist(point(cell), centre_of(*b)) <= r) return true;
    }
    return false;
}

bool RivalPlanner::_avoided(Vec2i cell) const {
    auto it = _avoid.find(_r.map.index(cell));
    return it != _avoid.end() && it->second > _r.clock();
}

std::optional<Vec2i> RivalPlanner::camp_target(std::string_view res) const {
    const GameMap& map = _r.map;
    const CellSet<ResNode>* nodes = map.resources ? map.resources->res_set(res) : nullptr;
    if (!nodes) return std::nullopt;
    const Vec2 base = point(_r.base);
    const double reach = _r.reach();
    std::optional<Vec2i> best;
    double best_score = std::numeric_limits<double>::infinity();
    nodes->for_each([&](int, ResNode* n) {
        if (n->hunt || !MapObject::valid(n)) return;
        const double d = dist(point(n->cell), base);
        if (d > reach || near_dropoff(n->cell, res) || _avoided(n->cell)) return;
        // The clump can take off at most this much; a node that cannot win is not counted.
        if (d - CAMP_CLUMP_WEIGHT * CAMP_CLUMP_MAX >= best_score) return;
        // The count takes in the node itself and favours rich patches. With a weight of 0.5 and a
        // cap of 10, a node 20 away with a clump of 8 scores 16 and beats one 18 away with a clump
        // of 2, which scores 17.
        int clump = 0;
        for (int dy = -CAMP_AREA_HALF; dy <= CAMP_AREA_HALF; ++dy) {
            for (int dx = -CAMP_AREA_HALF; dx <= CAMP_AREA_HALF; ++dx) {
                const Vec2i c{n->cell.x + dx, n->cell.y + dy};
                if (map.in_bounds(c) && nodes->find(map.index(c))) ++clump;
            }
        }
        const double score = d - CAMP_CLUMP_WEIGHT * std::min(CAMP_CLUMP_MAX, clump);
        if (score < best_score) {
            best_score = score;
            best = n->cell;
        }
    });
    return best;
}

std::optional<Vec2i> RivalPlanner::camp_spot(Vec2i target) const {
    const Vec2 base = point(_r.base), goal = point(target);
    std::optional<Vec2i> best;
    double best_score = std::numeric_limits<double>::infinity();
    // The camp covers two cells each way, so origins from -4 to +3 let its footprint reach equally
    // far, 4 cells, on both sides of the target.
    for (int x = target.x - 4; x <= target.x + 3; ++x) {
        for (int y = target.y - 4; y <= target.y + 3; ++y) {
            if (!fits({x, y}, CAMP_SIZE, 1)) continue;
            // This is the mean of the two cell numbers covered, to match point(), which gives a
            // cell's number and not its middle.
            const Vec2 c{float(x + 0.5), float(y + 0.5)};
            const double score = dist(c, goal) + CAMP_BASE_WEIGHT * dist(c, base);
            if (score < best_score) {
                best_score = score;
                best = Vec2i{x, y};
            }
        }
    }
    return best;
}

// A camp for `res` by the best target, unless its spot cannot be reached
// from the base; the cost is the caller's test.
bool RivalPlanner::_try_camp(std::string_view res, std::string_view kind) {
    const std::optional<Vec2i> target = camp_target(res);
    if (!target) return false;
    const std::optional<Vec2i> at = camp_spot(*target);
    if (!at) return false;
    const Recti rect{at->x, at->y, CAMP_SIZE, CAMP_SIZE};
    ++_path_requests;
    if (_r.map.adjacent_path(point(_r.base), rect, _r.seat).empty()) {
        // The mark goes on the target node, not on the camp's cell, so camp_target() picks another
        // node until the time runs out.
        _avoid[_r.map.index(*target)] = _r.clock() + UNREACHABLE_AVOID;
        return false;
    }
    return _place_at(kind, *at);
}

void RivalPlanner::camps() {
    if (!_r.tc() || unfinished() >= MAX_UNFINISHED) return;
    for (const CampKind& camp : CAMPS) {
        if (_r.count(camp.kind) >= camp.max) continue;
        auto cd = _camp_cd.find(camp.res);
        if (cd != _camp_cd.end() && cd->second > _r.clock()) continue;
        if (served(camp.res) >= camp.need) continue;
        // In the first age stone waits until there is a barracks or a served gold node.
        if (camp.res == "stone" && _r.age == 0 && _r.count("barracks") == 0 && served("gold") == 0) continue;
        if (!_r.afford(cost_of(camp.kind))) continue;
        if (_try_camp(camp.res, camp.kind)) return;
        // Only a failed try starts the cool-down. Being short of the cost does not, so the camp
        // can be tried on the next call that can pay.
        _camp_cd[std::string(camp.res)] = _r.clock() + CAMP_COOL_DOWN;
    }
}

// Farms ---------------------------------------------------------------------

int RivalPlanner::farms_wanted(int workers, double food, int food_served) {
    // 16 workers with half of FOOD_EASE in stock give a hunger of 0.5 and a share of 0.375, so 6
    // farms; 2 served food nodes leave 4 before the clamp.
    const double hunger = std::clamp(1.0 - food / FOOD_EASE, 0.0, 1.0);
    const int wanted = int(std::lround(workers * (0.3 + 0.15 * hunger))) - food_served;
    return std::clamp(wanted, 0, FARMS_MAX);
}

int RivalPlanner::farms_wanted() const {
    auto food = _r.stock.find("food");
    return farms_wanted(_r.workers(), food == _r.stock.end() ? 0.0 : food->second, served("food"));
}

bool RivalPlanner::_place_farm() {
    std::vector<MapBuilding*> around;
    for (MapBuilding* b : _r.buildings()) {
        if (b->done && (b->kind == "tc" || b->kind == "mill")) around.push_back(b);
    }
    shuffle(around);
    for (MapBuilding* b : around) {
        const Vec2i c = cell_of(centre_of(*b));
        std::optional<Vec2i> at = spot(FARM_SIZE, c, 3, 7, 1);
        if (!at) at = spot(FARM_SIZE, c, 8, 10, 1);
        // The first building with room ends the search, even if _place_at() then fails.
        if (at) return _place_at("farm", *at);
    }
    return false;
}

void RivalPlanner::farms() {
    if (!_r.tc() || unfinished() >= MAX_UNFINISHED) return;
    auto wood = _r.stock.find("wood");
    if (_r.count("farm") >= farms_wanted() || wood == _r.stock.end() || wood->second < FARM_WOOD) return;
    _place_farm();
}

// Towers --------------------------------------------------------------------

int RivalPlanner::tower_target() const {
    // The age is clamped into the table, so an age past its end uses the last entry. 3 towers
    // times a tower_mult of 1.5 make 4.5, which rounds to 5.
    const int at_age = Defs::RIVAL_TOWERS[size_t(std::clamp(_r.age, 0, int(Defs::RIVAL_TOWERS.size()) - 1))];
    return int(std::lround(at_age * _r.d().tower_mult));
}

bool RivalPlanner::walling() const { return _r.d().walls && _r.age >= 1 && _r.tc() && wall_complete() < 1.0; }

std::optional<Vec2i> RivalPlanner::tower_spot() {
    std::vector<Vec2> others;
    for (MapBuilding* b : _r.buildings()) {
        if (b->kind == "tower" || b->kind == "tc") others.push_back(centre_of(*b));
    }
    const Vec2 base = point(_r.base);
    const double hx = _r.enemy.x - base.x, hy = _r.enemy.y - base.y;
    const double hlen = std::hypot(hx, hy);
    const double heading = std::atan2(hy, hx);
    const Vec2 dir = hlen > 0.0 ? Vec2{float(hx / hlen), float(hy / hlen)} : Vec2{};
    // The tower's own footprint, not one cell, is what must fit.
    const int sz = size_of("tower");
    Rng& rng = _r.map.rng;
    std::optional<Vec2i> best;
    double best_score = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < TOWER_TRIES; ++i) {
        const double a = heading + rng.randf_range(-TOWER_SPREAD, TOWER_SPREAD);
        const double d = rng.randf_range(TOWER_NEAR, TOWER_FAR);
        const Vec2i c{int(base.x + std::cos(a) * d), int(base.y + std::sin(a) * d)};
        // Cutting the point down to its cell must not take it out of the band.
        const double out = dist(point(c), base);
        if (out < TOWER_NEAR || out > TOWER_FAR || !fits(c, sz, 1)) continue;
        const Vec2 here{float(c.x + sz * 0.5), float(c.y + sz * 0.5)};
        double nearness = 99.0;
        for (Vec2 o : others) nearness = std::min(nearness, dist(here, o));
        if (nearness < TOWER_APART) continue;
        // Distance from other towers adds to the score only up to the cap, so direction decides
        // between well spaced cells. The bracket is the cosine of the angle off the enemy's
        // direction: 1 straight towards it, 0.5 at 60 degrees.
        const double score = std::min(nearness, TOWER_NEARNESS_CAP) +
                             TOWER_HEADING_WEIGHT * (std::cos(a) * dir.x + std::sin(a) * dir.y);
        if (score > best_score) {
            best_score = score;
            best = c;
        }
    }
    return best;
}

bool RivalPlanner::_place_tower() {
    const std::optional<Vec2i> at = tower_spot();
    return at && _place_at("tower", *at);
}

void RivalPlanner::towers() {
    // Runs before the tests so that time adds up on turns that build nothing; it relies on one
    // call per TURN.
    _r._tower_t += TURN;
    if (!_r.tc() || _r.count("tower") >= tower_target()) return;
    auto stone = _r.stock.find("stone");
    const bool rich = stone != _r.stock.end() && stone->second > TOWER_STONE;
    const double interval = rich || wall_complete() >= 1.0 ? TOWER_QUICK : TOWER_SLOW;
    // The wait applies only while walling() holds; otherwise the target, the cost and a free cell
    // are the only limits.
    if (walling() && _r._tower_t < interval) return;
    if (!_r.afford(cost_of("tower"))) return;
    if (_place_tower()) _r._tower_t = 0.0;
}

// Walls and gates -----------------------------------------------------------

double RivalPlanner::wall_complete() const { return _walls.complete(_r.map); }

void RivalPlanner::walls() {
    if (!_r.tc()) return;
    if (!_r._scripted && (!_r.d().walls || _r.age < 1)) return;
    // The ring is planned once, ahead of the start test, since a scripted rival's gates() needs
    // the plan even while no wall has been started.
    if (!_walls.planned()) {
        ++_path_requests;
        _walls.plan(_r.map, _r.base, _r.seat);
    }
    if (!_r._wall_started) {
        if (_r._scripted) return;
        auto stone = _r.stock.find("stone");
        const double have = stone == _r.stock.end() ? 0.0 : stone->second;
        if (have < (_r.age == 1 ? WALL_STONE_FEUDAL : WALL_STONE_LATER)) return;
        _r._wall_started = true;
    }
    // Free slots: with WALLS_AT_ONCE at 4 and 3 pieces unfinished, one more may start. The stock
    // is tested again before each piece, because each one placed is paid for at once.
    int open = WALLS_AT_ONCE;
    for (MapBuilding* b : _r.buildings()) {
        if (b->kind == "wall" && !b->done) --open;
    }
    const Rival::Cost piece = cost_of("wall");
    for (Vec2i c : _walls.cells()) {
        if (open <= 0 || !_r.afford(piece)) return;
        if (RivalWalls::walled(_r.map, c) || _walls.blocked(_r.map, c)) continue;
        if (_place_at("wall", c)) --open;
    }
}

void RivalPlanner::gates() {
    if (!_r.tc()) return;
    if (_r._scripted) {
        if (!_r._ai_gates || !_walls.planned()) return;
    } else if (!_r.d().walls || _r.age < 1 || wall_complete() < GATES_AFTER) {
        return;
    }
    for (MapBuilding* b : _r.buildings()) {
        if (b->kind == "gate" && !b->done) return;
    }
    if (!_r.afford(cost_of("gate"))) return;
    const Vec2 base = point(_r.base);
    const double ex = _r.enemy.x - base.x, ey = _r.enemy.y - base.y;
    // The lower bound keeps the division in facing() defined when the enemy point lies on the
    // base.
    const double elen = std::max(std::hypot(ex, ey), 1e-9);
    const auto facing = [&](const RivalWalls::GateSite& s) {
        const double sx = s.origin.x - base.x, sy = s.origin.y - base.y;
        const double slen = std::max(std::hypot(sx, sy), 1e-9);
        return (sx * ex + sy * ey) / (slen * elen);
    };
    auto sites = RivalWalls::gate_sites(_r.base);
    // facing() is a cosine, 1 towards the enemy and -1 away from it, so the gate on the enemy's
    // side is tried first and equal ones keep the order of gate_sites().
    std::stable_sort(sites.begin(), sites.end(), [&](const auto& a, const auto& b) { return facing(a) > facing(b); });
    for (const RivalWalls::GateSite& s : sites) {
        if (RivalWalls::walled(_r.map, s.origin) || !_r.map.can_place("gate", s.origin, s.axis)) continue;
        _place_at("gate", s.origin, s.axis);
        return;
    }
}

}  // namespace quill
