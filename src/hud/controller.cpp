/*
 * Turns taps, loops and button presses into orders for the player's units, which are those of team
 * 0, and keeps the selection and the building placement. on_tap is the main path: a running
 * placement takes the tap first, then a ground attack, then whatever pick finds, and bare ground
 * means a move. Selected things are held as Refs that can go dead, so they are checked or pruned
 * before use. Villagers sent to work by a tap or a placement leave the selection, and changes to
 * the selection raise _pending_move, which withdraws a move still waiting. Placement runs from
 * start_place through move_ghost to confirm_place or cancel_place, with walls drawn point by point
 * in _wall.
 */
#include "hud/controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/defs.h"
#include "core/fog.h"
#include "core/iso.h"
#include "core/rules.h"
#include "core/sfx.h"
#include "engine/refusal.h"
#include "hud/lasso_region.h"
#include "hud/move_marker.h"
#include "hud/rts_camera.h"
#include "hud/target_marker.h"
#include "lang/lang.h"
#include "units/building.h"
#include "units/fish_node.h"
#include "units/game_map.h"
#include "units/map_buildings.h"
#include "units/mob.h"
#include "units/relic.h"
#include "units/res_node.h"
#include "units/unit_orders.h"
#include "units/villager.h"

namespace quill {

namespace {

// A vector of Villager pointers does not convert to one of Mob pointers, so this copies them, in
// the same order.
template <class T>
std::vector<Mob*> as_mobs(const std::vector<T*>& units) {
    return {units.begin(), units.end()};
}

double tile_dist(Vec2 a, Vec2 b) { return a.distance_to(b); }

std::string tr(std::string_view english) { return Lang::instance().t(english); }

}  // namespace

Controller::Controller() : Node("Controller") {}

// The outlines are children of the map's entities, not of this node, so they would stay on the map
// after it.
Controller::~Controller() { _clear_ghosts(); }

// Roles.

bool Controller::is_villager(const Mob& unit) { return dynamic_cast<const Villager*>(&unit) != nullptr; }

// Either mark is enough: the unit's uid, or a kind that is the same number written as text.
bool Controller::is_fishing_ship(const Mob& unit) {
    return unit.uid == GameMap::FISHING_SHIP_UID || unit.kind == std::to_string(GameMap::FISHING_SHIP_UID);
}

// Defined by what is left over, so monks count as soldiers too; _relic_tap and the monastery case
// rely on that. The team is not looked at here.
bool Controller::is_soldier(const Mob& unit) { return !unit.wild && !is_villager(unit) && !is_fishing_ship(unit); }

// Gives null for a unit that takes no such orders. Callers either skip it or set its target and
// path by hand.
UnitOrders* Controller::orders_of(Mob& unit) { return dynamic_cast<UnitOrders*>(&unit); }

const UnitOrders* Controller::orders_of(const Mob& unit) { return dynamic_cast<const UnitOrders*>(&unit); }

// Dead entries are skipped but stay in sel_units until prune. The plain pointers are meant for use
// at once, not for keeping.
std::vector<Villager*> Controller::selected_villagers() const {
    std::vector<Villager*> out;
    for (const Ref<Mob>& m : sel_units) {
        if (MapObject::valid(m)) {
            if (auto* v = dynamic_cast<Villager*>(m.get())) out.push_back(v);
        }
    }
    return out;
}

std::vector<Mob*> Controller::selected_soldiers() const {
    std::vector<Mob*> out;
    for (const Ref<Mob>& m : sel_units) {
        if (MapObject::valid(m) && is_soldier(*m)) out.push_back(m.get());
    }
    return out;
}

std::vector<Mob*> Controller::selected_ships() const {
    std::vector<Mob*> out;
    for (const Ref<Mob>& m : sel_units) {
        if (MapObject::valid(m) && is_fishing_ship(*m)) out.push_back(m.get());
    }
    return out;
}

// Messages and markers.

void Controller::toast(std::string_view text, Args args, std::string_view kind) {
    if (map) map->post(text, std::move(args), kind);
}

void Controller::_refusal(const Refusal& refusal) {
    Args args;
    for (const std::string& a : refusal.args()) args.emplace_back(a);
    toast(refusal.reason(), std::move(args), "warn");
}

void Controller::_say(const std::vector<Mob*>& units, std::string_view category) const {
    // The voice hook is optional; without it units are silent.
    if (!Villager::speak) return;
    int n = 0;
    for (Mob* m : units) {
        if (n >= MAX_SAYERS) break;
        // Dead units are passed over before the count, so they do not use up one of the MAX_SAYERS
        // places.
        if (!MapObject::valid(m)) continue;
        Villager::speak(*m, category, 1.0);
        ++n;
    }
}

// The marker becomes a child of the target, so it follows a target that moves.
void Controller::_mark_target(MapObject& target, float scale_by) {
    target.add_child(std::make_unique<TargetMarker>(scale_by));
}

void Controller::_set_selected(MapObject& thing, bool on) {
    if (auto* m = dynamic_cast<Mob*>(&thing)) m->set_selected(on);
    if (auto* b = dynamic_cast<Building*>(&thing)) b->set_selected(on);
    if (auto* r = dynamic_cast<ResNode*>(&thing)) r->set_selected(on);
}

// Selection.

void Controller::clear_selection() {
    // Every new selection goes through here, so choosing something else also ends ground mode.
    ground_mode = false;
    for (const Ref<Mob>& m : sel_units) {
        if (m) m->set_selected(false);
    }
    if (sel_b) sel_b->set_selected(false);
    if (sel_res) sel_res->set_selected(false);
    sel_units.clear();
    sel_b = {};
    sel_res = {};
    // A move still waiting for the old selection is not given to the new one.
    ++_pending_move;
    selection_changed.emit();
}

// Listeners hear selection_changed twice: once from clear_selection with nothing selected, then
// with the new units. The same holds for a building or a resource.
void Controller::select_units(const std::vector<Mob*>& units) {
    clear_selection();
    for (Mob* m : units) {
        if (!MapObject::valid(m)) continue;
        sel_units.emplace_back(m);
        m->set_selected(true);
    }
    selection_changed.emit();
}

void Controller::select_building(Building& building) {
    clear_selection();
    sel_b = Ref<Building>(&building);
    building.set_selected(true);
    selection_changed.emit();
}

void Controller::select_resource(ResNode& spot) {
    clear_selection();
    sel_res = Ref<ResNode>(&spot);
    spot.set_selected(true);
    selection_changed.emit();
}

// Takes units out of the selection, mostly after they were given work, so that the next tap does
// not call them off it. Units that are not selected are ignored, and the signal comes only if one
// was dropped.
void Controller::release(const std::vector<Mob*>& units) {
    bool dropped = false;
    for (Mob* m : units) {
        auto it = std::find_if(sel_units.begin(), sel_units.end(), [m](const Ref<Mob>& r) { return r.get() == m; });
        if (it == sel_units.end()) continue;
        if (*it) (*it)->set_selected(false);
        sel_units.erase(it);
        dropped = true;
    }
    if (dropped) {
        // A waiting move was meant for the old group, so it is withdrawn for the units that remain
        // as well.
        ++_pending_move;
        selection_changed.emit();
    }
}

// Drops what has died or gone since the selection was made. It has to run before code that reads
// sel_units without checking each entry, as _move_to does.
void Controller::prune() {
    const size_t before = sel_units.size();
    std::erase_if(sel_units, [](const Ref<Mob>& m) { return !MapObject::valid(m); });
    bool dropped = sel_units.size() != before;
    // An empty Ref compares equal to a fresh one; a freed one does not.
    if (!(sel_b == Ref<Building>()) && !MapObject::valid(sel_b)) {
        sel_b.reset();
        dropped = true;
    }
    if (!(sel_res == Ref<ResNode>()) && !MapObject::valid(sel_res)) {
        sel_res.reset();
        dropped = true;
    }
    if (dropped) {
        ++_pending_move;
        selection_changed.emit();
    }
}

MapPicker::Pick Controller::pick(Vec2 world) const {
    if (!map) return {};
    return MapPicker::pick(*map, world);
}

// Taps.

void Controller::on_tap(Vec2 w) {
    if (!map) return;
    if (!placing.empty()) {
        // While something is being placed a tap never gives orders or changes the selection.
        move_ghost(w);
        return;
    }
    if (ground_mode) {
        _attack_ground_at(w);
        return;
    }
    const MapPicker::Pick p = pick(w);
    if (p.relic) {
        _relic_tap(*p.relic);
    } else if (p.unit && p.unit->team == 0) {
        // A tap on an own unit always selects it, whatever was selected before.
        select_units({p.unit});
    } else if (p.unit) {
        // Allies are neither attacked nor selected.
        if (map->against_player(p.unit->team)) _attack(*p.unit);
    } else if (p.building) {
        _building_tap(*p.building);
    } else if (p.res) {
        _gather(*p.res);
    } else if (sel_units.empty()) {
        // With no units there is nobody to wait for: _move_to just clears a selected building or
        // resource at once.
        _move_to(Iso::to_cell(w));
    } else {
        _delay_move(Iso::to_cell(w));
    }
}

// Only one move can wait; a second tap replaces it and starts the wait again. The token ties it to
// the selection: if the counter goes from 7 to 8 here, the token is 8, and a later change of
// selection makes the counter 9, so process finds them different and drops the move.
void Controller::_delay_move(Vec2i cell) {
    _move_token = ++_pending_move;
    _move_wait = MOVE_DELAY;
    _move_cell = cell;
}

void Controller::process(double real_dt) {
    // A negative token means that no move is waiting.
    if (_move_token < 0) return;
    if (_move_token != _pending_move) {
        _move_token = -1;
        return;
    }
    _move_wait -= real_dt;
    // The small tolerance keeps rounding in the repeated subtraction from holding the move back
    // one more frame.
    if (_move_wait > 1e-9) return;
    _move_token = -1;
    _move_to(_move_cell);
}

// Sends the whole selection to a cell at once, without the delay of a tap on bare ground. When
// nobody is left after pruning, it deselects instead.
void Controller::_move_to(Vec2i cell) {
    prune();
    if (sel_units.empty()) {
        clear_selection();
        return;
    }
    std::vector<Mob*> units;
    for (const Ref<Mob>& m : sel_units) units.push_back(m.get());
    std::vector<Mob*> soldiers, others;
    for (Mob* m : units) (is_soldier(*m) ? soldiers : others).push_back(m);
    // Only one group answers: in a mixed selection the soldiers speak and the others keep quiet.
    if (!soldiers.empty()) {
        _say(soldiers, "soldier_move");
    } else {
        _say(others, "move");
    }
    auto marker = std::make_unique<MoveMarker>();
    marker->set_position(Iso::to_world(cell));
    if (map->entities) map->entities->add_child(std::move(marker));

    const std::vector<Vec2i> cells = map->spread_cells(cell, int(units.size()));
    for (size_t i = 0; i < units.size(); ++i) {
        // Each unit gets a cell of its own as far as they go. With 5 units and 3 cells, the last
        // three units share the third; with none, all go to the tapped cell.
        const Vec2i to = cells.empty() ? cell : cells[std::min(i, cells.size() - 1)];
        Mob& m = *units[i];
        if (auto* v = dynamic_cast<Villager*>(&m)) {
            v->order_move(to);
        } else if (UnitOrders* o = orders_of(m)) {
            o->order_move(to);
        } else {
            // Without orders of its own to replace, the unit's old target has to be dropped by
            // hand, or it would keep it alongside the new path.
            m.target = {};
            m.go_to(to);
        }
    }
}

void Controller::_attack(Mob& target) {
    std::vector<Mob*> soldiers = selected_soldiers();
    for (Mob* s : soldiers) {
        if (UnitOrders* o = orders_of(*s)) {
            o->order_attack(target);
        } else {
            s->target = Ref<MapObject>(&target);
            // The old path is dropped, so that the unit does not first finish its earlier walk.
            s->path.clear();
        }
    }
    std::vector<Mob*> hunters;
    // Villagers join in only against wild animals; for other targets they are left as they are.
    if (target.team == GameMap::WILD) {
        for (Villager* v : selected_villagers()) {
            v->order_hunt(target);
            hunters.push_back(v);
        }
    }
    if (!hunters.empty()) {
        _say(hunters, "food");
        // Only the hunters leave the selection. Soldiers stay in it, ready for the next order.
        release(hunters);
    }
    if (soldiers.empty() && hunters.empty()) {
        toast("Select soldiers to attack");
        return;
    }
    _say(selected_soldiers(), "attack");
    _mark_target(target, 1.0f);
}

// The first case that fits wins. For an own building, selected villagers build, sow, farm or
// repair, in that order; then relic carriers deliver to a monastery; only when nothing applies is
// the building selected.
void Controller::_building_tap(MapBuilding& b) {
    if (b.team != 0) {
        // An ally's building is neither attacked nor selected.
        if (map->hostile(b.team, 0)) _attack_building(b);
        return;
    }
    auto* pb = dynamic_cast<Building*>(&b);
    if (!pb) return;
    const std::vector<Villager*> villagers = selected_villagers();
    if (!villagers.empty()) {
        if (!pb->done) {
            for (Villager* v : villagers) v->order_build(*pb);
            pb->flash();
            _say(as_mobs(villagers), "build");
            release(as_mobs(villagers));
            return;
        }
        if (pb->is_fallow()) {
            const Refusal r = map->reseed_farm(*pb);
            // On a refusal the villagers stay selected, as they have been given nothing to do.
            if (r.refused()) {
                _refusal(r);
                return;
            }
            // A farm takes one worker, so only the first villager goes and the rest stay selected.
            // Sowing is given as a build order.
            villagers[0]->order_build(*pb);
            pb->flash();
            _say({villagers[0]}, "farm");
            release({villagers[0]});
            return;
        }
        // Tested before the damage, so a damaged farm with food and no farmer gets a farmer, not a
        // repair.
        if (pb->is_farm() && pb->food > 0.0 && !MapObject::valid(pb->farmer)) {
            villagers[0]->order_farm(*pb);
            _say({villagers[0]}, "farm");
            release({villagers[0]});
            return;
        }
        // A loss of up to REPAIR_SLACK hit points counts as whole. repair_selected uses the same
        // limit.
        if (pb->hp < pb->max_hp - REPAIR_SLACK) {
            for (Villager* v : villagers) v->order_repair(*pb);
            pb->flash();
            _say(as_mobs(villagers), "repair");
            toast("Repairing %s", {pb->def() ? pb->def()->name : pb->kind});
            release(as_mobs(villagers));
            return;
        }
    }
    if (pb->kind == "monastery" && pb->done) {
        std::vector<Mob*> carriers;
        for (Mob* s : selected_soldiers()) {
            UnitOrders* o = orders_of(*s);
            // Every selected unit that holds a relic is sent, and units without one get no order.
            // The carriers stay selected, and the monastery is not selected.
            if (o && o->carries_relic()) {
                o->order_deliver(*pb);
                carriers.push_back(s);
            }
        }
        if (!carriers.empty()) {
            pb->flash();
            toast("The relic goes to the Monastery");
            return;
        }
    }
    select_building(*pb);
}

void Controller::_attack_building(MapBuilding& b) {
    const std::vector<Mob*> soldiers = selected_soldiers();
    for (Mob* s : soldiers) {
        if (UnitOrders* o = orders_of(*s)) {
            o->order_attack(b);
        } else {
            s->target = Ref<MapObject>(&b);
            s->path.clear();
        }
    }
    // Null when the target is not a Building; the message then names its kind, and nothing
    // flashes.
    auto* shown = dynamic_cast<Building*>(&b);
    if (soldiers.empty()) {
        toast("%s: %d of %d hit points. Select soldiers to attack it.",
              {shown ? shown->title() : b.kind, int64_t(b.hp), int64_t(b.max_hp)});
        return;
    }
    if (shown) shown->flash();
    // The marker grows with the building: a bsize of 3 gives a scale of 1 + 0.7 * 3 = 3.1.
    _mark_target(b, 1.0f + 0.7f * float(b.bsize));
    _say(soldiers, "attack");
}

void Controller::_gather(ResNode& r) {
    auto* fish = dynamic_cast<FishNode*>(&r);
    const std::vector<Villager*> villagers = selected_villagers();
    std::vector<Mob*> workers;
    // Fish must be within reach of the shore for villagers. Ships are sent below without this
    // test.
    if (!fish || map->fish_reachable(*fish)) {
        for (Villager* v : villagers) {
            v->order_gather(r);
            workers.push_back(v);
        }
    }
    bool sailed = false;
    if (fish) {
        for (Mob* s : selected_ships()) {
            s->order_fish(*fish);
            sailed = true;
        }
    }
    if (!workers.empty() || sailed) {
        r.flash();
        _say(workers, fish ? std::string_view("food") : std::string_view(r.kind));
        // workers holds villagers only, so ships stay selected while they fish.
        release(workers);
        return;
    }
    if (fish && !villagers.empty()) {
        toast("Villagers can only fish near the shore");
        return;
    }
    // Nobody here can work the spot. With no units left the spot itself is selected; otherwise the
    // units, such as soldiers, walk to its cell.
    prune();
    if (sel_units.empty()) {
        select_resource(r);
        return;
    }
    _move_to(r.cell);
}

// Sends the nearest selected unit that can heal and has its hands free. On equal distances the one
// earlier in the selection goes.
void Controller::_relic_tap(Relic& relic) {
    Mob* best = nullptr;
    double best_d = std::numeric_limits<double>::infinity();
    for (Mob* s : selected_soldiers()) {
        const UnitOrders* o = orders_of(*s);
        if (!o || !o->heals() || o->carries_relic()) continue;
        const double d = tile_dist(s->tp, relic.tp);
        if (d < best_d) {
            best = s;
            best_d = d;
        }
    }
    if (!best) {
        toast("A relic. Send a monk to carry it to your Monastery: it pays gold for as long as it stays there.");
        return;
    }
    // Needs no null check, because the loop only took units that have orders.
    orders_of(*best)->order_pickup(relic);
    _say({best}, "relic");
    toast("A monk goes for the relic");
}

// Ground attack.

std::vector<Mob*> Controller::ground_capable() const {
    std::vector<Mob*> out;
    for (Mob* s : selected_soldiers()) {
        const UnitOrders* o = orders_of(*s);
        if (o && o->can_attack_ground()) out.push_back(s);
    }
    return out;
}

// Does not test whether a selected unit can attack the ground; that is settled at the next tap.
void Controller::start_ground_mode() {
    ground_mode = true;
    toast("Tap the spot to attack");
    selection_changed.emit();
}

void Controller::_attack_ground_at(Vec2 w) {
    // One tap ends the mode, even when no selected unit can carry out the attack.
    ground_mode = false;
    const Vec2 spot = Iso::to_tile(w);
    const std::vector<Mob*> throwers = ground_capable();
    // ground_capable returns only units that have orders, so the pointer is not null.
    for (Mob* s : throwers) orders_of(*s)->order_attack_ground(spot);
    if (!throwers.empty()) {
        auto marker = std::make_unique<TargetMarker>(1.0f);
        marker->set_position(w);
        if (map->ground) map->ground->add_child(std::move(marker));
        toast("Attacking the ground: give another order to stop");
    }
    selection_changed.emit();
}

void Controller::stop_ground() {
    for (Mob* s : selected_soldiers()) {
        UnitOrders* o = orders_of(*s);
        if (o && o->attacking_ground()) o->stop_ground();
    }
    selection_changed.emit();
}

// Loops.

void Controller::select_in_lasso(const std::vector<Vec2>& points) {
    // Fewer than three points enclose no area, and a loop drawn during a placement is ignored.
    if (!map || !cam || points.size() < 3 || !placing.empty()) return;
    const LassoRegion region(points);
    std::vector<Mob*> inside;
    for (const Ref<Mob>& ref : map->mobs) {
        Mob* m = ref.get();
        if (!MapObject::valid(m) || m->team != 0 || !m->visible() || m->wild) continue;
        // Tests a point LASSO_BODY above the unit's position, so the loop has to catch its body
        // rather than its feet. The shift is made in world units, before the camera turns the
        // point into the screen coordinates of the loop.
        const Vec2 at = cam->world_to_screen(m->global_position() + Vec2{0.0f, -LASSO_BODY});
        if (region.contains(at)) inside.push_back(m);
    }
    if (inside.empty()) {
        toast("No units there");
        // A loop that catches nothing leaves the old selection as it was.
        return;
    }
    select_units(inside);
    toast(inside.size() == 1 ? "%d unit selected" : "%d units selected", {int64_t(inside.size())});
}

// Quick selects.

void Controller::select_idle_villager() {
    if (!map) return;
    std::vector<Villager*> idle;
    for (const Ref<Mob>& m : map->mobs) {
        auto* v = dynamic_cast<Villager*>(m.get());
        // The cast gives null for other kinds of unit, so the validity test has to stand first.
        if (MapObject::valid(v) && v->team == 0 && v->is_idle()) idle.push_back(v);
    }
    if (idle.empty()) {
        toast("No idle villagers");
        return;
    }
    // Steps through the idle villagers, one for each call. The list is built anew every time, so
    // the index is a place in it and not a certain villager; the remainder keeps it in range: at 2
    // in a list of three the next is 0.
    _idle_i = (_idle_i + 1) % int(idle.size());
    Villager* v = idle[size_t(_idle_i)];
    select_units({v});
    if (cam) cam->set_position(v->global_position());
}

// role is one of the static tests above, and none is the message for when nobody passes it. The
// selection is left alone in that case.
void Controller::_select_own(bool (*role)(const Mob&), std::string_view none) {
    if (!map) return;
    std::vector<Mob*> found;
    for (const Ref<Mob>& m : map->mobs) {
        if (MapObject::valid(m) && m->team == 0 && role(*m)) found.push_back(m.get());
    }
    if (found.empty()) {
        toast(none);
        return;
    }
    select_units(found);
}

void Controller::select_all_villagers() { _select_own(is_villager, "You have no villagers"); }

void Controller::select_army() { _select_own(is_soldier, "You have no soldiers: build a Barracks"); }

// Actions on the selected building.

void Controller::train(std::string_view kind) {
    if (!map || !MapObject::valid(sel_b)) return;
    const Refusal r = map->try_train(*sel_b, kind);
    if (r.refused()) _refusal(r);
}

void Controller::research(int tech) {
    if (!map || !MapObject::valid(sel_b)) return;
    const Refusal r = map->try_research(*sel_b, tech);
    if (r.refused()) {
        _refusal(r);
        return;
    }
    const TechRow* row = map->tech.rules().tech(tech);
    toast("Researching %s", {row ? row->name : std::to_string(tech)});
}

// Calls the nearest villager of the whole map, busy or idle, and leaves the selection alone, so
// the building stays selected.
void Controller::repair_selected() {
    if (!map || !MapObject::valid(sel_b)) return;
    Building& b = *sel_b;
    if (b.hp >= b.max_hp - REPAIR_SLACK) return;
    Villager* best = nullptr;
    double best_d = std::numeric_limits<double>::infinity();
    for (const Ref<Mob>& m : map->mobs) {
        auto* v = dynamic_cast<Villager*>(m.get());
        if (!MapObject::valid(v) || v->team != 0) continue;
        const double d = tile_dist(v->tp, b.tp);
        if (d < best_d) {
            best = v;
            best_d = d;
        }
    }
    if (!best) {
        toast("No villager to send");
        return;
    }
    best->order_repair(b, true);
    _say({best}, "repair");
    toast("A villager is on the way to repair the %s", {b.title()});
}

void Controller::reseed_selected() {
    if (!map || !MapObject::valid(sel_b) || !sel_b->is_fallow()) return;
    Building& farm = *sel_b;
    // Taken before the reseeding, so that the choice of sower does not depend on what reseed_farm
    // does to the farm.
    Mob* last = farm.last_farmer.get();
    const Refusal r = map->reseed_farm(farm);
    if (r.refused()) {
        _refusal(r);
        return;
    }
    Villager* sower = MapObject::valid(last) ? dynamic_cast<Villager*>(last) : nullptr;
    // The last farmer goes first, wherever they are and whatever they do; failing that, an idle
    // villager within SOWER_RADIUS.
    if (!sower) sower = dynamic_cast<Villager*>(map->idle_villager_near(farm.tp, SOWER_RADIUS));
    if (sower) {
        sower->order_build(farm);
        toast("A villager sows the farm again");
    } else {
        // The reseeding stands even when there is nobody to send.
        toast("Send a villager to sow the farm again");
    }
    refresh_selected();
}

void Controller::queue_reseed_selected() {
    if (!map || !MapObject::valid(sel_b)) return;
    const Refusal r = map->queue_reseed(*sel_b);
    if (r.refused()) {
        _refusal(r);
        return;
    }
    Sfx::instance().play("done");
    refresh_selected();
}

void Controller::toggle_gate_lock() {
    if (!map || !MapObject::valid(sel_b) || sel_b->kind != "gate") return;
    map->set_gate_locked(*sel_b, !sel_b->locked);
    // Read back after the change, so the message tells the state the gate is in now.
    toast(sel_b->locked ? "Gate locked" : "Gate unlocked");
    selection_changed.emit();
}

// Placement.

Vec2i Controller::_half() const { return place_axis == "y" ? Vec2i{0, 1} : Vec2i{1, 0}; }

bool Controller::_cell_valid(Vec2i cell) const { return map && map->can_place("wall", cell); }

// Makes an outline building and hands it to the map's entities, which own it; callers keep only a
// Ref. The preview flag and the axis are set before setup so that it can see them. Gives null
// without a map or when setup refuses.
Building* Controller::_make_ghost(std::string_view kind, Vec2i origin, std::string_view axis) {
    if (!map || !map->entities) return nullptr;
    auto b = std::make_unique<Building>("Outline");
    b->preview = true;
    b->gate_axis = std::string(axis);
    if (!b->setup(*map, kind, origin, true)) return nullptr;
    return map->entities->add_child(std::move(b));
}

void Controller::_tint(Building& ghost, bool ok) { ghost.set_modulate(ok ? GHOST_OK : GHOST_BAD); }

// Either Ref may already be empty or dead, for instance when the map went first, so each is tested
// before the call.
void Controller::_clear_ghosts() {
    if (_ghost) _ghost->queue_free();
    _ghost = {};
    for (const Ref<Building>& g : _wall_ghosts) {
        if (g) g->queue_free();
    }
    _wall_ghosts.clear();
}

void Controller::start_place(std::string_view kind) {
    if (!map) return;
    const Defs::Building* def = Defs::building(kind);
    // The lock and the price are tested before cancel_place, so a refused choice leaves a
    // placement already under way untouched. For a wall the price is that of a single piece.
    const Refusal lock = Defs::lock_reason(map->tech, kind);
    if (lock.refused()) {
        _refusal(lock);
        return;
    }
    if (!def) return;
    if (!map->can_afford(def->cost)) {
        toast("Not enough resources (%s)", {Defs::cost_text(def->cost)});
        return;
    }
    cancel_place();
    // Set before the origin and the outline are worked out, as those steps read it.
    placing = std::string(kind);
    // Walls have no single outline: they start with an empty plan and get one for each planned
    // cell in _wall_rebuild.
    if (kind == "wall") {
        _wall.set_map_size(map->size);
        _wall.clear();
        _wall_rebuild();
        placing_changed.emit();
        return;
    }
    const Vec2i centre = cam ? Iso::to_cell(cam->position()) : Vec2i{map->size / 2, map->size / 2};
    _set_origin(centre);
    Building* g = _make_ghost(kind, place_origin, place_axis);
    _ghost = Ref<Building>(g);
    if (g && def->shoots) g->show_range(true);
    _refresh_ghost();
    placing_changed.emit();
}

void Controller::_set_origin(Vec2i centre) {
    if (placing == "gate") {
        // A gate turns to lie along the wall it is put against. Neighbours in x are asked first
        // and win when there are walls on both axes; with none the axis stays as it was.
        const auto wall_at = [this](Vec2i c) { return map->in_bounds(c) && map->walls.at(c) != nullptr; };
        std::string axis = place_axis;
        if (wall_at({centre.x - 1, centre.y}) || wall_at({centre.x + 1, centre.y})) {
            axis = "x";
        } else if (wall_at({centre.x, centre.y - 1}) || wall_at({centre.x, centre.y + 1})) {
            axis = "y";
        }
        if (axis != place_axis) {
            place_axis = axis;
            if (_ghost) _ghost->set_gate_axis(axis);
        }
        const Vec2i half = _half();
        // The gate reaches one half step to either side of its middle. On a map of 100 cells with
        // axis "x", a tap at x 99 would give 98, which is held to 97, so the gate covers 97 to 99.
        // The inner max keeps the bounds in order on a tiny map.
        place_origin = {std::clamp(centre.x - half.x, 0, std::max(0, map->size - 1 - 2 * half.x)),
                        std::clamp(centre.y - half.y, 0, std::max(0, map->size - 1 - 2 * half.y))};
        return;
    }
    const Defs::Building* def = Defs::building(placing);
    const int s = def ? std::clamp(def->size, 1, Defs::MAX_BUILDING_SIZE) : 1;
    // Whole-number division, so an even size leans towards higher coordinates: size 4 gives 1, and
    // a tap at x 10 covers 9 to 12.
    const int back = (s - 1) / 2;
    place_origin = {std::clamp(centre.x - back, 0, std::max(0, map->size - s)),
                    std::clamp(centre.y - back, 0, std::max(0, map->size - s))};
}

void Controller::_refresh_ghost() {
    if (!map || placing.empty() || placing == "wall") return;
    // Worked out even when there is no outline, because place_text reads it.
    place_ok = map->can_place(placing, place_origin, place_axis);
    Building* g = _ghost.get();
    if (!g) return;
    g->origin = place_origin;
    if (placing == "gate") {
        g->set_gate_axis(place_axis);
    }
    // The footprint follows from the origin and the axis, so both have to be set before this.
    const Recti r = g->rect();
    // The outline is put at the middle of its footprint: a start of 9 and a width of 4 give 9 + 3
    // / 2 = 10.5.
    g->place({float(r.x) + float(r.w - 1) / 2.0f, float(r.y) + float(r.h - 1) / 2.0f});
    _tint(*g, place_ok);
}

void Controller::move_ghost(Vec2 world) {
    if (!map || placing.empty()) return;
    const Vec2i cell = Iso::to_cell(world);
    if (placing == "wall") {
        _wall_tap(cell);
        return;
    }
    _set_origin(cell);
    _refresh_ghost();
}

void Controller::rotate_gate() {
    if (placing != "gate" || !_ghost) return;
    const Vec2i half = _half();
    // The gate turns about its middle cell, which has to be found with the old axis. From origin
    // (9, 10) on "x" the middle is (10, 10), and on "y" the origin becomes (10, 9). Near the map's
    // edge the limits may shift it.
    const Vec2i middle{place_origin.x + half.x, place_origin.y + half.y};
    place_axis = place_axis == "x" ? "y" : "x";
    _ghost->set_gate_axis(place_axis);
    const Vec2i h = _half();
    place_origin = {std::clamp(middle.x - h.x, 0, std::max(0, map->size - 1 - 2 * h.x)),
                    std::clamp(middle.y - h.y, 0, std::max(0, map->size - 1 - 2 * h.y))};
    _refresh_ghost();
    placing_changed.emit();
}

// Also serves as the reset at the start of a new placement. placing is emptied before the signal,
// so listeners see that none is running, and nothing is sent if none was.
void Controller::cancel_place() {
    _clear_ghosts();
    _wall.clear();
    const bool was = !placing.empty();
    placing.clear();
    place_ok = false;
    if (was) placing_changed.emit();
}

// For a wall this takes two steps: the first press drops the planned pieces and keeps the wall
// mode, the next one leaves it.
void Controller::cancel_pressed() {
    if (placing == "wall" && (!_wall.cells().empty() || _wall.points().size() > 1)) {
        _wall.clear();
        _wall_rebuild();
        placing_changed.emit();
        return;
    }
    cancel_place();
}

// Selected villagers are all used, however far away. Without any, one is chosen from the whole
// map, and the list is empty only if the player has none.
std::vector<Villager*> Controller::_builders_for(Vec2 tile) const {
    std::vector<Villager*> chosen = selected_villagers();
    if (!chosen.empty() || !map) return chosen;
    Villager* best = nullptr;
    bool best_idle = false;
    double best_d = 0.0;
    for (const Ref<Mob>& m : map->mobs) {
        auto* v = dynamic_cast<Villager*>(m.get());
        if (!MapObject::valid(v) || v->team != 0) continue;
        const bool idle = v->is_idle();
        const double d = tile_dist(v->tp, tile);
        // Being idle counts for more than being near: an idle villager 12 tiles away is taken
        // before a busy one at 3. Distance decides only between equals.
        if (!best || (idle && !best_idle) || (idle == best_idle && d < best_d)) {
            best = v;
            best_idle = idle;
            best_d = d;
        }
    }
    if (best) chosen.push_back(best);
    return chosen;
}

void Controller::confirm_place() {
    if (!map || placing.empty()) return;
    if (placing == "wall") {
        _confirm_wall();
        return;
    }
    const Defs::Building* def = Defs::building(placing);
    if (!def) return;
    // Asked again, as the map may have changed since the outline last moved; so may the stock,
    // tested below.
    place_ok = map->can_place(placing, place_origin, place_axis);
    if (!place_ok) {
        toast("Can't build there");
        return;
    }
    if (!map->can_afford(def->cost)) {
        toast("Not enough resources (%s)", {Defs::cost_text(def->cost)});
        return;
    }
    const std::vector<Villager*> builders = _builders_for({float(place_origin.x), float(place_origin.y)});
    if (builders.empty()) {
        toast("You need a villager to build");
        return;
    }
    // Copied first, because cancel_place empties placing.
    const std::string kind = placing;
    const Vec2i origin = place_origin;
    const std::string axis = place_axis;
    cancel_place();
    // A gate takes the place of the player's own wall pieces under it, so those go before the site
    // is set. The builder check stands above this, so a gate nobody can build leaves the wall
    // standing.
    if (kind == "gate") {
        const Recti r = MapBuildings::footprint(kind, origin, axis);
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                MapBuilding* piece = map->walls.at({x, y});
                if (piece && piece->team == 0 && piece->kind == "wall") map->on_building_destroyed(*piece, true);
            }
        }
    }
    // Paid only once the site stands, so a refused placement costs nothing.
    Building* site = map->place_building(kind, origin, false, axis);
    if (!site) {
        toast("Can't build there");
        return;
    }
    (void)map->pay(def->cost);  // affordable: checked above
    for (Villager* v : builders) v->order_build(*site);
    _say(as_mobs(builders), "build");
    release(as_mobs(builders));
}

void Controller::_wall_tap(Vec2i cell) {
    _wall.set_map_size(map->size);
    _wall.tap(cell);
    _wall_rebuild();
}

// Makes all outlines anew after each change of the plan, since a new cell can alter the look of
// its neighbours.
void Controller::_wall_rebuild() {
    for (const Ref<Building>& g : _wall_ghosts) {
        if (g) g->queue_free();
    }
    _wall_ghosts.clear();
    place_ok = false;
    if (!map) return;
    // Filled completely before the first outline is made: the shape of a piece depends on the
    // planned cells around it, including later ones.
    MapBuildings::Cells planned;
    for (Vec2i c : _wall.cells()) planned.insert({c.x, c.y});
    for (Vec2i c : _wall.cells()) {
        const bool ok = _cell_valid(c);
        // One buildable cell is enough to allow the wall, because _confirm_wall leaves the blocked
        // ones out.
        place_ok = place_ok || ok;
        // A cell that already has a wall needs no outline, but it stays in planned, so new pieces
        // join up with it.
        if (map->walls.at(c)) continue;
        Building* g = _make_ghost("wall", c, "x");
        if (!g) continue;
        g->set_piece(map->wall_piece(c, planned, 0));
        _tint(*g, ok);
        _wall_ghosts.emplace_back(g);
    }
}

void Controller::_confirm_wall() {
    std::vector<Vec2i> valid;
    // Keeps the order of the plan, so when the stone runs short the wall is laid from its start.
    for (Vec2i c : _wall.cells()) {
        if (_cell_valid(c)) valid.push_back(c);
    }
    if (valid.empty()) {
        toast("Tap where the wall starts and where it turns first");
        return;
    }
    const Defs::Building* def = Defs::building("wall");
    int each = 0;
    if (def) {
        auto it = def->cost.find("stone");
        if (it != def->cost.end()) each = std::max(0, it->second);
    }
    int n = int(valid.size());
    // Rules that make walls free pay for every piece (and divide by nothing).
    if (each > 0) {
        auto it = map->stock.find("stone");
        const int stone = it == map->stock.end() ? 0 : it->second;
        // With 23 stone at 5 each, 4 pieces can be paid for, however many are planned.
        n = std::min(n, std::max(0, stone) / each);
    }
    // Only reached with a price above zero, as there is at least one valid cell.
    if (n == 0) {
        toast("Not enough stone (%d each)", {int64_t(each)});
        return;
    }
    const Vec2 first{float(valid[0].x), float(valid[0].y)};
    const std::vector<Villager*> builders = _builders_for(first);
    if (builders.empty()) {
        toast("You need a villager to build");
        return;
    }
    std::vector<Building*> sites;
    for (int i = 0; i < n; ++i) {
        // A piece may still be refused here, so the price and the shares below go by the sites
        // that stand.
        if (Building* s = map->place_building("wall", valid[size_t(i)], false)) sites.push_back(s);
    }
    // Only the pieces laid are paid for.
    if (each > 0 && !sites.empty()) (void)map->pay({{"stone", int(sites.size()) * each}});
    // The share of each builder, rounded up. 10 sites for 4 builders give 3, 3, 3 and 1; 6 sites
    // give a share of 2, so the fourth finds nothing left and the loop ends. With no sites the
    // share is 0 and nobody is ordered.
    const size_t per = (sites.size() + builders.size() - 1) / builders.size();
    for (size_t i = 0; i < builders.size() && per > 0; ++i) {
        const size_t from = i * per;
        if (from >= sites.size()) break;
        const size_t to = std::min(sites.size(), from + per);
        std::vector<Ref<Building>> queue;
        // The first site of a share is the order itself, and the rest follow as its queue, so each
        // builder works along one stretch of wall.
        for (size_t k = from + 1; k < to; ++k) queue.emplace_back(sites[k]);
        builders[i]->order_build(*sites[from], std::move(queue));
    }
    _say(as_mobs(builders), "build");
    release(as_mobs(builders));
    // placing stays "wall", so the player can go on drawing without choosing it again.
    _wall.clear(true);
    _wall_rebuild();
    placing_changed.emit();
    if (n < int(valid.size())) toast("Only enough stone for %d pieces", {int64_t(n)});
}

std::string Controller::place_text() const {
    if (placing.empty()) return {};
    const Defs::Building* def = Defs::building(placing);
    const std::string price = def ? Defs::cost_text(def->cost) : std::string();
    if (placing == "gate") {
        return Format::of(tr("Place Gate (%s). It turns to lie along a wall; your units pass, enemies do not. %s"),
                          price, tr(place_ok ? "Use Turn to rotate it." : "Blocked here, tap another spot."));
    }
    if (placing != "wall") {
        return Format::of(tr("Place %s (%s). %s"), def ? def->name : placing, price,
                          tr(place_ok ? "Tap the map to move it." : "Blocked here, tap another spot."));
    }
    if (_wall.points().empty()) return tr("Stone Wall: tap where the wall should start.");
    // Up to one cell is only the starting point, so the text asks for the next one.
    if (_wall.cells().size() <= 1) {
        return tr("Stone Wall: tap the next point. Walls run straight or diagonal; tap again to turn.");
    }
    int each = 0;
    if (def) {
        auto it = def->cost.find("stone");
        if (it != def->cost.end()) each = it->second;
    }
    int v = 0;
    // Blocked cells are left out, so 8 planned cells with 2 blocked at 5 stone each read as 6
    // pieces and 30 stone. The stock is not considered here; _confirm_wall may lay fewer.
    for (Vec2i c : _wall.cells()) v += _cell_valid(c) ? 1 : 0;
    return Format::of(tr("Stone Wall: %d pieces, %d stone. Tap to add a turn, tap the last point to undo. Place to "
                         "build."),
                      int64_t(v), int64_t(v * each));
}

}  // namespace quill
