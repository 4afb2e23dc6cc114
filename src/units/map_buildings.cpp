/*
 * Decides where buildings may stand, puts them on the map and takes them off again, keeping the
 * building lists, the occupied cells, the walking grids and the wall index in `_map` in step.
 * Placement runs through `_place`, which sets a building up, lists it, takes its cells and then
 * registers walls. Removal delists first, so a second call for the same building stops there, then
 * works the freed cells out afresh from what still stands. Removals end by checking for defeat or
 * conquest.
 */
#include "units/map_buildings.h"

#include <algorithm>
#include <array>

#include "core/building_art.h"
#include "core/defs.h"
#include "core/fog.h"
#include "core/iso.h"
#include "core/sfx.h"
#include "core/square_ring.h"
#include "core/terrain_blend.h"
#include "engine/format.h"
#include "engine/sprite.h"
#include "lang/lang.h"
#include "units/building.h"
#include "units/carcass.h"
#include "units/fish_node.h"
#include "units/game_map.h"
#include "units/map_actor.h"
#include "units/mob.h"
#include "units/res_node.h"
#include "units/resource_registry.h"

namespace quill {

namespace {

// The far edges are outside: a 3 by 1 rectangle at (4, 4) holds x 4 to 6, not 7.
bool contains(const Recti& r, Vec2i c) { return c.x >= r.x && c.y >= r.y && c.x < r.x + r.w && c.y < r.y + r.h; }

// Goes row by row and cannot be stopped early: a `return` in `fn` ends that one cell only, which
// is why callers collect their verdict in a flag.
template <class Fn>
void each_cell(const Recti& r, Fn&& fn) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) fn(Vec2i{x, y});
}

// Falls back from the building's own title to the table name and then to the raw kind, so a
// message has a name even without a table row.
std::string title_of(const MapBuilding& b) {
    if (const auto* bb = dynamic_cast<const Building*>(&b)) return bb->title();
    const Defs::Building* d = Defs::building(b.kind);
    return d ? d->name : b.kind;
}

}  // namespace

// Works from the kind alone, before a building exists. It has to agree with MapBuilding::rect():
// `_place` checks the bounds with this one, but the cells are then taken by rect().
Recti MapBuildings::footprint(std::string_view kind, Vec2i origin, std::string_view axis) {
    if (kind == "gate") {
        return axis == "y" ? Recti{origin.x, origin.y, 1, GATE_CELLS} : Recti{origin.x, origin.y, GATE_CELLS, 1};
    }
    const Defs::Building* d = Defs::building(kind);
    // A wall is one cell whatever its row says, and so is an unknown kind. The clamp keeps a size
    // of 0 from giving an empty footprint that would pass every cell test.
    const int s = kind == "wall" || !d ? 1 : std::clamp(d->size, 1, Defs::MAX_BUILDING_SIZE);
    return {origin.x, origin.y, s, s};
}

bool MapBuildings::can_deconstruct(const MapBuilding& building) { return building.kind != "tc"; }

// Where a building may stand -------------------------------------------------------

bool MapBuildings::can_place(std::string_view kind, Vec2i origin, std::string_view axis) const {
    // Three sets of rules follow: a gate may go over the player's walls, a dock needs water and
    // land together, and every other kind needs free cells.
    if (!Defs::building(kind)) return false;
    const Recti r = footprint(kind, origin, axis);
    bool ok = true;
    if (kind == "gate") {
        each_cell(r, [&](Vec2i c) {
            if (!_map.in_bounds(c)) {
                ok = false;
                return;
            }
            // An occupied cell passes only where a living wall of seat 0 stands. Wall, wall, free
            // is a valid row for a gate; a resource, another gate or a foe's wall in it is not.
            if (_map.occ.at(c) == Occupancy::FREE) return;
            const MapBuilding* w = _map.walls.at(c);
            if (!w || !w->alive || w->kind != "wall" || w->team != 0) ok = false;
        });
        return ok;
    }
    if (kind == "dock") {
        int wet = 0, dry = 0;
        each_cell(r, [&](Vec2i c) {
            if (!_map.in_bounds(c) || _map.occ.at(c) == Occupancy::TAKEN) {
                ok = false;
                return;
            }
            const int t = _map.terrain_at(c);
            (t == TerrainBlend::WATER || t == TerrainBlend::SHALLOWS ? wet : dry)++;
        });
        // At least one dry cell is required, so a dock cannot float free of the shore.
        if (!ok || wet < DOCK_WET || dry < 1) return false;
        // Ships must reach it: open deep water on the ring round it.
        for (int x = r.x - 1; x <= r.x + r.w; ++x)
            for (int y = r.y - 1; y <= r.y + r.h; ++y) {
                // Corners of the ring count too. For a 3 by 3 footprint at (10, 10) both loops run
                // from 9 to 13: 25 cells, less its own 9, leaves 16 to try, and one open cell is
                // enough.
                const Vec2i c{x, y};
                if (contains(r, c) || !_map.in_bounds(c)) continue;
                if (_map.is_water(c) && !_map.grids.wastar().is_solid(c)) return true;
            }
        return false;
    }
    // A map without fog counts as explored everywhere.
    const Fog* fog = _map.fog.get();
    each_cell(r, [&](Vec2i c) {
        if (!_map.in_bounds(c) || _map.is_occupied(c) || (fog && !fog->is_explored(c))) ok = false;
    });
    return ok;
}

// Placing -----------------------------------------------------------------------------

Building* MapBuildings::place_building(std::string_view kind, Vec2i origin, bool finished, std::string_view axis) {
    // `_place` checks the kind and the bounds but does not ask `can_place`, so a caller that wants
    // the placement rules applied must test them first.
    return _place(std::make_unique<Building>("building"), kind, origin, finished, axis, 0);
}

Building* MapBuildings::place_foe_building(std::string_view kind, Vec2i origin, bool finished, std::string_view axis,
                                           int seat) {
    // Seat 0 is the player and has its own list, so it is turned away here.
    if (seat <= 0 || seat >= GameMap::SEATS) return nullptr;
    MapActor* rival = _map.rival_of(seat);
    const TechState* t = rival ? rival->tech_state() : nullptr;
    const int age = t ? t->age() : 0;
    // The hook may supply another class of building; if it returns null, `_place` gives up before
    // touching the map.
    std::unique_ptr<Building> made = _map.make_foe_building ? _map.make_foe_building(_map, seat, age)
                                                            : std::make_unique<Building>("building");
    return _place(std::move(made), kind, origin, finished, axis, seat);
}

Building* MapBuildings::_place(std::unique_ptr<Building> b, std::string_view kind, Vec2i origin, bool finished,
                               std::string_view axis, int seat) {
    // Kinds and footprints come from saved games and peers too.
    if (!b || !Defs::building(kind)) return nullptr;
    // Any text but "y" becomes "x", so `gate_axis` holds one of the two values that rect() tells
    // apart.
    const std::string_view ax = axis == "y" ? "y" : "x";
    const Recti r = footprint(kind, origin, ax);
    // Two opposite corners are enough for a rectangle: if both are inside, so is every cell
    // between them.
    if (!_map.in_bounds({r.x, r.y}) || !_map.in_bounds({r.x + r.w - 1, r.y + r.h - 1})) return nullptr;
    b->gate_axis = std::string(ax);
    if (!b->setup(_map, kind, origin, finished, seat)) return nullptr;
    CanvasItem* layer = kind == "farm" ? _map.ground : _map.entities;
    // The map takes ownership here; `b` is empty from now on and only `placed` may be used.
    Building* placed = _map.place(std::move(b), seat == 0 ? _map.buildings : _map.foes, layer);
    if (!placed) return nullptr;
    _take_cells(*placed);
    if (seat == 0) {
        // Technology ages count from 0 and building levels from 1, so age 0 gives level 1. The
        // level comes before the decal, whose picture depends on it.
        if (const TechState* t = _map.tech_of(0); t && Defs::building(kind)->ages) placed->set_age_level(t->age() + 1);
        if (placed->done && kind == "tc") add_tc_decal(*placed);
    }
    // Must follow `_take_cells`, which marks a gate's cells solid; the gate's own passage rule
    // then goes on top, in the same order as in `refresh_cells`.
    _register_walls(*placed);
    if (seat == 0 && placed->done) _map.recalc_pop();
    return placed;
}

// Occupied cells refuse further buildings, solid ones refuse walkers. A farm is occupied but not
// solid, so units standing on it may stay.
void MapBuildings::_take_cells(const MapBuilding& b) {
    const Recti r = b.rect();
    each_cell(r, [&](Vec2i c) {
        _map.set_occ(c, true);
        if (!b.is_farm()) _map.set_solid(c, true);
    });
    if (!b.is_farm()) move_units_off(r);
}

// Tries growing square rings round each unit, starting with its own cell (ring 0), so one that may
// still stand there stays. With nothing free within MOVE_OFF_RINGS the unit is left where it is,
// but its path is cleared all the same.
void MapBuildings::move_units_off(const Recti& rect) {
    // Runs over a copy of the list, so changes to `_map.mobs` during the moves cannot upset the
    // loop.
    for (const Ref<Mob>& ref : std::vector<Ref<Mob>>(_map.mobs)) {
        Mob* m = ref.get();
        if (!m || !m->alive) continue;
        const Vec2i at = m->cell();
        if (!contains(rect, at)) continue;
        // Each unit looks on the grid it walks: a ship on water, an animal
        // on its own, a soldier on its seat's land.
        for (int ring = 0; ring <= MOVE_OFF_RINGS; ++ring) {
            const bool found = SquareRing::visit(at, ring, [&](Vec2i c) {
                if (!_map.in_bounds(c) || _map.blocked(c, m->naval, m->wild, m->team)) return false;
                m->place({float(c.x), float(c.y)});
                return true;
            });
            if (found) break;
        }
        m->path.clear();
    }
}

// Walls and gates --------------------------------------------------------------------

void MapBuildings::_register_walls(MapBuilding& b) {
    if (b.kind == "wall") {
        _map.walls.add(b.origin, b);
        redraw_walls_around(b.origin);
    } else if (b.kind == "gate") {
        // All cells enter the index before any redraw, because a wall picks its picture from the
        // neighbours found there.
        each_cell(b.rect(), [&](Vec2i c) { _map.walls.add(c, b); });
        set_gate_cells(b);
        each_cell(b.rect(), [&](Vec2i c) { redraw_walls_around(c); });
    }
}

// Leaves the walking grids alone; callers run `refresh_cells` afterwards to free the cells.
void MapBuildings::_unregister_walls(const MapBuilding& b) {
    if (b.kind == "wall") {
        _map.walls.remove(b.origin, b);
        redraw_walls_around(b.origin);
    } else if (b.kind == "gate") {
        each_cell(b.rect(), [&](Vec2i c) { _map.walls.remove(c, b); });
        each_cell(b.rect(), [&](Vec2i c) { redraw_walls_around(c); });
    }
}

void MapBuildings::set_gate_cells(const MapBuilding& gate) {
    std::vector<Vec2i> cells;
    each_cell(gate.rect(), [&](Vec2i c) { cells.push_back(c); });
    _map.grids.set_gate(cells, gate.team, gate.locked, _map.alliances);
}

// The order matters: `set_gate_cells` reads the new `locked`, and the grids must be shut before
// units are moved, or those in the gateway would find their own cell open and stay.
void MapBuildings::set_gate_locked(MapBuilding& gate, bool locked) {
    if (gate.kind != "gate") return;
    gate.locked = locked;
    set_gate_cells(gate);
    if (locked) move_units_off(gate.rect());
    if (auto* b = dynamic_cast<Building*>(&gate)) b->refresh_gate();
}

// Picks a wall's picture from its eight neighbours. Seat -1 means the seat of the piece on the
// cell, or the player where none stands. Gates count as neighbours, and so do `planned` cells,
// whatever the seat.
int MapBuildings::wall_piece(Vec2i cell, const Cells& planned, int seat) const {
    if (seat == -1) {
        const MapBuilding* here = _map.walls.at(cell);
        seat = here ? here->team : 0;
    }
    const auto is_wall = [&](int dx, int dy) {
        const Vec2i c{cell.x + dx, cell.y + dy};
        if (planned.contains({c.x, c.y})) return true;
        const MapBuilding* w = _map.walls.at(c);
        return w && w->team == seat;
    };
    const bool n = is_wall(0, -1), s = is_wall(0, 1), w = is_wall(-1, 0), e = is_wall(1, 0);
    // Only two opposite neighbours and no others make a straight piece. North and south give
    // PIECE_ALONG_Y; north and east, a lone end or a crossing fall through to the post.
    if (n && s && !w && !e) return PIECE_ALONG_Y;
    if (w && e && !n && !s) return PIECE_ALONG_X;
    // Diagonals count only when no straight neighbour exists, and again only as a clean opposite
    // pair.
    if (!n && !s && !w && !e) {
        const bool ne = is_wall(1, -1), sw = is_wall(-1, 1), se = is_wall(1, 1), nw = is_wall(-1, -1);
        if (ne && sw && !se && !nw) return PIECE_RISING;
        if (se && nw && !ne && !sw) return PIECE_FALLING;
    }
    return PIECE_POST;
}

// Covers diagonal neighbours as well, since `wall_piece` looks at them.
void MapBuildings::redraw_walls_around(Vec2i cell) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (MapBuilding* w = _map.walls.at({cell.x + dx, cell.y + dy})) w->redraw_piece();
        }
}

// Freeing cells -------------------------------------------------------------------------

void MapBuildings::refresh_cells(const Recti& rect, const MapBuilding* gone) {
    // Rebuilds each cell from scratch instead of just clearing it, as something else may still
    // stand there. `gone` is skipped even if it is still listed. A cell left with only a farm ends
    // up taken but not solid.
    each_cell(rect, [&](Vec2i c) {
        if (!_map.in_bounds(c)) return;
        bool taken = false, solid = false;
        const MapBuilding* gate = nullptr;
        for (const auto* list : {&_map.buildings, &_map.foes}) {
            for (const Ref<MapBuilding>& ref : *list) {
                const MapBuilding* b = ref.get();
                if (!b || b == gone || !b->alive || !contains(b->rect(), c)) continue;
                taken = true;
                if (b->kind == "gate") {
                    gate = b;
                } else if (!b->is_farm()) {
                    solid = true;
                }
            }
        }
        if (!taken) {
            // Fish and carcasses lie on a cell without taking it.
            const ResNode* n = _map.resources->at(c);
            if (n && n->alive && !dynamic_cast<const FishNode*>(n) && !dynamic_cast<const Carcass*>(n)) {
                taken = solid = true;
            }
        }
        _map.set_occ(c, taken);
        // A gate's cell is made solid first and then opened by its own rule. Where a solid
        // building shares the cell, that rule is not applied and the cell stays shut.
        _map.set_solid(c, solid || gate);
        if (gate && !solid) {
            const Vec2i one[] = {c};
            _map.grids.set_gate(one, gate->team, gate->locked, _map.alliances);
        }
    });
}

// Taking buildings off ------------------------------------------------------------------

void MapBuildings::_leave_rubble(const MapBuilding& b) {
    if (b.is_farm() || !_map.ground) return;
    auto s = std::make_unique<Sprite>("rubble");
    // Footprints beyond RUBBLE_SIZES use the largest picture.
    const std::string key = "rubble" + std::to_string(std::clamp(b.bsize, 1, RUBBLE_SIZES));
    const BuildingArt* art = _map.building_art();
    if (std::optional<BuildingArt::Picture> p = art ? art->building_picture(key) : std::nullopt) {
        s->set_texture(p->tex);
        s->set_region(p->region);
        // With centring off, the negative offset puts the picture's point (hx, hy) on the sprite's
        // position: 40 and 30 draw it from 40 left and 30 up.
        s->set_centered(false);
        s->set_offset({-float(p->hx), -float(p->hy)});
    }
    s->set_position(Iso::to_world(b.tp));
    _map.ground->add_child(std::move(s));
}

// `quiet` is the deconstruction case: no rubble, sound or message, and the node is queued for
// freeing here.
void MapBuildings::on_building_destroyed(MapBuilding& building, bool quiet) {
    // Only what stands on the map is taken off it, once.
    if (!_map.remove_building(building)) return;
    auto* b = dynamic_cast<Building*>(&building);
    if (b) {
        b->drop_relics();
        b->remove_decal();
    }
    _unregister_walls(building);
    if (!quiet) {
        _leave_rubble(building);
        Sfx::instance().at("collapse", Iso::to_world(building.tp));
    }
    // Cleared before the cells are refreshed and defeat is checked, as both pass over buildings
    // that are not alive.
    building.alive = false;
    refresh_cells(building.rect(), &building);
    if (quiet) {
        if (b) {
            b->set_selected(false);
            // The farmer would otherwise keep a job on a farm that is going away.
            if (Mob* f = b->farmer.get()) f->clear_job();
        }
        building.queue_free();
    } else {
        _map.post("Your %s was destroyed!", {title_of(building)});
    }
    _map.recalc_pop();
    _check_defeat();
}

void MapBuildings::_check_defeat() {
    if (_map.finished) return;
    // `done` is not asked, so a Town Center still being built holds off defeat.
    const bool tc_left = std::any_of(_map.buildings.begin(), _map.buildings.end(),
                                     [](const Ref<MapBuilding>& b) { return b && b->alive && b->kind == "tc"; });
    if (!tc_left) _map.lose();
}

void MapBuildings::on_foe_destroyed(MapBuilding& building) {
    if (!_map.remove_building(building)) return;
    if (auto* b = dynamic_cast<Building*>(&building)) b->drop_relics();
    _unregister_walls(building);
    _leave_rubble(building);
    Sfx::instance().at("collapse", Iso::to_world(building.tp));
    building.alive = false;
    refresh_cells(building.rect(), &building);
    if (building.kind == "tc") _map.post("The rival's Town Center has fallen!");
    _check_conquest();
}

void MapBuildings::_check_conquest() {
    // Conquest exists only against a "rival" opponent. Walls and gates alone do not prevent it,
    // but a single hostile farm does.
    if (_map.finished || _map.opponent != "rival") return;
    // Only seats against the player stand between it and a conquest: an
    // allied rival's camps do not.
    const bool standing = std::any_of(_map.foes.begin(), _map.foes.end(), [&](const Ref<MapBuilding>& b) {
        return b && b->alive && !b->is_wall_or_gate() && _map.hostile(0, b->team);
    });
    if (!standing) _map.win("conquest");
}

// Returns the text to show: the refusal for a Town Center, nothing when the building is not the
// player's or is already dead, else the refund.
std::string MapBuildings::deconstruct(MapBuilding& building) {
    const Lang& lang = Lang::instance();
    if (!can_deconstruct(building)) return lang.t("A Town Center cannot be deconstructed");
    const bool mine = std::any_of(_map.buildings.begin(), _map.buildings.end(),
                                  [&](const Ref<MapBuilding>& b) { return b.get() == &building; });
    if (!mine || !building.alive) return {};
    auto* b = dynamic_cast<Building*>(&building);
    Defs::ResCost refund;
    if (b) {
        refund = b->refund_cost();
    } else if (const Defs::Building* d = Defs::building(building.kind)) {
        refund = d->cost;
    }
    for (const auto& [res, n] : refund) _map.add_resource(res, n);
    // The refund and title are read before the removal, which queues the building for freeing.
    const std::string title = title_of(building);
    on_building_destroyed(building, true);
    return Format::of(lang.t("%s deconstructed: +%s"), title, Defs::cost_text(refund));
}

// Replaces the building instead of changing its side: the old object dies and a new one is
// returned, so references to the old one do not carry over. Kind, place, gate axis and share of
// health are kept.
Building* MapBuildings::convert_building(MapBuilding& building, int seat) {
    // Buildings pass only to the player.
    if (seat != 0 || building.team == 0 || !building.alive) return nullptr;
    // Health passes on as a share: 150 of 600 is 0.25, which gives 200 if the new maximum is 800.
    // A maximum of 0 counts as full health.
    const double share = building.max_hp > 0.0 ? std::clamp(building.hp / building.max_hp, 0.0, 1.0) : 1.0;
    const std::string kind = building.kind;
    const Vec2i origin = building.origin;
    const std::string axis = building.gate_axis;
    const Recti r = building.rect();
    if (!_map.remove_building(building)) return nullptr;
    building.remove_auras();
    auto* old = dynamic_cast<Building*>(&building);
    if (old) {
        old->drop_relics();
        old->remove_decal();
        old->set_selected(false);
    }
    building.alive = false;
    _unregister_walls(building);
    building.queue_free();
    // Frees the cells before the new building takes them, so they are right even if placing fails.
    refresh_cells(r, &building);
    Building* made = place_building(kind, origin, true, axis);
    if (made) {
        // At least 1, so a share of 0 does not produce a building without health.
        made->hp = std::max(1.0, made->max_hp * share);
        made->update_fire();
        made->show_bar();
    }
    _map.recalc_pop();
    _check_conquest();
    return made;
}

void MapBuildings::add_tc_decal(Building& tc) {
    if (!tc.look_key().empty() || !_map.ground) return;
    const Defs::TcLevel* l = tc.lvl();
    if (!l) return;
    auto s = std::make_unique<Sprite>("plaza");
    const BuildingArt* art = _map.building_art();
    if (std::optional<BuildingArt::Picture> p = art ? art->building_picture(l->decal) : std::nullopt) {
        s->set_texture(p->tex);
        s->set_region(p->region);
        s->set_centered(false);
        s->set_offset({-float(p->hx), -float(p->hy)});
    }
    // Cell coordinates name cell centres, so the middle is half of size less one: a side of 4 from
    // 10 gives 11.5, a side of 3 gives 11.
    const float half = float(tc.bsize - 1) / 2.0f;
    s->set_position(Iso::to_world(Vec2{float(tc.origin.x) + half, float(tc.origin.y) + half}));
    Sprite* decal = _map.ground->add_child(std::move(s));
    // The building keeps hold of the decal so that `remove_decal` can take it off when the
    // building goes.
    if (decal) tc.attach_decal(*decal);
}

}  // namespace quill
