#include "units/relic.h"

#include <cmath>

#include "core/path_grids.h"
#include "core/resource_art.h"
#include "units/fallback_picture.h"
#include "units/game_map.h"

namespace quill {

void Relic::setup(Vec2 tile, const ResourceArt* art) {
    set_art(art);
    const ResourceArt::Anim* a = art ? art->anim(ANIM) : nullptr;
    if (a && !a->frames.empty() && !a->frames[0].empty()) {
        play(ANIM);
    } else {
        FallbackPicture::apply(body(), "relic");
    }
    place(tile);
}

Vec2i Relic::cell() const { return PathGrids::cell_of(tp); }

void Relic::pick_up(Node& unit) {
    carrier = Ref<Node>(unit);
    holder.reset();
    hide();
}

void Relic::drop(Vec2 tile) {
    carrier.reset();
    holder.reset();
    show();
    place(tile);
}

void Relic::store(Node& building) {
    carrier.reset();
    holder = Ref<Node>(building);
    hide();
}

void Relic::save_row(JsonValue& row) const {
    row = JsonValue::array({std::round(tp.x * 1000.0) / 1000.0, std::round(tp.y * 1000.0) / 1000.0});
}

Relic* Relic::restore(GameMap& map, const JsonValue& row) {
    if (!row.is_array() || row.size() != 2 || !row[0].is_number() || !row[1].is_number()) return nullptr;
    const double x = Json::as_double(row[0], NAN), y = Json::as_double(row[1], NAN);
    if (!map.on_map(x, y)) return nullptr;
    return map.add_relic({float(x), float(y)});
}

}  // namespace quill
