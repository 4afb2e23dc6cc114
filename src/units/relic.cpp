/*
 * Moves one relic between lying on the ground, being carried and being kept. pick_up, drop and
 * store each write both handles as well as the visibility, so after any of them at most one handle
 * is set and on_ground() agrees with what is drawn.
 */
#include "units/relic.h"

#include <cmath>

#include "core/path_grids.h"
#include "core/resource_art.h"
#include "units/fallback_picture.h"

namespace quill {

void Relic::setup(Vec2 tile, const ResourceArt* art) {
    set_art(art);
    const ResourceArt::Anim* a = art ? art->anim(ANIM) : nullptr;
    // An animation can be listed yet hold no pictures; frames must be tested before frames[0] is
    // read.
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
    // Keeps three decimals: 12.34567 is saved as 12.346.
    row = JsonValue::array({std::round(tp.x * 1000.0) / 1000.0, std::round(tp.y * 1000.0) / 1000.0});
}

}  // namespace quill
