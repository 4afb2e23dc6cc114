/*
 * Finds the one thing under a world point by trying groups in order and returning at the first
 * group with a hit. Units and relics compete by depth, then buildings, then resource spots near
 * the tapped cell. Within a group keep_front() holds the best candidate so far. Pictures are
 * tested as rectangles in world pixels, footprints in map cells, so the point is also converted to
 * a cell.
 */
#include "hud/map_picker.h"

#include "core/fog.h"
#include "core/iso.h"
#include "engine/sprite.h"
#include "units/fish_node.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/relic.h"
#include "units/res_node.h"
#include "units/resource_registry.h"

namespace quill {

namespace {

Rect2 grown(Rect2 r, float by) { return {r.x - by, r.y - by, r.w + 2.0f * by, r.h + 2.0f * by}; }

bool holds(Rect2 r, Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.w && p.y <= r.y + r.h; }

float depth(const MapObject& o) { return Iso::to_world(o.tp).y; }

// The far edges are outside: a footprint at x 4 with width 3 holds cells 4, 5 and 6.
bool footprint_holds(const MapBuilding& b, Vec2i cell) {
    const Recti r = b.rect();
    return cell.x >= r.x && cell.y >= r.y && cell.x < r.x + r.w && cell.y < r.y + r.h;
}

// Kept when strictly in front: among equals the first one met stays.
template <class T>
void keep_front(T*& best, float& best_y, T* candidate) {
    const float y = depth(*candidate);
    if (!best || y > best_y) {
        best = candidate;
        best_y = y;
    }
}

}  // namespace

// Follows the precedence of pick(); null when nothing was hit.
MapObject* MapPicker::Pick::thing() const {
    if (unit) return unit;
    if (relic) return relic;
    if (building) return building;
    return res;
}

// A hidden picture counts as none, so it cannot be hit.
std::optional<Rect2> MapPicker::picture_rect(const MapObject& thing) {
    const Sprite* body = thing.body_if_made();
    if (!body || !body->visible()) return std::nullopt;
    return body->global_transform().xform_rect(body->rect());
}

bool MapPicker::seen(const GameMap& map, const Mob& unit) {
    // Team 0 is the player's own. Units of a team not against the player are also shown regardless
    // of fog, as is everything on a map without fog.
    if (unit.team == 0 || !map.fog || !map.against_player(unit.team)) return true;
    return map.fog->unit_shown(unit.tp);
}

bool MapPicker::seen(const GameMap& map, const MapBuilding& building) {
    // Unlike for units, only team 0 is exempt here; any other team's building has to pass the
    // fog's test.
    if (building.team == 0 || !map.fog) return true;
    return map.fog->building_shown(building.origin, building.bsize);
}

MapPicker::Pick MapPicker::pick(const GameMap& map, Vec2 w) {
    Pick out;
    float unit_y = 0.0f;
    for (const Ref<Mob>& ref : map.mobs) {
        Mob* m = ref.get();
        if (!m || !m->alive || !seen(map, *m)) continue;
        const std::optional<Rect2> r = picture_rect(*m);
        if (r && holds(grown(*r, UNIT_GROW), w)) keep_front(out.unit, unit_y, m);
    }
    for (const Ref<Relic>& ref : map.relics()) {
        Relic* r = ref.get();
        if (!r || !r->on_ground() || !r->visible()) continue;
        const std::optional<Rect2> rect = picture_rect(*r);
        if (!rect || !holds(grown(*rect, RELIC_GROW), w)) continue;
        const float y = depth(*r);
        // A relic must be strictly in front to win: with a unit at depth 120, a relic at 120 loses
        // and one at 121 replaces it. Clearing the unit keeps at most one of the two set.
        if ((!out.unit || y > unit_y) && (!out.relic || y > depth(*out.relic))) {
            out.relic = r;
            out.unit = nullptr;
            unit_y = y;
        }
    }
    if (out.unit || out.relic) return out;

    const Vec2i cell = Iso::to_cell(w);
    float b_y = 0.0f;
    const auto try_building = [&](MapBuilding* b, bool own) {
        if (!b || !b->alive) return;
        if (!own && !seen(map, *b)) return;
        bool hit = footprint_holds(*b, cell);
        // The player's own farm answers only to its footprint, so a tap on a part of its picture
        // outside those cells does not select it. Other buildings are also hit through their
        // picture.
        if (!hit && !(own && b->is_farm())) {
            const std::optional<Rect2> r = picture_rect(*b);
            hit = r && holds(*r, w);
        }
        if (hit) keep_front(out.building, b_y, b);
    };
    // One b_y serves both loops, so own and foreign buildings compete by depth; on a tie the own
    // one, met first, stays.
    for (const Ref<MapBuilding>& b : map.buildings) try_building(b.get(), true);
    for (const Ref<MapBuilding>& b : map.foes) try_building(b.get(), false);
    if (out.building) return out;

    if (!map.resources) return out;
    float r_y = 0.0f;
    // A spot standing on another cell can have a picture that covers the point, so a block of 7 by
    // 7 cells is searched: for cell 10, from 9 to 15 on each axis.
    for (int i = -RES_BACK; i <= RES_AHEAD; ++i) {
        for (int j = -RES_BACK; j <= RES_AHEAD; ++j) {
            ResNode* spot = map.resources->at({cell.x + i, cell.y + j});
            if (!spot || !spot->alive) continue;
            const std::optional<Rect2> r = picture_rect(*spot);
            if (r && holds(grown(*r, RES_GROW), w)) keep_front(out.res, r_y, spot);
        }
    }
    ResNode* under = map.resources->at(cell);
    // Replaces whatever the search found, and needs no picture hit: being on the tapped cell is
    // enough.
    if (under && under->alive && dynamic_cast<FishNode*>(under)) out.res = under;
    return out;
}

}  // namespace quill
