/*
 * Carries out a villager's jobs: gathering, farming, building, repairing and hunting. An order
 * drops the old job, records the new target and calls _start_goto; _arrive then checks the reach
 * and starts the work, and _work hands each step to the job's own method. Loads go home through
 * _begin_return and _deposit, which leads back to the job. Hunting bypasses these states and runs
 * from tick through _hunt. Targets are held as Refs and checked again before use, and a job that
 * cannot go on ends in _give_up, which still tries the queued building sites.
 */
#include "units/villager.h"

#include <algorithm>
#include <cmath>

#include "core/path_grids.h"
#include "core/rules.h"
#include "core/sfx.h"
#include "core/tech_state.h"
#include "engine/clock.h"
#include "engine/format.h"
#include "engine/rng.h"
#include "lang/lang.h"
#include "units/building.h"
#include "units/carcass.h"
#include "units/economy.h"
#include "units/game_map.h"
#include "units/res_node.h"
#include "units/resource_registry.h"

namespace quill {

namespace {

Recti cell_rect(Vec2i c) { return {c.x, c.y, 1, 1}; }

// Distance from a point to a footprint widened by half a cell.
double rect_dist(Vec2 p, const Recti& r) {
    // Cells are centred on whole coordinates, so a footprint with x = 4 and w = 3 spans 3.5 to
    // 6.5. A point at x = 8 is measured from 6.5, and a point inside the footprint has distance 0.
    const float x = std::clamp(p.x, float(r.x) - 0.5f, float(r.x + r.w) - 0.5f);
    const float y = std::clamp(p.y, float(r.y) - 0.5f, float(r.y + r.h) - 0.5f);
    return PathGrids::distance(p, {x, y});
}

bool is_camp(const MapBuilding& b) { return b.kind == "lumber_camp" || b.kind == "mining_camp" || b.kind == "mill"; }

bool live(const ResNode* r) { return r && r->alive; }

// The jobs whose loads are of a kind; the largest of their caps bounds a
// load read from outside.
int largest_cap(const GameMap& map, std::string_view kind) {
    int cap = 0;
    for (const auto& [job, uid] : Economy::GATHERER) {
        (void)uid;
        // Four jobs bring in food under separate caps, so a food load is bounded by the largest of
        // them; another kind matches the job of its own name. A kind without a job gives 0.
        const bool food_job = job == "food" || job == "farm" || job == "hunt" || job == "fish";
        if (job == kind || (kind == "food" && food_job)) cap = std::max(cap, map.carry_cap(job));
    }
    return cap;
}

}  // namespace

std::unique_ptr<Villager> Villager::make(GameMap& map, bool is_male) {
    auto v = std::make_unique<Villager>("villager");
    v->setup(map, is_male);
    return v;
}

void Villager::setup(GameMap& m, bool is_male) {
    _init_villager(m, is_male, 0);
    uid = GameMap::VILLAGER_UID;
    refresh_stats();
    stand();
}

const UnitRecord* Villager::_record() const { return map ? map->tech.find_stats(GameMap::VILLAGER_UID) : nullptr; }

void Villager::refresh_stats() {
    const UnitRecord* r = _record();
    // Rules without the villager's unit leave the fixed row's numbers.
    if (!r || !(r->hp > 0.0) || !std::isfinite(r->hp)) return;
    // The damage taken is kept, not the share of health: 20 of 25 becomes 35 when the maximum
    // rises to 40. The lower bound keeps a shrinking maximum from killing: 5 of 40 has lost 35,
    // and with a new maximum of 25 it ends at 1, not -10.
    const double lost = max_hp - hp;
    max_hp = r->hp;
    hp = std::clamp(max_hp - lost, std::min(1.0, max_hp), max_hp);
    _show_bar();
}

ClassTable Villager::atk_dict() const {
    const UnitRecord* r = _record();
    return r ? r->atk : Mob::atk_dict();
}

ClassTable Villager::armor() const {
    const UnitRecord* r = _record();
    return r ? r->arm : Mob::armor();
}

double Villager::reload() const {
    const UnitRecord* r = _record();
    // The record's reload is divided by the game speed to get game seconds; def.cd is used as it
    // stands.
    return r ? r->reload / Rules::GAME_SPEED : def.cd;
}

double Villager::speed_mult() const { return map ? map->walk_factor() : 1.0; }

std::string Villager::anim(std::string_view action) const {
    if (action == "attack") {
        const ResourceArt* a = art();
        const std::string hunt = pre + "hunt";
        // Art without a hunting animation shows the building one for an attack.
        return a && a->anim(hunt) ? hunt : pre + "build";
    }
    return pre + std::string(action);
}

// The kind the present gather works: the resource's, else the order's.
std::string Villager::_work_kind() const {
    const ResNode* r = res.get();
    return live(r) ? r->kind : gather_kind;
}

// The footprint the villager must stand near for the present job. Empty when the target is gone,
// in which case _arrive goes on to the work state and the job's own step deals with the loss.
std::optional<Recti> Villager::_work_rect() const {
    if (job == "gather") {
        const ResNode* r = res.get();
        if (live(r)) return cell_rect(r->cell);
    } else if (job == "farm") {
        if (const Building* f = farm.get(); valid(f)) return f->rect();
    } else if (job == "build" || job == "repair") {
        if (const Building* s = site.get(); valid(s)) return s->rect();
    }
    return std::nullopt;
}

// The small slack keeps a villager standing exactly at WORK_REACH from failing through rounding.
bool Villager::_in_reach(const Recti& rect) const { return rect_dist(tp, rect) <= WORK_REACH + 1e-6; }

std::string Villager::status_text() const {
    const Lang& lang = Lang::instance();
    switch (state) {
        case S::Goto: return lang.t("walking to work");
        case S::Work:
            if (job == "gather") return lang.t("gathering");
            if (job == "farm") return lang.t("farming");
            if (job == "build") return lang.t("building");
            if (job == "repair") return lang.t("repairing");
            return lang.t("working");
        case S::Return: return Format::of(lang.t("carrying %d %s"), carry_n, lang.t(carry_kind));
        case S::Idle: break;
    }
    // Hunting keeps the state at Idle, so a hunter is described here too, by whether it has a
    // path.
    return lang.t(path.empty() ? "idle" : "walking");
}

// Orders ---------------------------------------------------------------------

void Villager::_drop_job() {
    // Another villager may have taken the farm over since, and its claim must not be cleared. The
    // load, gather_kind, _back_to and state are left alone: later steps still need the first
    // three, and callers set the state themselves.
    if (Building* f = farm.get(); f && f->farmer.get() == this) f->farmer.reset();
    job.clear();
    _resume_job.clear();
    _resume_target.reset();
    build_queue.clear();
    res.reset();
    farm.reset();
    site.reset();
    drop.reset();
    prey.reset();
    path.clear();
}

// Ends the job but not the building queue: the queue is moved out before _drop_job clears it, then
// offered to _take_queue, so one unreachable site does not cost the villager the rest.
void Villager::_give_up() {
    std::vector<Ref<Building>> held = std::move(build_queue);
    _drop_job();
    state = S::Idle;
    stand();
    _take_queue(std::move(held));
}

// Plans the walk to the current job's target and enters Goto if there is a way. On false the state
// is unchanged and the job is still set, so the caller has to clean up.
bool Villager::_start_goto() {
    if (job == "gather") {
        ResNode* r = res.get();
        if (!live(r)) {
            // This also covers the return from a delivery after the resource ran out, when res is
            // empty and gather_kind alone says what to look for.
            r = _find_replacement();
            res = Ref<ResNode>(r);
        }
        if (!r) return false;
        if (!go_adjacent(cell_rect(r->cell))) {
            // One more try, at another resource of the kind.
            r = _find_replacement(r);
            res = Ref<ResNode>(r);
            if (!r || !go_adjacent(cell_rect(r->cell))) return false;
        }
    } else if (job == "farm") {
        Building* f = farm.get();
        if (!valid(f)) return false;
        const Recti rc = f->rect();
        const Vec2i at = cell();
        // Farmers walk onto the field, to the footprint cell nearest their own: from (10, 5) to a
        // farm covering 4 to 6 both ways, that is (6, 5).
        const Vec2i on{std::clamp(at.x, rc.x, rc.x + rc.w - 1), std::clamp(at.y, rc.y, rc.y + rc.h - 1)};
        if (!go_to(on)) return false;
    } else if (job == "build") {
        Building* s = site.get();
        if (!valid(s) || s->done || !go_adjacent(s->rect())) return false;
    } else if (job == "repair") {
        Building* s = site.get();
        // A building at full health is refused, so ordering its repair ends in _give_up.
        if (!valid(s) || s->hp >= s->max_hp || !go_adjacent(s->rect())) return false;
    } else {
        return false;
    }
    state = S::Goto;
    return true;
}

ResNode* Villager::_find_replacement(const ResNode* exclude) const {
    if (!map || gather_kind.empty()) return nullptr;
    // Fish have a search of their own, for those that can be worked from the shore.
    if (gather_kind == "fish") return map->find_shore_fish(cell(), double(REPLACE_RADIUS), exclude);
    return map->find_resource(gather_kind, cell(), REPLACE_RADIUS, exclude);
}

// The state stays Idle during a plain walk, and a carried load is kept.
void Villager::order_move(Vec2i c) {
    _drop_job();
    _replans = 0;
    state = S::Idle;
    go_to(c);
}

void Villager::order_gather(ResNode& resource) {
    _drop_job();
    _replans = 0;
    const std::string yield = yield_of(resource);
    // One load holds one kind. A player's order to something else throws the old load away: with 7
    // wood in hand, an order to mine gold loses the 7. Compare _gather, which takes such a load
    // home.
    if (carry_n > 0 && carry_kind != yield) {
        carry_n = 0;
        carry_kind.clear();
    }
    job = "gather";
    res = Ref<ResNode>(resource);
    gather_kind = resource.kind;
    if (!_start_goto()) _give_up();
}

void Villager::order_hunt(Mob& animal) {
    const ResNode* r = res.get();
    // The resource being worked is noted before _drop_job clears it, so that _hunt can send the
    // villager back there afterwards.
    if (job == "gather" && live(r)) _back_to = res;
    _drop_job();
    _replans = 0;
    job = "hunt";
    prey = Ref<Mob>(animal);
    // Kept apart from the Ref, because the place is still needed for finding the carcass once the
    // animal is gone.
    _prey_pos = animal.tp;
    state = S::Idle;
}

void Villager::order_farm(Building& f) {
    _drop_job();
    _replans = 0;
    job = "farm";
    farm = Ref<Building>(f);
    // The farm is claimed before the walk, so it counts as taken while the farmer is on the way.
    // If no path is found, _give_up releases it again through _drop_job.
    f.farmer = Ref<Mob>(*this);
    if (!_start_goto()) _give_up();
}

// Sets up a building job and reports whether the walk could start, without giving up by itself.
// The queue comes by value because _drop_job clears build_queue.
bool Villager::_start_build(Building& building, std::vector<Ref<Building>> queue) {
    _drop_job();
    _replans = 0;
    job = "build";
    site = Ref<Building>(building);
    build_queue = std::move(queue);
    if (_start_goto()) return true;
    return false;
}

void Villager::order_build(Building& building, std::vector<Ref<Building>> queue) {
    if (!_start_build(building, std::move(queue))) _give_up();
}

// Starts on the first queued site that is still unfinished and reachable and keeps the sites after
// it as the new queue. It calls _start_build, not order_build, whose failure would come back here
// through _give_up and nest one level deeper for each blocked site.
bool Villager::_take_queue(std::vector<Ref<Building>> queue) {
    // Iterative: a long wall's pieces are many sites.
    for (size_t i = 0; i < queue.size(); ++i) {
        Building* b = queue[i].get();
        if (!valid(b) || b->done) continue;
        // With four sites and i = 1, the sites at 2 and 3 remain queued.
        std::vector<Ref<Building>> rest(queue.begin() + std::ptrdiff_t(i) + 1, queue.end());
        if (_start_build(*b, std::move(rest))) return true;
        _drop_job();
        state = S::Idle;
    }
    return false;
}

void Villager::order_repair(Building& building, bool resume) {
    // A site is built, not repaired: repairing adds nothing to one.
    if (!building.done) {
        order_build(building);
        return;
    }
    std::string rj;
    Ref<MapObject> rt;
    if (resume) {
        // A repair ordered during another repair inherits the job remembered by the first, so
        // after both the villager returns to the original work. This must be read before _drop_job
        // clears it.
        if (job == "repair") {
            rj = _resume_job;
            rt = _resume_target;
        } else {
            rj = job;
            if (job == "gather") rt = Ref<MapObject>(res.get());
            if (job == "farm") rt = Ref<MapObject>(farm.get());
            if (job == "build") rt = Ref<MapObject>(site.get());
        }
    }
    _drop_job();
    _replans = 0;
    _resume_job = std::move(rj);
    _resume_target = std::move(rt);
    job = "repair";
    site = Ref<Building>(building);
    if (!_start_goto()) _give_up();
}

// Unlike _give_up, this discards the building queue as well.
void Villager::clear_job() {
    _drop_job();
    state = S::Idle;
    stand();
}

// The step ---------------------------------------------------------------------

bool Villager::tick(double dt) {
    _msg_cd -= dt;
    if (job == "hunt") {
        _hunt(dt);
        advance(dt);
        return true;
    }
    // Looking for a site to help with walks the whole building list, so an idle villager does it
    // once per IDLE_EVERY and not on each step.
    if (!_job_step(dt) && job.empty()) {
        _idle_t -= dt;
        if (_idle_t <= 0.0) {
            _idle_t = IDLE_EVERY;
            _help_nearby();
        }
    }
    advance(dt);
    return true;
}

void Villager::_arrive() {
    const std::optional<Recti> rect = _work_rect();
    if (rect && !_in_reach(*rect)) {
        // The walk ended short: plan it again, or give up.
        if (_replans >= REPLANS) {
            _give_up();
            return;
        }
        ++_replans;
        if (!_start_goto()) _give_up();
        return;
    }
    _replans = 0;
    state = S::Work;
    _acc = 0.0;
    if (job == "gather") {
        if (const ResNode* r = res.get(); live(r)) face_towards(float(r->cell.x) - tp.x, float(r->cell.y) - tp.y);
    } else if (job == "farm") {
        if (const Building* f = farm.get(); valid(f)) {
            // The farmer stands on the field itself, so it faces a point offset from the farm's
            // position.
            face_towards(f->tp.x + float(FARM_FACE) - tp.x, f->tp.y + float(FARM_FACE) - tp.y);
        }
    } else if (const Building* s = site.get(); valid(s)) {
        const Vec2 np = s->nearest_point(tp);
        face_towards(np.x - tp.x, np.y - tp.y);
    }
    play(anim(work_action(job, _work_kind())), true);
}

void Villager::_work(double dt) {
    if (job.empty()) {
        state = S::Idle;
        stand();
        return;
    }
    _work_sound(dt, _work_kind());
    if (job == "gather") {
        _gather(dt);
    } else if (job == "farm") {
        _farm_step(dt);
    } else if (job == "build") {
        _build(dt);
    } else if (job == "repair") {
        _repair(dt);
    } else {
        _give_up();
    }
}

// One step of gathering. It settles a vanished resource, a load of another kind and a zero cap
// before any amount is added.
void Villager::_gather(double dt) {
    ResNode* r = res.get();
    if (!live(r)) {
        res.reset();
        // A part load is delivered before a new resource is sought; _deposit then calls
        // _start_goto, which finds the replacement.
        if (carry_n > 0) {
            _begin_return();
        } else if (!_start_goto()) {
            _give_up();
        }
        return;
    }
    const std::string yield = yield_of(*r);
    const std::string work = work_of(*r);
    // A load of another kind goes home first, so it is never relabelled.
    if (carry_n > 0 && carry_kind != yield) {
        _begin_return();
        return;
    }
    const int cap = map->carry_cap(work);
    if (cap <= 0) {
        // Rules that give no load to carry: nothing can be gathered.
        _give_up();
        return;
    }
    _gather_load(map->gather_rate(work), cap, dt);
}

// One step of farm work. An exhausted farm is either sown again or reported, and in the second
// case the villager leaves it with whatever load is in hand.
void Villager::_farm_step(double dt) {
    Building* f = farm.get();
    if (!valid(f) || !f->done || f->food <= 0.0) {
        if (valid(f) && f->done) {
            if (map->take_reseed(*f)) {
                // order_build gives up on a building that is done, so this relies on take_reseed
                // having reopened the farm.
                order_build(*f);
                map->post("A farm is sown again from the reseed queue");
                return;
            }
            // Set before the report and before _give_up, which removes this villager as the farm's
            // farmer.
            f->last_farmer = Ref<Mob>(*this);
            f->post_exhausted();
        }
        _give_up();
        return;
    }
    // A load of another kind is delivered first rather than taken for food.
    if (carry_n > 0 && carry_kind != "food") {
        _begin_return();
        return;
    }
    const int cap = map->carry_cap("farm");
    if (cap <= 0) {
        _give_up();
        return;
    }
    // A last crumb is left to rot.
    _farm_load(*f, map->gather_rate("farm"), cap, dt, false);
}

void Villager::_build(double dt) {
    Building* s = site.get();
    if (!valid(s)) {
        _give_up();
        return;
    }
    // Completion is noticed on the step after the last work was added, so several builders on one
    // site each come through _site_finished in their own time.
    if (s->done) {
        _site_finished(*s);
        return;
    }
    s->add_work(map->build_rate() * dt);
}

// Chooses what a builder does next. The queue is saved first, as _drop_job and the orders below
// would clear it.
void Villager::_site_finished(Building& b) {
    std::vector<Ref<Building>> held = std::move(build_queue);
    _drop_job();
    state = S::Idle;
    // First the building's own follow-on work.
    if (b.is_farm()) {
        // The first builder to get here becomes the farmer; the others find the place taken and go
        // on to the queue or a nearby site.
        if (!valid(b.farmer)) order_farm(b);
    } else {
        std::vector<std::string_view> kinds;
        if (b.kind == "lumber_camp") kinds = {"wood"};
        if (b.kind == "mining_camp") kinds = {"gold", "stone"};
        if (b.kind == "mill") kinds = {"food"};
        // The kinds are tried in order, so at a mining camp gold within the radius wins over stone
        // that lies closer.
        for (std::string_view k : kinds) {
            if (ResNode* r = map->find_resource(k, b.origin, FOLLOW_ON_RADIUS)) {
                order_gather(*r);
                break;
            }
        }
    }
    if (job.empty()) stand();
    // Then the queue, which wins over the follow-on work.
    bool queued = false;
    for (const Ref<Building>& q : held) {
        // Checked beforehand, so that a queue of finished or lost sites does not cost the villager
        // the follow-on work just started.
        if (const Building* s = q.get(); valid(s) && !s->done) queued = true;
    }
    if (queued) {
        // This also gives back a farm claimed a moment ago, leaving it free for another villager.
        _drop_job();
        state = S::Idle;
        if (!_take_queue(std::move(held))) stand();
    }
    // Last, another site nearby.
    if (job.empty() && is_idle()) {
        if (Building* other = _nearest_site(FOLLOW_RADIUS, &b, false)) order_build(*other);
    }
}

// The closest unfinished site within the radius, measured to the building's position and not its
// edge. With camps_only it considers camps and mills; otherwise it takes any kind but farms.
Building* Villager::_nearest_site(double radius, const Building* other, bool camps_only) const {
    Building* best = nullptr;
    double best_d = radius;
    for (const Ref<MapBuilding>& ref : map->buildings) {
        auto* b = dynamic_cast<Building*>(ref.get());
        if (!valid(b) || b == other || b->done || b->preview) continue;
        if (camps_only ? !is_camp(*b) : b->is_farm()) continue;
        const double d = PathGrids::distance(b->tp, tp);
        // best_d starts at the radius, so a site exactly that far away is left out, and of two
        // equally near the earlier in the list is kept.
        if (d < best_d) {
            best = b;
            best_d = d;
        }
    }
    return best;
}

void Villager::_help_nearby() {
    if (!map) return;
    if (Building* camp = _nearest_site(HELP_RADIUS, nullptr, true)) order_build(*camp);
}

void Villager::_repair(double dt) {
    Building* s = site.get();
    if (!valid(s)) {
        _give_up();
        return;
    }
    if (s->hp >= s->max_hp) {
        _repair_done();
        return;
    }
    // Attackers are drawn off at intervals, as _draw_attackers goes through every mob on the map.
    s->repair(dt);
    _aggro -= dt;
    if (_aggro <= 0.0) {
        _aggro = AGGRO_EVERY;
        _draw_attackers(*s);
    }
}

void Villager::_draw_attackers(const Building& building) {
    const Ref<MapObject> me(*this);
    // The loop runs over a copy, so it does not depend on the map's list staying unchanged while
    // targets are reassigned.
    for (const Ref<Mob>& ref : std::vector<Ref<Mob>>(map->mobs)) {
        Mob* m = ref.get();
        if (!m || !m->alive || m == this || m->target.get() != &building) continue;
        // Wild animals qualify without a hostility check; other teams must be hostile to seat 0.
        if (m->team != GameMap::WILD && !map->hostile(0, m->team)) continue;
        if (PathGrids::distance(m->tp, tp) >= AGGRO_RADIUS) continue;
        m->target = me;
        // The old path led to the building, so it is dropped along with that target.
        m->path.clear();
    }
}

// Returns to the job that order_repair remembered, provided it can still be done: a farm needs
// food left and a site must be unfinished. Otherwise the villager stands. The memory is copied out
// first because _drop_job clears it.
void Villager::_repair_done() {
    const std::string rj = _resume_job;
    MapObject* rt = _resume_target.get();
    _drop_job();
    state = S::Idle;
    if (rj == "gather") {
        auto* r = dynamic_cast<ResNode*>(rt);
        // If the old resource is gone, another of the same kind is sought from where the repair
        // ended; gather_kind survives _drop_job for this.
        if (!live(r) && !gather_kind.empty()) r = map->find_resource(gather_kind, cell(), REPLACE_RADIUS);
        if (r) order_gather(*r);
    } else if (rj == "farm") {
        auto* f = dynamic_cast<Building*>(rt);
        if (valid(f) && f->food > 0.0) order_farm(*f);
    } else if (rj == "build") {
        auto* s = dynamic_cast<Building*>(rt);
        if (valid(s) && !s->done) order_build(*s);
    }
    if (job.empty()) stand();
}

// Loads ---------------------------------------------------------------------------

void Villager::_begin_return() {
    // The drop-off is looked up anew for each trip, so buildings finished or lost in the meantime
    // are taken into account.
    MapBuilding* d = map->find_dropoff(carry_kind, tp);
    if (!d) {
        // The cooldown is counted down in tick and keeps a villager who fails repeatedly from
        // filling the message list.
        if (_msg_cd <= 0.0) {
            _msg_cd = MSG_EVERY;
            const bool ore = carry_kind == "gold" || carry_kind == "stone";
            map->post(ore ? "No drop-off for %s: build a Town Center or Mining Camp"
                          : "No drop-off for %s: build a Town Center",
                      {Lang::instance().t(carry_kind)});
        }
        _give_up();
        return;
    }
    drop = Ref<MapBuilding>(d);
    if (!go_adjacent(d->rect())) {
        _give_up();
        return;
    }
    // job stays set during the trip home; _deposit uses it to decide between going back to work
    // and standing idle.
    state = S::Return;
}

// Ends a trip home. If the drop-off was lost on the way, nothing is credited and the load stays in
// hand while the villager returns to its job.
void Villager::_deposit() {
    MapBuilding* d = drop.get();
    if (valid(d) && !_in_reach(d->rect())) {
        // The walk home ended short: plan it again, or keep the load.
        if (_replans >= REPLANS) {
            _give_up();
            return;
        }
        ++_replans;
        // Replanning looks for a drop-off again, so the next attempt may lead to a different
        // building.
        _begin_return();
        return;
    }
    _replans = 0;
    if (valid(d) && carry_n > 0 && !carry_kind.empty()) {
        map->add_resource(carry_kind, carry_n);
        carry_n = 0;
    }
    drop.reset();
    if (job.empty()) {
        state = S::Idle;
        stand();
        return;
    }
    if (!_start_goto()) _give_up();
}

// Hunting and being hurt -----------------------------------------------------------

void Villager::_hunt(double dt) {
    Mob* p = prey.get();
    if (valid(p)) {
        _prey_pos = p->tp;
        target = Ref<MapObject>(*p);
        // combat does the chasing and striking; when it returns false the hunt is dropped, without
        // a look for a carcass.
        if (!combat(dt, anim("walk"))) {
            _drop_job();
            state = S::Idle;
            target.reset();
            stand();
        }
        return;
    }
    _drop_job();
    state = S::Idle;
    target.reset();
    // Moved into a local and cleared, so a later hunt cannot send the villager back to this
    // resource.
    Ref<ResNode> back = std::move(_back_to);
    _back_to.reset();
    // The kill comes first: a carcass near the prey's last known place is gathered, then the
    // resource worked before the hunt, and failing both the villager stands.
    if (Carcass* c = map->carcass_near(_prey_pos, CARCASS_REACH)) {
        order_gather(*c);
    } else if (ResNode* r = back.get(); live(r)) {
        order_gather(*r);
    } else {
        stand();
    }
}

void Villager::on_hurt(MapObject* attacker) {
    if (!map) return;
    map->rally_defenders(attacker, tp);
    const double now = Clock::current().now_seconds();
    if (now - _hurt_say >= HURT_SAY_EVERY) {
        // The time is stamped even if no line is spoken, so each interval offers one chance and
        // not one per blow.
        _hurt_say = now;
        if (speak) speak(*this, "hurt", HURT_SAY_CHANCE);
    }
    auto* animal = dynamic_cast<Mob*>(attacker);
    // A villager turns on a wild attacker but does not switch prey in the middle of a hunt.
    // Against a player's units it goes on with its job.
    if (valid(animal) && animal->team == GameMap::WILD && job != "hunt") order_hunt(*animal);
}

void Villager::die() {
    if (!alive) return;
    // Dropping the job first frees the farm, so a dead villager does not keep it occupied.
    _drop_job();
    Mob::die();
}

// Saved games -------------------------------------------------------------------

void Villager::save_row(JsonValue& row) const {
    VillagerCore::save_row(row);
    row["job"] = job;
    const auto cell_of = [](Vec2i c) { return JsonValue::array({c.x, c.y}); };
    if (job == "gather") {
        // The target is saved as a cell: the resource's own, or a building's origin. A hunt writes
        // no cell, so restore_row ends early for it and the hunt is not taken up again.
        if (const ResNode* r = res.get(); live(r)) row["jt"] = cell_of(r->cell);
    } else if (job == "farm") {
        if (const Building* f = farm.get(); valid(f)) row["jt"] = cell_of(f->origin);
    } else if (job == "build" || job == "repair") {
        if (const Building* s = site.get(); valid(s)) row["jt"] = cell_of(s->origin);
    }
}

int Villager::_most_carried(const std::string& kind) const { return largest_cap(*map, kind); }

void Villager::restore_row(const JsonValue& row) {
    if (!map || !row.is_object()) return;
    // The base row is read before the order is given, as order_gather compares the load in hand
    // with the resource's yield.
    VillagerCore::restore_row(row);
    const JsonValue* jt = Json::get_array(row, "jt");
    if (!jt || jt->size() != 2) return;
    // Targets are looked up on the map by cell, so resources and buildings must be in place before
    // villagers are restored.
    const Vec2i at{int(Json::as_int((*jt)[0], -1)), int(Json::as_int((*jt)[1], -1))};
    if (!map->in_bounds(at)) return;
    const std::string j = Json::get_string(row, "job", "");
    const auto building_at = [&]() -> Building* {
        for (const Ref<MapBuilding>& ref : map->buildings) {
            auto* b = dynamic_cast<Building*>(ref.get());
            // The match is on the origin cell exactly; another cell of the same footprint finds
            // nothing.
            if (valid(b) && b->origin == at) return b;
        }
        return nullptr;
    };
    if (j == "gather") {
        if (ResNode* r = map->resources->at(at); live(r)) order_gather(*r);
    } else if (j == "farm") {
        if (Building* f = building_at(); f && f->is_farm()) order_farm(*f);
    } else if (j == "build") {
        if (Building* s = building_at(); s && !s->done) order_build(*s);
    } else if (j == "repair") {
        if (Building* s = building_at()) order_repair(*s);
    }
}

}  // namespace quill
