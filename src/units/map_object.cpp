/*
 * Answers what other objects ask of a map object: its alliance group, whether it is hostile to a
 * seat, how far away it is and what area it draws. Distances run to the footprint when there is
 * one, and to the tile position otherwise.
 */
#include "units/map_object.h"

#include <algorithm>

#include "core/iso.h"
#include "core/path_grids.h"
#include "engine/sprite.h"
#include "units/game_map.h"

namespace quill {

namespace {

void grow(std::optional<Rect2>& acc, const Rect2& r) { acc = acc ? acc->merge(r) : r; }

// An invisible item returns before its children are visited, so its whole subtree adds nothing.
// acc stays empty until something with bounds is met.
void collect(const CanvasItem& item, const Transform2D& xf, std::optional<Rect2>& acc) {
    if (!item.visible()) return;
    if (std::optional<Rect2> b = item.local_bounds()) grow(acc, xf.xform_rect(*b));
    for (const auto& child : item.children()) {
        if (!child->is_canvas_item()) continue;
        const auto& c = static_cast<const CanvasItem&>(*child);
        collect(c, xf * c.local_transform(), acc);
    }
}

}  // namespace

void MapObject::place(Vec2 tile) {
    tp = tile;
    set_position(Iso::to_world(tile));
}

int MapObject::group() const {
    if (!map) return team;
    return map->alliances.group_of(team).value_or(team);
}

bool MapObject::hostile_to(int seat) const { return map ? map->hostile(team, seat) : Alliances{}.hostile(team, seat); }

Vec2 MapObject::nearest_point(Vec2 from) const {
    const std::optional<Recti> f = footprint();
    if (!f) return tp;
    // Cells are centred on whole coordinates: a 2 by 2 footprint at (4, 4) spans 3.5 to 5.5, so
    // from (7, 5) the nearest point is (5.5, 5).
    const float x0 = float(f->x) - 0.5f, y0 = float(f->y) - 0.5f;
    return {std::clamp(from.x, x0, x0 + float(f->w)), std::clamp(from.y, y0, y0 + float(f->h))};
}

double MapObject::dist_to(Vec2 from) const { return PathGrids::distance(from, nearest_point(from)); }

Sprite& MapObject::body() {
    if (!_body) {
        auto s = std::make_unique<Sprite>("body");
        s->set_centered(false);
        _body = add_child(std::move(s));
    }
    return *_body;
}

std::optional<Rect2> MapObject::drawn_rect() const {
    std::optional<Rect2> acc;
    collect(*this, global_transform(), acc);
    return acc;
}

}  // namespace quill
