/*
 * Mirrors the other player's snapshots as ghosts on the map. A row's number finds its ghost or
 * makes one, the row then overwrites the ghost's state, and the number goes into a seen set. A
 * message without "more" closes the snapshot: ghosts missing from the seen set are removed and the
 * set is emptied, so the parts of one snapshot must be applied in order. Units and buildings go
 * through the same steps with separate indexes and sets.
 */
#include "net/mp_relay_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/defs.h"
#include "core/rules.h"
#include "core/unit_row.h"
#include "net/mp_row_values.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/map_buildings.h"
#include "units/mob.h"

namespace quill {

namespace {

// "villager" or a rules unit in decimal that is trained somewhere: no
// building rows, no wild animals.
bool unit_kind_ok(const std::string& kind) {
    if (kind == "villager") return true;
    // Six digits at most keep std::stoi from overflowing, and the digit test keeps it from
    // throwing.
    if (kind.empty() || kind.size() > 6 ||
        !std::all_of(kind.begin(), kind.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const int id = std::stoi(kind);
    const UnitRow* row = Rules::instance().unit(id);
    if (!row || row->type == UnitRow::BUILDING_TYPE || row->loc < 0) return false;
    return std::none_of(Defs::ANIMALS.begin(), Defs::ANIMALS.end(), [&](const Defs::Animal& a) { return a.uid == id; });
}

double hp_of(const JsonValue& v) { return std::clamp(MpRowValues::number(v), 0.0, MpRelayReader::MAX_HP); }

}  // namespace

MpRelayReader::MpRelayReader(GameMap& map, int seat) : _map(map), _seat(seat) {}

Vec2 MpRelayReader::_position(const JsonValue& x, const JsonValue& y) const {
    // Just inside the last half cell: a unit at size - 0.5 would round onto
    // a cell off the map.
    const double top = double(_map.size) - 0.5 - EDGE_IN;
    // Positions travel in sixteenths of a cell: 40 reads as 2.5. On a map of 144 cells the top is
    // 143.484375, so 2400 (cell 150) lands there.
    const auto read = [&](const JsonValue& v) {
        return float(std::clamp(MpRowValues::number(v) / double(SIXTEENTHS), 0.0, top));
    };
    return {read(x), read(y)};
}

void MpRelayReader::apply_units(const JsonValue& doc) {
    if (!doc.is_object()) return;
    const JsonValue* keys = Json::get_array(doc, "k");
    const JsonValue* rows = Json::get_array(doc, "u");
    // Returning here skips the removal below too, so a message without its arrays leaves ghosts
    // and seen numbers as they were.
    if (!keys || !rows) return;
    int taken = 0;
    for (const JsonValue& row : *rows) {
        // Malformed rows count towards the cap as well. Rows past it are not marked as seen, so a
        // ghost named only there goes when the snapshot closes.
        if (taken++ >= MAX_ROWS) break;
        if (!row.is_array() || row.size() < UNIT_ROW) continue;
        const int64_t nid = MpRowValues::whole(row[0]);
        // Entries that are not numbers read as 0 and stop here. whole() stays within 32 bits, so
        // the narrowing to int below loses nothing.
        if (nid <= 0) continue;
        const int n = int(nid);
        const std::string kind = MpRowValues::text(row[1]);
        const Vec2 at = _position(row[2], row[3]);
        if (_seen_units.size() < MAX_UNITS || _seen_units.count(n)) _seen_units.insert(n);

        Mob* ghost = unit(n);
        // The old ghost goes before the new kind is checked, so a number that changes to a refused
        // kind ends up with no ghost.
        if (ghost && ghost->kind != kind) {
            _remove_unit(n);
            ghost = nullptr;
        }
        if (!ghost) {
            // The kind needs checking only here: a ghost that already exists passed this test, and
            // its kind equals the row's.
            if (_units.size() >= MAX_UNITS || !unit_kind_ok(kind)) continue;
            ghost = _map.make_unit(kind, _seat, at);
            if (!ghost) continue;
            ghost->ghost = true;
            ghost->nid = n;
            ghost->gt = at;
            if (tint) tint(*ghost);
            _units[n] = Ref<Mob>(ghost);
        }
        ghost->gt = at;
        // The maximum is set first because it caps the hit points: 80 of 50 becomes 50 of 50, and
        // a maximum of 0 becomes 1.
        ghost->max_hp = std::max(1.0, hp_of(row[5]));
        ghost->hp = std::min(hp_of(row[4]), ghost->max_hp);
        // The second remainder brings negatives into 0..7: -3 gives -3, then 5, then 5; 11 gives
        // 3.
        ghost->g_dir = int(((MpRowValues::whole(row[6]) % 8) + 8) % 8);
        const int64_t k = MpRowValues::whole(row[7]);
        // The row holds an index into the message's own "k" array, so rows can share a string. An
        // index that is negative, past the end or past MAX_KEYS gives an empty key.
        ghost->g_key = k >= 0 && size_t(k) < keys->size() && size_t(k) < MAX_KEYS ? MpRowValues::text((*keys)[k]) : "";
        ghost->_show_bar();
    }
    // The seen set carries over to the next part. If the first part names 4 and 7 and the last
    // names 9, ghosts 4, 7 and 9 stay and ghost 5 goes.
    if (Json::get_bool(doc, "more", false) == true) return;
    // Collected first, because _remove_unit erases from _units and would invalidate the iterator
    // of this loop.
    std::vector<int> stale;
    for (const auto& [n, ref] : _units) {
        if (!_seen_units.count(n)) stale.push_back(n);
    }
    for (int n : stale) _remove_unit(n);
    _seen_units.clear();
}

bool MpRelayReader::apply_buildings(const JsonValue& doc) {
    if (!doc.is_object()) return false;
    const JsonValue* rows = Json::get_array(doc, "b");
    if (!rows) return false;
    int taken = 0;
    for (const JsonValue& row : *rows) {
        if (taken++ >= MAX_ROWS) break;
        if (!row.is_array() || row.size() < BUILDING_ROW) continue;
        const int64_t nid = MpRowValues::whole(row[0]);
        if (nid <= 0) continue;
        const int n = int(nid);
        const std::string kind = MpRowValues::text(row[1]);
        const std::string axis = MpRowValues::text(row[7]) == "y" ? "y" : "x";
        // Noted before the kind check, so a row of unknown kind still keeps an existing ghost of
        // that number from going stale.
        if (_seen_buildings.size() < MAX_BUILDINGS || _seen_buildings.count(n)) _seen_buildings.insert(n);
        if (!Defs::building(kind)) continue;
        // The whole footprint on the map: the origin clamped to the size less it.
        const Recti foot = MapBuildings::footprint(kind, {0, 0}, axis);
        const auto clamp_origin = [&](const JsonValue& v, int extent) {
            // With 144 cells and a footprint 4 wide, 143 becomes 140. The inner max keeps the
            // upper bound from falling below 0, which std::clamp does not allow.
            return int(std::clamp<int64_t>(MpRowValues::whole(v), 0, std::max(0, _map.size - extent)));
        };
        const Vec2i origin{clamp_origin(row[2], foot.w), clamp_origin(row[3], foot.h)};

        MapBuilding* ghost = building(n);
        // Kind, origin and axis decide which cells the building covers, so a change means placing
        // it anew. The old ghost goes first to free its cells.
        if (ghost && (ghost->kind != kind || ghost->origin != origin || ghost->gate_axis != axis)) {
            _remove_building(n);
            ghost = nullptr;
        }
        const bool finished = MpRowValues::whole(row[6]) == 1;
        if (!ghost) {
            if (_buildings.size() >= MAX_BUILDINGS) continue;
            ghost = _map.place_foe_building(kind, origin, finished, axis, _seat);
            if (!ghost) continue;
            ghost->ghost = true;
            ghost->nid = n;
            _buildings[n] = Ref<MapBuilding>(ghost);
        }
        ghost->max_hp = std::max(1.0, hp_of(row[5]));
        ghost->hp = std::min(hp_of(row[4]), ghost->max_hp);
        auto* full = dynamic_cast<Building*>(ghost);
        if (!full) continue;
        // Completion runs one way: a ghost that is done skips both branches, so a later unfinished
        // row does not reopen it. Otherwise row[8] is a percentage: 25 with work_needed 40 gives
        // work 10.
        if (finished && !full->done) {
            full->finish(false);
        } else if (!full->done) {
            const double share = std::clamp(MpRowValues::number(row[8]) / 100.0, 0.0, 1.0);
            full->work = share * full->work_needed;
        }
        full->update_visual();
    }
    if (Json::get_bool(doc, "more", false) == true) return false;
    // Read after the rows and before the removal: if Town Center 5 goes stale but 12 was placed by
    // this snapshot, the result stays false.
    const bool had_tc = has_town_center();
    std::vector<int> stale;
    for (const auto& [n, ref] : _buildings) {
        if (!_seen_buildings.count(n)) stale.push_back(n);
    }
    for (int n : stale) _remove_building(n);
    _seen_buildings.clear();
    return had_tc && !has_town_center();
}

// The building already stands on the map, so it is only marked and indexed. Its number is not
// marked as seen: the next complete snapshot must name it or the ghost goes.
void MpRelayReader::adopt(MapBuilding& building, int nid) {
    building.ghost = true;
    building.nid = nid;
    _buildings[nid] = Ref<MapBuilding>(building);
}

Mob* MpRelayReader::unit(int nid) const {
    auto it = _units.find(nid);
    Mob* m = it == _units.end() ? nullptr : it->second.get();
    // A dead ghost reads as absent although its entry may remain, so unit_count() can exceed the
    // number of live ghosts.
    return m && m->alive ? m : nullptr;
}

MapBuilding* MpRelayReader::building(int nid) const {
    auto it = _buildings.find(nid);
    MapBuilding* b = it == _buildings.end() ? nullptr : it->second.get();
    return b && b->alive ? b : nullptr;
}

bool MpRelayReader::has_town_center() const {
    return std::any_of(_buildings.begin(), _buildings.end(), [](const auto& e) {
        const MapBuilding* b = e.second.get();
        return b && b->alive && b->kind == "tc";
    });
}

Mob* MpRelayReader::nearest_unit(Vec2 tp, double radius) const {
    Mob* best = nullptr;
    double best_d = radius;
    for (const auto& [n, ref] : _units) {
        Mob* m = ref.get();
        if (!m || !m->alive) continue;
        const double d = (m->tp - tp).length();
        // Starting from the radius with a strict comparison leaves out a unit exactly at the
        // radius. On a tie the lower number wins, as the map iterates in ascending order.
        if (d < best_d) {
            best_d = d;
            best = m;
        }
    }
    return best;
}

bool MpRelayReader::in_reach(const MapObject& target) const {
    for (const auto& [n, ref] : _units) {
        const Mob* m = ref.get();
        // A unit with attack range 4 passes up to a distance of 7.
        if (m && m->alive && target.dist_to(m->tp) <= m->atk_range() + REACH_SLACK) return true;
    }
    for (const auto& [n, ref] : _buildings) {
        const auto* b = dynamic_cast<const Building*>(ref.get());
        // Without the test for a positive range, the slack alone would let an unarmed building
        // within 3 cells pass.
        if (b && b->alive && b->range_t > 0.0 && target.dist_to(b->tp) <= b->range_t + REACH_SLACK) return true;
    }
    return false;
}

void MpRelayReader::clear() {
    std::vector<int> units;
    for (const auto& e : _units) units.push_back(e.first);
    for (int n : units) _remove_unit(n);
    std::vector<int> buildings;
    for (const auto& e : _buildings) buildings.push_back(e.first);
    for (int n : buildings) _remove_building(n);
    // Drops the numbers of a half-received snapshot so that they cannot keep later ghosts from
    // going stale.
    _seen_units.clear();
    _seen_buildings.clear();
}

void MpRelayReader::_remove_unit(int nid) {
    auto it = _units.find(nid);
    if (it == _units.end()) return;
    Mob* m = it->second.get();
    // Out of the index before the map is touched, so lookups by number no longer find it; the
    // pointer is taken first because erasing invalidates the iterator.
    _units.erase(it);
    if (!m) return;
    // Off the map without a death: the owner's device decides deaths.
    _map.remove_mob(*m);
    m->alive = false;
    m->queue_free();
}

void MpRelayReader::_remove_building(int nid) {
    auto it = _buildings.find(nid);
    if (it == _buildings.end()) return;
    MapBuilding* b = it->second.get();
    _buildings.erase(it);
    if (!b || !_map.remove_building(*b)) return;
    const Recti r = b->rect();
    MapBuildings rooms(_map);
    if (b->is_wall_or_gate()) {
        // All wall cells are cleared in this pass, and the redraw waits for a second one after the
        // cell refresh, so no piece is redrawn while part of the segment is still registered.
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) _map.walls.remove({x, y}, *b);
        }
    }
    b->alive = false;
    // What else stands there (a Town Center under its new number) keeps its cells.
    rooms.refresh_cells(r, b);
    if (b->is_wall_or_gate()) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) rooms.redraw_walls_around({x, y});
        }
    }
    b->queue_free();
}

}  // namespace quill
