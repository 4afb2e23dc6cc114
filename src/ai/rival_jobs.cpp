// The computer player's villager jobs and the answers its villagers ask for.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "ai/rival.h"
#include "core/rules.h"
#include "units/building.h"
#include "units/economy.h"
#include "units/foe_building.h"
#include "units/foe_villager.h"
#include "units/game_map.h"
#include "units/resource_registry.h"

namespace quill {

namespace {

// The order the shares are listed in, which breaks ties between equal gaps.
constexpr std::array<std::string_view, 4> JOB_ORDER = {"food", "wood", "gold", "stone"};

const FoeVillager* as_foe(const Mob* m) { return dynamic_cast<const FoeVillager*>(m); }

// The resource a working villager stands for: a farmer works food.
std::string_view worked(const FoeVillager& v) {
    // A villager whose job is neither farm nor gather gives an empty name, so gaps() leaves it out
    // of both the count and the total.
    if (v.job == "farm") return "food";
    if (v.job == "gather") return v.gather_kind;
    return {};
}

Vec2 centre_of(const MapBuilding& b) { return b.tp; }

}  // namespace

// Counting ------------------------------------------------------------------------

Rival::Gaps Rival::gaps(const Mob& villager) const {
    // The asking villager is left out, so its present job neither fills a gap nor adds to the
    // total. A positive gap means too few hands: with a wood share of 0.4 and 3 of 10 other
    // workers on wood, it is 0.4 - 0.3 = 0.1.
    std::map<std::string, int, std::less<>> on;
    int total = 0;
    for (const Ref<Mob>& ref : villagers) {
        const FoeVillager* v = as_foe(ref.get());
        if (!v || !v->alive || v == &villager) continue;
        const std::string_view res = worked(*v);
        if (res.empty()) continue;
        ++on[std::string(res)];
        ++total;
    }
    Gaps out;
    for (const auto& [res, share] : shares()) {
        auto it = on.find(res);
        const int n = it == on.end() ? 0 : it->second;
        out[res] = total > 0 ? share - double(n) / double(total) : share;
    }
    return out;
}

// A villager with a build job that stands idle is not counted, so it takes up no place under the
// builder limits in choose_job() and _dispatch().
int Rival::builders() const {
    int n = 0;
    for (const Ref<Mob>& ref : villagers) {
        const FoeVillager* v = as_foe(ref.get());
        if (v && v->alive && v->job == "build" && v->state != FoeVillager::S::Idle) ++n;
    }
    return n;
}

int Rival::site_builders(const MapBuilding& site) const {
    int n = 0;
    for (const Ref<Mob>& ref : villagers) {
        const FoeVillager* v = as_foe(ref.get());
        if (v && v->alive && v->site.get() == &site) ++n;
    }
    return n;
}

bool Rival::site_avoided(const MapBuilding& site) const {
    // An entry counts only until its time has passed. Expired ones may stay in the list, since
    // mark_site_bad() clears out only dead references and the site it is marking.
    for (const auto& [ref, until] : _bad_sites) {
        if (ref.get() == &site && until > _t) return true;
    }
    return false;
}

bool Rival::spot_avoided(const ResNode& spot) const {
    auto it = _bad.find(map.index(spot.cell));
    return it != _bad.end() && it->second > _t;
}

int Rival::served(std::string_view kind) const {
    // Counts living nodes, hunt excepted, within served_r of a building that accepts the kind.
    // Unfinished buildings count too, unlike in min_dropsite_distance(), so a camp site just laid
    // already covers its nodes.
    const CellSet<ResNode>* set = map.resources ? map.resources->res_set(kind) : nullptr;
    if (!set || set->empty()) return 0;
    std::vector<const ResNode*> seen;
    for (MapBuilding* b : buildings()) {
        const Defs::Building* def = Defs::building(b->kind);
        if (!def || std::find(def->drop.begin(), def->drop.end(), kind) == def->drop.end()) continue;
        const Vec2 c = b->tp;
        for (int x = std::max(0, int(c.x - served_r)); x <= std::min(map.size - 1, int(c.x + served_r)); ++x) {
            for (int y = std::max(0, int(c.y - served_r)); y <= std::min(map.size - 1, int(c.y + served_r)); ++y) {
                const ResNode* r = set->find(map.index({x, y}));
                if (!r || !r->alive || r->hunt) continue;
                if (std::hypot(double(x) - c.x, double(y) - c.y) > served_r) continue;
                // A node in reach of two buildings must count once.
                if (std::find(seen.begin(), seen.end(), r) == seen.end()) seen.push_back(r);
            }
        }
    }
    return int(seen.size());
}

int Rival::min_dropsite_distance(std::string_view res) const {
    const CellSet<ResNode>* set = map.resources ? map.resources->res_set(res) : nullptr;
    std::vector<Vec2> sites;
    for (MapBuilding* b : buildings()) {
        const Defs::Building* def = Defs::building(b->kind);
        if (b->done && def && std::find(def->drop.begin(), def->drop.end(), res) != def->drop.end()) {
            sites.push_back(b->tp);
        }
    }
    // -1 stands for no answer: no node set, no finished drop site or, further down, no living node
    // within reach() of the base. A caller has to test for it before comparing distances.
    if (!set || sites.empty()) return -1;
    const double reach_r = reach();
    double best = -1.0;
    set->for_each([&](int, const ResNode* node) {
        if (!node->alive || node->hunt) return;
        const Vec2 at{float(node->cell.x), float(node->cell.y)};
        if (std::hypot(double(at.x) - base.x, double(at.y) - base.y) > reach_r) return;
        for (const Vec2 s : sites) {
            const double d = std::hypot(double(at.x - s.x), double(at.y - s.y));
            if (best < 0.0 || d < best) best = d;
        }
    });
    // The cast cuts the fraction, so a nearest distance of 7.8 gives 7.
    return best < 0.0 ? -1 : int(best);
}

int Rival::farms_wanted() const {
    auto it = stock.find("food");
    const double food = it == stock.end() ? 0.0 : it->second;
    // The farming share runs from 0.3 of the workers, with food at HUNGER_FOOD or more, up to 0.45
    // with none. For 20 workers, no food and 4 served nodes that is 9 - 4 = 5 farms before the
    // clamp; a negative result becomes 0.
    const double hunger = std::clamp(1.0 - food / HUNGER_FOOD, 0.0, 1.0);
    const long want = std::lround(workers() * (0.3 + 0.15 * hunger)) - served("food");
    return int(std::clamp<long>(want, 0, FARMS_MAX));
}

// Spots ---------------------------------------------------------------------------

ResNode* Rival::find_spot(std::string_view kind, Scan scan) const {
    const CellSet<ResNode>* set = map.resources ? map.resources->res_set(kind) : nullptr;
    if (!set || set->empty()) return nullptr;
    // Counts villagers per node so that qualifies() can turn away a full one. A villager looking
    // for new work still counts at the node it holds.
    std::unordered_map<const ResNode*, int> crowd;
    for (const Ref<Mob>& ref : villagers) {
        const FoeVillager* v = as_foe(ref.get());
        if (v && v->alive && v->res.valid()) ++crowd[v->res.get()];
    }
    const auto qualifies = [&](const ResNode* r) {
        if (!r || !r->alive || r->hunt || spot_avoided(*r)) return false;
        auto it = crowd.find(r);
        return it == crowd.end() || it->second < CROWD;
    };
    std::vector<const MapBuilding*> sites;
    for (MapBuilding* b : buildings()) {
        if (b->takes_drop(kind)) sites.push_back(b);
    }
    ResNode* best = nullptr;
    double best_d = std::numeric_limits<double>::infinity();
    const size_t window = size_t(2 * GATHER_R + 1) * size_t(2 * GATHER_R + 1);
    // Both scans pick the same node; only the work differs. The list scan runs when asked for, or
    // when the node set is no larger than all windows together: a GATHER_R of 3 makes a window of
    // 7 * 7 = 49 cells, so two sites allow up to 98 nodes.
    if (scan == Scan::Plain || (scan == Scan::Best && set->size() <= window * sites.size())) {
        // Every spot against every site, ties to the earlier site, then the
        // lower column, then the lower row: the window scan's order.
        size_t best_site = 0;
        Vec2i best_cell{};
        set->for_each([&](int, ResNode* r) {
            if (!qualifies(r)) return;
            for (size_t i = 0; i < sites.size(); ++i) {
                const Vec2 c = centre_of(*sites[i]);
                const Vec2i cc{int(c.x), int(c.y)};
                // Keeps the list scan to the square that the window scan walks; without it a far
                // node could win here and go unseen there.
                if (std::abs(r->cell.x - cc.x) > GATHER_R || std::abs(r->cell.y - cc.y) > GATHER_R) continue;
                const double d = std::hypot(double(r->cell.x) - c.x, double(r->cell.y) - c.y);
                // Needed because the strict comparison alone would let the order of for_each()
                // settle equal distances.
                const bool earlier = best &&
                                     (i < best_site ||
                                      (i == best_site && (r->cell.x < best_cell.x ||
                                                          (r->cell.x == best_cell.x && r->cell.y < best_cell.y))));
                if (d < best_d || (d == best_d && earlier)) {
                    best_d = d;
                    best = r;
                    best_site = i;
                    best_cell = r->cell;
                }
            }
        });
        return best;
    }
    for (const MapBuilding* s : sites) {
        const Vec2 c = centre_of(*s);
        const Vec2i cc{int(c.x), int(c.y)};
        for (int x = std::max(0, cc.x - GATHER_R); x <= std::min(map.size - 1, cc.x + GATHER_R); ++x) {
            for (int y = std::max(0, cc.y - GATHER_R); y <= std::min(map.size - 1, cc.y + GATHER_R); ++y) {
                ResNode* r = set->find(map.index({x, y}));
                if (!qualifies(r)) continue;
                const double d = std::hypot(double(x) - c.x, double(y) - c.y);
                if (d < best_d) {
                    best_d = d;
                    best = r;
                }
            }
        }
    }
    return best;
}

// Jobs ----------------------------------------------------------------------------

MapActor::Job Rival::choose_job(const Mob& villager, Scan scan) const {
    const FoeVillager* v = as_foe(&villager);
    // Building comes before gathering: the nearest open site under SITE_REACH wins, and only
    // without one do the gaps decide. This count takes in the asking villager if it is building
    // now.
    const int now = builders();
    MapBuilding* site = nullptr;
    double site_d = SITE_REACH;
    for (MapBuilding* b : buildings()) {
        if (b->done || site_builders(*b) >= SITE_CROWD || site_avoided(*b)) continue;
        if (now >= site_limit(b->kind == "wall")) continue;
        const double d = map.dist_to(*b, villager.tp);
        if (d < site_d) {
            site_d = d;
            site = b;
        }
    }
    if (site) return Job::build_at(*site);

    Gaps g = gaps(villager);
    // A villager between jobs gets a bonus for the resource it gathered last, so a small
    // difference in gaps does not move it to another.
    if (v && v->job.empty() && !v->gather_kind.empty()) {
        if (auto it = g.find(v->gather_kind); it != g.end()) it->second += KIND_HABIT;
    }
    std::array<std::string_view, 4> order = JOB_ORDER;
    // The sort must be stable for the tie rule to hold: with gold at 0.2, food and wood both at
    // 0.1 and stone at 0, the order is gold, food, wood, stone.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::string_view a, std::string_view b) { return g[std::string(a)] > g[std::string(b)]; });
    for (std::string_view res : order) {
        if (ResNode* spot = find_spot(res, scan)) {
            return Job::gather_at(res, *spot);
        }
        // Food alone has a second source: with no natural spot to be had, a finished farm without
        // a valid farmer, or the one this villager already farms, is taken before the next
        // resource is tried.
        if (res != "food") continue;
        for (MapBuilding* b : buildings()) {
            if (!b->is_farm() || !b->done) continue;
            const auto* f = dynamic_cast<const Building*>(b);
            const Mob* farmer = f ? f->farmer.get() : nullptr;
            if (!MapObject::valid(farmer) || farmer == &villager) {
                return Job::farm_at(*b);
            }
        }
    }
    return {};
}

MapActor::Job Rival::assign(Mob& villager) { return choose_job(villager); }

bool Rival::keeps(const Mob& villager) const {
    const FoeVillager* v = as_foe(&villager);
    if (!v || v->job == "build") return false;
    if (v->job == "farm") return true;
    if (v->job != "gather") return false;
    const Gaps g = gaps(villager);
    double most = -std::numeric_limits<double>::infinity();
    for (const auto& [res, gap] : g) most = std::max(most, gap);
    auto it = g.find(v->gather_kind);
    // The slack stops villagers from swapping over small differences. With a slack of 0.1 and a
    // largest gap of 0.25, a gatherer whose own kind has a gap of 0.16 stays, and one at 0.1 does
    // not.
    return it != g.end() && it->second >= most - KEEP_SLACK;
}

Mob* Rival::_free_villager(Vec2 p) const {
    Mob* best = nullptr;
    double best_s = std::numeric_limits<double>::infinity();
    for (const Ref<Mob>& ref : villagers) {
        auto* v = dynamic_cast<FoeVillager*>(ref.get());
        if (!v || !v->alive || v->carry_n > 0 || v->job == "build") continue;
        // The penalty is counted as distance: with a GATHERER_PENALTY of 8, a gatherer 3 away
        // scores 11 and loses to an idle villager 10 away.
        const double extra = v->job.empty() ? 0.0 : v->job == "gather" ? GATHERER_PENALTY : BUSY_PENALTY;
        const double s = std::hypot(double(v->tp.x - p.x), double(v->tp.y - p.y)) + extra;
        if (s < best_s) {
            best_s = s;
            best = v;
        }
    }
    return best;
}

void Rival::_dispatch() {
    int now = builders();
    int sent = 0;
    const std::vector<MapBuilding*> mine = buildings();
    // Walls get the second pass, so they draw on villagers only after the other sites have had
    // their turn.
    for (bool walls : {false, true}) {
        for (MapBuilding* b : mine) {
            if ((b->kind == "wall") != walls) continue;
            // Reaching the limit ends the whole call, the farm step included.
            if (sent >= DISPATCH_MAX) return;
            if (!b->alive || b->done || site_avoided(*b) || site_builders(*b) > 0) continue;
            if (now >= (walls ? site_limit(true) : builder_cap())) continue;
            auto* v = dynamic_cast<FoeVillager*>(_free_villager(b->tp));
            if (!v) continue;
            v->command(Job::build_at(*b));
            ++now;
            ++sent;
        }
    }
    for (MapBuilding* b : mine) {
        if (!b->is_farm() || !b->done) continue;
        const auto* f = dynamic_cast<const Building*>(b);
        if (!f || MapObject::valid(f->farmer.get())) continue;
        if (auto* v = dynamic_cast<FoeVillager*>(_free_villager(b->tp))) {
            v->command(Job::farm_at(*b));
        }
        // One vacant farm is handled per call, whether or not a villager was found for it.
        return;
    }
}

// Answers -------------------------------------------------------------------------

MapBuilding* Rival::dropoff(std::string_view kind, Vec2 tp) const {
    MapBuilding* best = nullptr;
    double best_d = std::numeric_limits<double>::infinity();
    for (MapBuilding* b : buildings()) {
        if (!b->takes_drop(kind)) continue;
        const double d = map.dist_to(*b, tp);
        if (d < best_d) {
            best_d = d;
            best = b;
        }
    }
    return best;
}

double Rival::rate(std::string_view kind) const {
    const int uid = Economy::gatherer(kind);
    if (uid < 0 || !_tech) return 0.0;
    const double r = _tech->stats(uid).work_rate * Rules::GAME_SPEED * d().gather;
    return std::isfinite(r) && r > 0.0 ? r : 0.0;
}

int Rival::cap(std::string_view kind) const {
    const int uid = Economy::gatherer(kind);
    if (uid < 0 || !_tech) return 0;
    const double c = _tech->stats(uid).capacity;
    // The upper bound is applied before the cast, because converting a double too large for int is
    // undefined.
    return std::isfinite(c) && c > 0.0 ? int(std::min(c, 1.0e6)) : 0;
}

bool Rival::reseed(MapBuilding& farm) {
    const Defs::Building* row = Defs::building("farm");
    if (!row || !farm.is_farm()) return false;
    Cost cost;
    for (const auto& [res, amount] : row->cost) cost[res] = double(amount);
    // Payment comes before the refill, so a farm that cannot be paid for keeps its food as it was
    // and false is returned.
    if (!pay_cost(cost)) return false;
    farm.food = map.farm_food(seat);
    if (auto* b = dynamic_cast<Building*>(&farm)) b->redraw_farm();
    return true;
}

void Rival::mark_unreachable(const ResNode& spot) { _bad[map.index(spot.cell)] = _t + SPOT_AVOID; }

void Rival::mark_site_bad(const MapBuilding& site) {
    // Removing the old entry first keeps at most one per site, with the newest time, and drops
    // references to buildings that are gone.
    std::erase_if(_bad_sites, [&](const auto& e) { return !e.first.valid() || e.first.get() == &site; });
    _bad_sites.emplace_back(Ref<MapBuilding>(const_cast<MapBuilding*>(&site)), _t + SITE_AVOID);
}

}  // namespace quill
