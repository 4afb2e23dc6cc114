/*
 * Plays one computer opponent: picks a site and civilization, founds a town, then earns, spends
 * and fights on a clock. tick() does nothing until start() or restore() has set started. It counts
 * the timers down and calls _decide(), which either plays a whole built-in turn at once or begins
 * a script pass that _ai_slice() carries on over later frames. pay_cost() and gain() change the
 * stock and the books together, and audit() compares the two. snapshot() writes the record that
 * check_record() tests and restore() reads back.
 */
#include "ai/rival.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/ai_engine.h"
#include "ai/ai_loader.h"
#include "ai/rival_host.h"
#include "ai/rival_planner.h"
#include "core/rules.h"
#include "engine/log_sink.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/soldier.h"

namespace quill {

namespace {

constexpr std::array<std::string_view, 5> BOOKS = {"start", "gathered", "spent", "granted", "bartered"};

// d() returns a reference, so an unknown difficulty needs a row that lives as long as the program.
const Defs::Rival& no_rival_row() {
    static const Defs::Rival row;
    return row;
}

JsonValue cell_value(Vec2i c) { return JsonValue::array({c.x, c.y}); }
JsonValue point_value(Vec2 p) { return JsonValue::array({double(p.x), double(p.y)}); }

// A finite number of a record, or none.
std::optional<double> finite(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
}

std::optional<Vec2> point_of(const JsonValue& v) {
    if (!v.is_array() || v.size() != 2) return std::nullopt;
    const auto x = finite(v[0]), y = finite(v[1]);
    // The bound is tested on doubles, before the narrowing to float. Points may lie off the map,
    // up to twice MAX_SIZE either way.
    if (!x || !y || std::abs(*x) > GameMap::MAX_SIZE * 2.0 || std::abs(*y) > GameMap::MAX_SIZE * 2.0) {
        return std::nullopt;
    }
    return Vec2{float(*x), float(*y)};
}

JsonValue book_value(const Rival::Book& book) {
    JsonValue out = JsonValue::object();
    for (std::string_view r : Defs::RES_NAMES) {
        auto it = book.find(r);
        out[std::string(r)] = it == book.end() ? 0 : it->second;
    }
    return out;
}

Rival::Book book_of(const JsonValue* v) {
    Rival::Book out;
    for (std::string_view r : Defs::RES_NAMES) out[std::string(r)] = v ? Json::get_int(*v, r, 0) : 0;
    return out;
}

// Halves round away from zero: 2.5 becomes 3. A number that is not finite counts as 0, since
// llround() gives no defined result for it.
int64_t whole_cost(double amount) { return std::isfinite(amount) ? int64_t(std::llround(amount)) : 0; }

}  // namespace

Rival::Rival(GameMap& map_, int want_civ_) : map(map_), want_civ(civ_wish(want_civ_)) {
    for (Book* b : {&gathered, &spent, &granted, &bartered}) {
        for (std::string_view r : Defs::RES_NAMES) (*b)[std::string(r)] = 0;
    }
}

Rival::~Rival() = default;

int Rival::civ_wish(int c) {
    // Civilizations count from 1. Anything outside the list becomes 0, which _pick_civ() takes as
    // a free choice.
    const int listed = int(Rules::instance().civ_info().size());
    return c >= 1 && c <= listed ? c : 0;
}

// Base ----------------------------------------------------------------------

bool Rival::_site_ok(Vec2i c) const {
    // Every second cell of the square is sampled; one that is off the map, or not inland, rejects
    // the site.
    for (int dy = -SITE_HALF; dy <= SITE_HALF; dy += 2) {
        for (int dx = -SITE_HALF; dx <= SITE_HALF; dx += 2) {
            const Vec2i p{c.x + dx, c.y + dy};
            if (!map.in_bounds(p)) return false;
            const size_t i = size_t(map.index(p));
            if (i >= map.inland.size() || !map.inland[i]) return false;
        }
    }
    return true;
}

bool Rival::start(const std::vector<Vec2i>& taken) {
    const int side = map.size;
    const double least = side * (taken.size() <= 1 ? SPREAD_ALONE : SPREAD_MANY);
    const int margin = std::min(WALL_R + 3, side / 5);
    const Vec2 from{float(map.player_base.x + 3), float(map.player_base.y + 3)};
    double best_d = -1.0;
    Vec2i best{-1, -1};
    for (int i = 0; i < CANDIDATES; ++i) {
        const int x = int(map.rng.randi_range(margin, side - margin - 1));
        const int y = int(map.rng.randi_range(margin, side - margin - 1));
        const Vec2i c{x, y};
        double dist = std::numeric_limits<double>::infinity();
        for (Vec2i t : taken) dist = std::min(dist, std::hypot(double(c.x - t.x), double(c.y - t.y)));
        // The order matters for cost: the path search comes last and runs just for a site that
        // beats the best so far. With nothing taken, every distance is infinite, so the first
        // reachable site wins and the rest fail on dist <= best_d.
        if (dist < least || dist <= best_d || !_site_ok(c)) continue;
        ++_start_paths;
        if (map.find_path(from, c).empty()) continue;
        best_d = dist;
        best = c;
    }
    if (best_d < 0.0) return false;
    base = best;
    enemy = Vec2{float(map.player_base.x), float(map.player_base.y)};
    _pick_civ();
    // Cleared before _start_town() scatters the town's own resources, which a later clearing could
    // remove.
    map.clear_resources(base, CLEAR_R);
    _start_town();
    // Without a finished tc building, started stays false and tick() ignores this player.
    if (!tc()) return false;
    started = true;
    // Drawn only for scripts, so the built-in plan's matches keep their stream.
    if (script_maker) ai_seed = map.rng.randi();
    _scripted = _make_ai();
    return true;
}

void Rival::_pick_civ() {
    const auto& civs = Rules::instance().civ_info();
    if (want_civ == 0) {
        style = int(map.rng.randi_range(0, STYLES - 1));
        // When the draw hits map.style, the next style is taken, with the last wrapping round to
        // 0.
        if (style == map.style) style = (style + 1) % STYLES;
        std::vector<int> same;
        for (size_t i = 0; i < civs.size(); ++i) {
            if (civs[i].style == style) same.push_back(int(i) + 1);
        }
        // Drawn even when same is empty, so the number of draws does not depend on the
        // civilization list.
        const uint32_t pick = map.rng.randi();
        civ = same.empty() ? 1 : same[pick % same.size()];
    } else {
        civ = want_civ;
        style = std::clamp(civs[size_t(civ - 1)].style, 0, STYLES - 1);
    }
    _tech = std::make_unique<TechState>(civ);
}

void Rival::_start_town() {
    // The signs point from the base towards the middle of the map. On a map of size 200, a base at
    // x 30 puts the berries near x 39 and a base at x 150 puts them near 141.
    const int sx = base.x < map.size / 2 ? 1 : -1;
    const int sy = base.y < map.size / 2 ? 1 : -1;
    map.scatter_clump("berries", {base.x + 9 * sx, base.y + 5 * sy}, 6, 1.4);
    map.scatter_clump("gold", {base.x + 5 * sx, base.y + 11 * sy}, 6, 1.5);
    map.scatter_clump("stone", {base.x + 12 * sx, base.y + 10 * sy}, 5, 1.4);
    map.scatter_stand({base.x - 11 * sx, base.y + 9 * sy}, 16, 2.6);

    Building* town = map.place_foe_building("tc", {base.x - 2, base.y - 2}, true, "x", seat);
    if (!town) return;

    const Vec2 toward{float(map.player_base.x - base.x), float(map.player_base.y - base.y)};
    const double len = std::hypot(double(toward.x), double(toward.y));
    Vec2 point{float(base.x), float(base.y)};
    // The division needs a length above 0; on the very cell of player_base the point stays at the
    // base.
    if (len > 0.0) {
        point.x += float(toward.x / len * RALLY_R);
        point.y += float(toward.y / len * RALLY_R);
    }
    const Vec2i rally_cell = map.free_cell_near({int(point.x), int(point.y)}, 6);
    rally = Vec2{float(rally_cell.x), float(rally_cell.y)};

    for (int i = 0; i < START_VILLAGERS; ++i) spawn_villager();
    for (int i = 0; i < START_SOLDIERS; ++i) {
        const Vec2i c = map.free_cell_near({rally_cell.x + i, rally_cell.y}, 5);
        if (Mob* s = map.make_unit(START_SOLDIER, seat, Vec2{float(c.x), float(c.y)})) _arm(*s);
    }
}

bool Rival::_make_ai() {
    // The engine was made on the host, so it goes first.
    _ai.reset();
    _host.reset();
    _ai_stage = -1;
    served_r = SERVED_R;
    if (!script_maker || !Defs::load_rival_scripts()) return false;
    // _ai is tested after the call, because script_maker is what sets it; a maker that reports
    // success without an engine counts as a failure.
    return script_maker(*this) && _ai;
}

bool Rival::load_scripts(Rival& r) {
    auto host = std::make_unique<RivalHost>(r);
    auto engine = AiLoader::make(*host, r.map.difficulty, r.civ, r.map.size, r.ai_seed, r.map.mode);
    // Nothing in r has changed yet, so a failed load leaves the player as it was.
    if (!engine) return false;
    r.use_scripts(std::move(host), std::move(engine));
    r.log_passes = Defs::load_ai_debug();
    return true;
}

void Rival::use_scripts(std::unique_ptr<RivalHost> host, std::unique_ptr<AiEngine> engine) {
    // The raw pointer stays valid through the moves below, which hand over ownership and leave the
    // engine where it is.
    host->engine = engine.get();
    _ai.reset();
    _host = std::move(host);
    _ai = std::move(engine);
    _ai_stage = -1;
    _scripted = true;
    served_r = SCRIPT_SERVED_R;
    _age_t = _t;
}

// One stage of the running pass a frame, so a pass never stalls one.
void Rival::_ai_slice() {
    // Stages run 0, 1, 2, 3 and then -1, which means no pass is under way. Stage 0 repeats on each
    // call until advance() returns true; the others take one call each.
    switch (_ai_stage) {
        case 0:
            if (_ai->advance(AI_SLICE_US)) {
                _ai_stage = 1;
                if (log_passes) _log_pass();
            }
            break;
        case 1:
            _dispatch();
            _ai_stage = 2;
            break;
        case 2:
            planner().walls();
            planner().gates();
            monk_support();
            _ai_stage = 3;
            break;
        default:
            _rebalance();
            _war();
            _ai_stage = -1;
            break;
    }
}

void Rival::_log_pass() const {
    log_info("computer player " + std::to_string(seat) + " scripts at " + std::to_string(int64_t(_t)) +
             " s: missing [" + _ai->missing_text(LOGGED) + "] fired [" + _ai->fired_text(LOGGED) + "]");
}

// Clock ---------------------------------------------------------------------

void Rival::tick(double dt) {
    if (!started || map.finished) return;
    _t += dt;
    _relic_income(dt);
    _alarm = std::max(0.0, _alarm - dt);
    // Seconds left until the next age; negative while nothing is being researched.
    if (researching >= 0.0) {
        researching -= dt;
        if (researching <= 0.0) _age_reached();
    }
    _think -= dt;
    if (_think <= 0.0) {
        // Script turns depend on the seat, 1.07 / 1.5 = 0.71 s for seat 1 and 0.76 s for seat 2,
        // so players drift apart instead of thinking on the same frame. The timer is set, not
        // added to, so a long step brings one turn and no backlog.
        _think = _ai ? (1.0 + 0.07 * seat) / 1.5 : TURN;
        _decide();
    }
    // A pass under way goes on while the step is 0, but not under a page
    // that pauses the match.
    if (_ai && _ai_stage >= 0 && !map.attacks_paused && !map.paused) _ai_slice();
}

void Rival::_decide() {
    if (map.attacks_paused) return;
    ++_turns;
    if (_ai) {
        // Passes never overlap: a turn during one does nothing.
        if (_ai_stage < 0) {
            _ai->begin_pass();
            _ai_stage = 0;
        }
        return;
    }
    // A scripted player without an engine sits the turn out; the built-in plan below does not
    // stand in for it.
    if (_scripted) return;
    // Earlier steps have first call on the shared stock: what is spent before _train_workers() is
    // no longer there for it.
    _advance();
    _research();
    _train_workers();
    planner().build();
    planner().camps();
    planner().farms();
    _dispatch();
    planner().towers();
    planner().walls();
    planner().gates();
    _train_army();
    _rebalance();
    _war();
}

void Rival::_train_workers() {
    // tc() is tested before paying, because spawn_villager() makes nothing without one. saving()
    // keeps the food for an age that is due.
    if (!tc() || saving() || workers() >= d().workers || pop() >= pop_cap()) return;
    if (_t < _vill_cd || !afford({{"food", VILLAGER_FOOD}})) return;
    if (!pay_cost({{"food", VILLAGER_FOOD}})) return;
    _vill_cd = _t + VILLAGER_EVERY;
    spawn_villager();
}

Mob* Rival::spawn_villager() {
    const MapBuilding* town = tc();
    if (!town) return nullptr;
    // The cell diagonally past the building's far corner, where the search for a free cell begins.
    const Vec2i beyond{town->origin.x + town->bsize, town->origin.y + town->bsize};
    const Vec2i c = map.free_cell_near(beyond, SPAWN_R);
    return map.make_unit("villager", seat, Vec2{float(c.x), float(c.y)});
}

std::map<std::string, double, std::less<>> Rival::shares() const {
    std::map<std::string, double, std::less<>> out{{"food", 0.32}, {"wood", 0.34}, {"gold", 0.18}, {"stone", 0.16}};
    if (housing_short()) out["wood"] *= WOOD_SHORT_HOUSING;
    if (age == 0 && count("barracks", true) == 0) {
        out["gold"] = 0.08;
        out["stone"] = 0.04;
    }
    double sum = 0.0;
    for (auto& [res, share] : out) {
        auto it = stock.find(res);
        const double have = it == stock.end() ? 0.0 : it->second;
        // The more is in stock, the smaller the share, down to SHARE_MIN.
        share *= std::clamp(SHARE_MAX - have / STOCK_EASE, SHARE_MIN, SHARE_MAX);
        sum += share;
    }
    // Scaled so that the shares add up to 1. In age 0 with equal stocks, no housing shortage and
    // no barracks, the weights 0.32, 0.34, 0.08 and 0.04 make 0.78, and food ends near 0.41.
    for (auto& [res, share] : out) share /= sum;
    return out;
}

int Rival::site_limit(bool wall) const {
    // With 10 workers a wall site wants 3 (2.5 rounded up) and any other site 6; builder_cap() can
    // lower both, even below the floors of 2 and 3.
    const int cap = builder_cap();
    const int wanted = wall ? std::max(2, int(std::lround(workers() * 0.25)))
                            : std::max(3, int(std::lround(workers() * 0.6)));
    return std::min(cap, wanted);
}

// 20 cells, 15 more per age, at most 0.4 of the map's side: in age 2 that is 50, but 40 on a map
// of size 100.
double Rival::reach() const { return std::min(20.0 + 15.0 * age, map.size * 0.4); }

// Villagers and stock -------------------------------------------------------

void Rival::add_villager(Mob& villager) { villagers.emplace_back(&villager); }

void Rival::on_worker_died(Mob& villager) {
    // Entries whose villager is already gone are swept out in the same pass.
    std::erase_if(villagers, [&](const Ref<Mob>& v) { return !v || v.get() == &villager; });
}

void Rival::take_stock(const GameSetup::Stock& given) {
    for (std::string_view r : Defs::RES_NAMES) {
        auto it = given.find(r);
        const int amount = it == given.end() ? 0 : it->second;
        // Both get the same amount, so audit() starts with nothing unexplained.
        stock[std::string(r)] = amount;
        start_stock[std::string(r)] = amount;
    }
}

bool Rival::afford(const Cost& cost) const {
    for (const auto& [res, amount] : cost) {
        auto it = stock.find(res);
        const double have = it == stock.end() ? 0.0 : it->second;
        // Stock is cut to whole units while the cost is rounded: 49.9 does not pay for 50.
        // pay_cost() charges the same rounded amount, so the two agree.
        if (int64_t(have) < whole_cost(amount)) return false;
    }
    return true;
}

bool Rival::pay_cost(const Cost& cost) {
    // All or nothing: the whole cost is checked before the first deduction.
    if (!afford(cost)) return false;
    for (const auto& [res, amount] : cost) {
        const int64_t whole = whole_cost(amount);
        stock[res] -= double(whole);
        spent[res] += whole;
    }
    return true;
}

void Rival::gain(std::string_view res, double amount) {
    // Rounded on each call, so fractions do not add up: two gains of 0.4 bring nothing.
    const int64_t whole = whole_cost(amount);
    if (whole <= 0) return;
    stock[std::string(res)] += double(whole);
    gathered[std::string(res)] += whole;
}

JsonValue Rival::audit() const {
    JsonValue out = JsonValue::object();
    const auto at = [](const Book& b, std::string_view r) {
        auto it = b.find(r);
        return it == b.end() ? int64_t(0) : it->second;
    };
    for (std::string_view r : Defs::RES_NAMES) {
        auto s = stock.find(r);
        const int64_t have = s == stock.end() ? 0 : int64_t(s->second);
        // Start 200, gathered 150 and spent 120 make 230 expected; a stock of 230 leaves 0
        // unexplained.
        const int64_t expected = at(start_stock, r) + at(gathered, r) + at(granted, r) + at(bartered, r) - at(spent, r);
        out[std::string(r)] = {{"start", at(start_stock, r)},   {"gathered", at(gathered, r)}, {"spent", at(spent, r)},
                               {"granted", at(granted, r)},     {"bartered", at(bartered, r)}, {"stock", have},
                               {"unexplained", have - expected}};
    }
    return out;
}

// Queries -------------------------------------------------------------------

const Defs::Rival& Rival::d() const {
    const Defs::Difficulty* diff = Defs::difficulty(map.difficulty);
    return diff ? diff->rival : no_rival_row();
}

const std::vector<Ref<MapBuilding>>& Rival::own() const {
    // The list is rebuilt when foes_version differs, so whoever changes map.foes must change that
    // number too, or this player goes on with a stale list.
    if (_own_version != map.foes_version) {
        _own.clear();
        for (const Ref<MapBuilding>& b : map.foes) {
            if (b && b->team == seat) _own.push_back(b);
        }
        _own_version = map.foes_version;
    }
    return _own;
}

std::vector<MapBuilding*> Rival::buildings() const {
    std::vector<MapBuilding*> out;
    for (const Ref<MapBuilding>& b : own()) {
        if (MapObject::valid(b)) out.push_back(b.get());
    }
    return out;
}

int Rival::count(std::string_view kind, bool only_done) const {
    int n = 0;
    for (MapBuilding* b : buildings()) {
        if (b->kind == kind && (!only_done || b->done)) ++n;
    }
    return n;
}

MapBuilding* Rival::tc() const {
    // A building still under construction does not count, so null means that there is no finished
    // one.
    for (MapBuilding* b : buildings()) {
        if (b->kind == "tc" && b->done) return b;
    }
    return nullptr;
}

std::vector<Mob*> Rival::soldiers() const {
    std::vector<Mob*> out;
    for (const Ref<Mob>& m : map.mobs) {
        // Ships are left out here, and so in pop() as well.
        if (MapObject::valid(m) && m->team == seat && !m->naval && dynamic_cast<Soldier*>(m.get())) {
            out.push_back(m.get());
        }
    }
    return out;
}

int Rival::pop() const { return workers() + int(soldiers().size()); }

int Rival::pop_cap() const {
    const int limit = _scripted ? Defs::RIVAL_POP_LIMIT : PLAN_POP_LIMIT;
    auto start = Defs::CIV_START.find(civ);
    if (start != Defs::CIV_START.end() && start->second.no_houses) return limit;
    // One finished tc and three finished houses give 5 + 15 = 20. A civilization marked no_houses
    // has the full limit at once.
    return std::min(limit, 5 * count("tc", true) + 5 * count("house", true));
}

bool Rival::housing_short() const {
    const int cap = pop_cap();
    const int building = count("house") - count("house", true);
    // Houses being built count as 5 places each, so a shortage they will cover is not reported
    // again. With a cap of 20 and one under way, a population of 19 is not short (25 > 25 fails)
    // but 20 is.
    return cap < PLAN_POP_LIMIT && pop() + 6 > cap + 5 * building;
}

double Rival::age_time() const {
    const auto& ages = d().ages;
    // An age without an entry gives 0, so saving() sees it as due at once.
    return age >= 0 && age < int(ages.size()) ? ages[size_t(age)] * AGE_TIME_SHARE : 0.0;
}

// True when the next age is due by the clock but not begun; _train_workers() then stops spending.
bool Rival::saving() const { return age < AGES - 1 && researching < 0.0 && _t >= age_time() && tc(); }

int Rival::target_owner() const {
    int best = 0;
    double best_d = std::numeric_limits<double>::infinity();
    // Seat 0, the player at player_base, is weighed by distance like the rivals, but only if
    // hostile; -1 marks that nobody has been found yet.
    if (map.hostile(0, seat)) {
        best_d = std::hypot(double(map.player_base.x - base.x), double(map.player_base.y - base.y));
    } else {
        best = -1;
    }
    for (const Ref<MapActor>& r : map.rivals) {
        if (!r || r->seat == seat || !map.hostile(r->seat, seat)) continue;
        const auto* other = dynamic_cast<const Rival*>(r.get());
        if (!other || !other->started) continue;
        const double dist = std::hypot(double(other->base.x - base.x), double(other->base.y - base.y));
        if (dist < best_d) {
            best_d = dist;
            best = r->seat;
        }
    }
    // 0 also comes back when nobody is hostile, so the result alone does not prove hostility.
    return best < 0 ? 0 : best;
}

// Save record ---------------------------------------------------------------

JsonValue Rival::snapshot() const {
    // The keys are shared with check_record() and restore(). A new field has to be optional there,
    // or records written without it are refused.
    JsonValue books = JsonValue::object();
    books["start"] = book_value(start_stock);
    books["gathered"] = book_value(gathered);
    books["spent"] = book_value(spent);
    books["granted"] = book_value(granted);
    books["bartered"] = book_value(bartered);
    JsonValue st = JsonValue::object();
    for (std::string_view r : Defs::RES_NAMES) {
        auto it = stock.find(r);
        st[std::string(r)] = it == stock.end() ? 0.0 : it->second;
    }
    JsonValue techs = JsonValue::array();
    if (_tech) {
        for (int t : _tech->researched()) techs.push_back(t);
    }
    const size_t group = size_t(std::clamp(seat, 0, GameMap::SEATS - 1));
    JsonValue rec = JsonValue::object();
    rec["books"] = std::move(books);
    rec["base"] = cell_value(base);
    rec["style"] = style;
    rec["age"] = age;
    rec["stock"] = std::move(st);
    rec["wave"] = wave;
    rec["attacking"] = attacking;
    rec["wave_size"] = wave_size;
    rec["researching"] = researching;
    rec["t"] = _t;
    rec["rally"] = point_value(rally);
    rec["enemy"] = point_value(enemy);
    rec["seat"] = seat;
    rec["group"] = map.alliances.groups[group];
    rec["civ"] = civ;
    rec["techs"] = std::move(techs);
    rec["vcd"] = _vill_cd;
    rec["tower_t"] = _tower_t;
    rec["walling"] = _wall_started;
    rec["age_t"] = _age_t;
    rec["gates"] = _ai_gates;
    // An empty object tells restore() that no scripts were running.
    rec["ai"] = _ai ? _ai->to_json() : JsonValue::object();
    return rec;
}

Status Rival::check_record(const GameMap& map, const JsonValue& rec) {
    if (!rec.is_object()) return fail("not a record");
    const auto whole_in = [&](std::string_view key, int64_t lo, int64_t hi, bool required) -> Status {
        const JsonValue* v = Json::get(rec, key);
        if (!v) return required ? fail(std::string(key) + " missing") : Status{};
        const auto d = finite(*v);
        // Compared after truncation, so 3.7 counts as 3. A missing key has passed above unless it
        // is required.
        if (!d || std::trunc(*d) < double(lo) || std::trunc(*d) > double(hi)) {
            return fail(std::string(key) + " out of range");
        }
        return {};
    };
    const int listed = int(Rules::instance().civ_info().size());
    if (Status s = whole_in("seat", 1, GameMap::SEATS - 1, false); !s) return s;
    if (Status s = whole_in("civ", 1, std::max(listed, 1), false); !s) return s;
    if (Status s = whole_in("age", 0, AGES - 1, true); !s) return s;
    if (Status s = whole_in("style", 0, STYLES - 1, true); !s) return s;
    for (std::string_view key : {"wave", "wave_size"}) {
        if (Status s = whole_in(key, 0, 1 << 20, key == "wave"); !s) return s;
    }
    const JsonValue* b = Json::get(rec, "base");
    if (!b || !b->is_array() || b->size() != 2) return fail("base missing");
    const auto bx = finite((*b)[0]), by = finite((*b)[1]);
    // Clamped before the cast, since converting a double beyond int's range is undefined; -1 is
    // still off the map.
    if (!bx || !by || !map.in_bounds({int(std::clamp(*bx, -1.0, 1.0e6)), int(std::clamp(*by, -1.0, 1.0e6))})) {
        return fail("base off the map");
    }
    for (std::string_view key : {"researching", "t", "vcd", "tower_t", "age_t"}) {
        const JsonValue* v = Json::get(rec, key);
        const bool required = key == "researching" || key == "t";
        if (!v) {
            if (required) return fail(std::string(key) + " missing");
            continue;
        }
        const auto d = finite(*v);
        // The size is tested, not the sign, because researching is negative while idle.
        if (!d || std::abs(*d) > MAX_SAVED_TIME) return fail(std::string(key) + " not a time");
    }
    for (std::string_view key : {"rally", "enemy"}) {
        const JsonValue* v = Json::get(rec, key);
        if (!v) {
            if (key == "rally") return fail("rally missing");
            continue;
        }
        if (!point_of(*v)) return fail(std::string(key) + " not a point");
    }
    for (std::string_view key : {"attacking", "walling", "gates"}) {
        const JsonValue* v = Json::get(rec, key);
        // A switch that is there must be a boolean; attacking must also be there.
        if (v ? !v->is_boolean() : key == "attacking") return fail(std::string(key) + " not a switch");
    }
    if (const JsonValue* st = Json::get(rec, "stock")) {
        if (!st->is_object()) return fail("stock not a record");
        for (std::string_view r : Defs::RES_NAMES) {
            const JsonValue* v = Json::get(*st, r);
            if (!v) continue;
            const auto d = finite(*v);
            if (!d || std::abs(*d) > MAX_SAVED_STOCK) return fail("stock not a number");
        }
    } else {
        return fail("stock missing");
    }
    if (const JsonValue* books = Json::get(rec, "books")) {
        if (!books->is_object()) return fail("books not a record");
        for (std::string_view name : BOOKS) {
            const JsonValue* book = Json::get(*books, name);
            if (!book) continue;
            if (!book->is_object()) return fail("books not a record");
            for (std::string_view r : Defs::RES_NAMES) {
                const JsonValue* v = Json::get(*book, r);
                // finite() is asked first, so get<double>() is reached just for a number.
                if (v && (!finite(*v) || std::abs(v->get<double>()) > MAX_SAVED_STOCK)) {
                    return fail("books not numbers");
                }
            }
        }
    }
    if (const JsonValue* techs = Json::get(rec, "techs")) {
        if (!techs->is_array()) return fail("techs not a list");
        for (const JsonValue& t : *techs) {
            const auto d = finite(t);
            if (!d || *d < 0.0 || *d > 1.0e6 || std::trunc(*d) != *d) return fail("techs not numbers");
        }
    }
    if (const JsonValue* ai = Json::get(rec, "ai"); ai && !ai->is_object()) return fail("ai not a record");
    return {};
}

Rival* Rival::remake(GameMap& map, const JsonValue& record, int seat) {
    if (Status s = check_record(map, record); !s) {
        log_warning("saved game: a computer player was left out: " + s.error());
        return nullptr;
    }
    const int wanted = int(Json::get_int(record, "seat", seat));
    // Rivals' seats start at 1, and one already held by a rival is refused, so two records never
    // share a seat. The seat in the record goes before the argument.
    if (wanted < 1 || wanted >= GameMap::SEATS || map.rival_of(wanted)) {
        log_warning("saved game: a computer player was left out: seat " + std::to_string(wanted) + " taken twice");
        return nullptr;
    }
    auto made = std::make_unique<Rival>(map);
    made->seat = wanted;
    // The map owns the player from here; r and the returned pointer only refer to it.
    Rival* r = map.add_child(std::move(made));
    r->restore(record);
    return r;
}

void Rival::restore(const JsonValue& rec) {
    const JsonValue* b = Json::get_array(rec, "base");
    if (b && b->size() == 2) base = {int(Json::as_int((*b)[0], 0)), int(Json::as_int((*b)[1], 0))};
    style = std::clamp(int(Json::get_int(rec, "style", 0)), 0, STYLES - 1);
    age = std::clamp(int(Json::get_int(rec, "age", 0)), 0, AGES - 1);
    civ = std::max(1, int(Json::get_int(rec, "civ", 1)));
    // civ has to be known before TechState is built, and _tech has to exist before the saved techs
    // go in.
    _tech = std::make_unique<TechState>(civ);
    if (const JsonValue* techs = Json::get_array(rec, "techs")) _tech->restore(*techs);

    for (std::string_view r : Defs::RES_NAMES) stock[std::string(r)] = 0.0;
    if (const JsonValue* st = Json::get_object(rec, "stock")) {
        for (std::string_view r : Defs::RES_NAMES) stock[std::string(r)] = Json::get_double(*st, r, 0.0);
    }
    if (const JsonValue* books = Json::get_object(rec, "books")) {
        gathered = book_of(Json::get_object(*books, "gathered"));
        spent = book_of(Json::get_object(*books, "spent"));
        granted = book_of(Json::get_object(*books, "granted"));
        bartered = book_of(Json::get_object(*books, "bartered"));
        if (const JsonValue* start = Json::get_object(*books, "start")) {
            start_stock = book_of(start);
        } else {
            // Saves from before the start was kept: take it as what balances the
            // books then, so a load alone never shows an offset.
            for (std::string_view r : Defs::RES_NAMES) {
                // Stock 300, gathered 500 and spent 400 give a start of 300 - 500 + 400 = 200.
                const std::string k(r);
                start_stock[k] = int64_t(stock[k]) - gathered[k] - granted[k] - bartered[k] + spent[k];
            }
        }
    } else {
        // Without any books, the present stock becomes the start, so audit() begins balanced here
        // too.
        for (Book* book : {&gathered, &spent, &granted, &bartered}) *book = book_of(nullptr);
        for (std::string_view r : Defs::RES_NAMES) start_stock[std::string(r)] = int64_t(stock[std::string(r)]);
    }

    wave = int(Json::get_int(rec, "wave", 0));
    attacking = Json::get_bool(rec, "attacking", false);
    wave_size = int(Json::get_int(rec, "wave_size", 0));
    researching = Json::get_double(rec, "researching", -1.0);
    _t = Json::get_double(rec, "t", 0.0);
    _wave_start = _t;  // a wave under way gets a fresh time limit
    if (const JsonValue* p = Json::get(rec, "rally")) rally = point_of(*p).value_or(Vec2{});
    seat = int(Json::get_int(rec, "seat", seat > 0 ? seat : 1));
    const Vec2 centre{float(map.size / 2), float(map.size / 2)};
    const JsonValue* e = Json::get(rec, "enemy");
    // A missing or unusable enemy point falls back to the middle of the map.
    enemy = e ? point_of(*e).value_or(centre) : centre;
    _vill_cd = Json::get_double(rec, "vcd", 0.0);
    _tower_t = Json::get_double(rec, "tower_t", 0.0);
    _wall_started = Json::get_bool(rec, "walling", false);
    _ai_gates = Json::get_bool(rec, "gates", false);

    // The scripts' state comes back only when they can be set up again.
    const JsonValue* ai = Json::get_object(rec, "ai");
    _scripted = false;
    if (ai && !ai->empty()) {
        const int64_t saved_seed = Json::get_int(*ai, "seed", 0);
        // Set before _make_ai(), because load_scripts() hands the seed to the loader. A seed
        // outside the range of uint32_t becomes 0.
        ai_seed = saved_seed >= 0 && saved_seed <= int64_t(UINT32_MAX) ? uint32_t(saved_seed) : 0;
        _scripted = _make_ai();
        if (_ai) {
            // The engine has to exist before its state can go in; its messages are logged and the
            // load goes on.
            for (const std::string& m : _ai->from_json(*ai)) {
                log_warning("saved game: computer player " + std::to_string(seat) + ": " + m);
            }
        }
    }
    // Comes after _make_ai(), because use_scripts() sets _age_t to the current time and would
    // overwrite the saved one.
    _age_t = Json::get_double(rec, "age_t", 0.0);
    _think = FIRST_TURN;
    started = true;
}

}  // namespace quill
