#include "units/relic.h"

#include "core/iso.h"
#include "core/path_grids.h"
#include "core/resource_art.h"
#include "units/fallback_picture.h"
#include "units/frame_player.h"

namespace quill {

void Relic::setup(Vec2 tile, const ResourceArt* art) {
    const ResourceArt::Anim* a = art ? art->anim(ANIM) : nullptr;
    FramePlayer idle = a ? FramePlayer(*a) : FramePlayer();
    if (idle.frames_in(0) > 0) {
        idle.show(*this, 0);
    } else {
        FallbackPicture::apply(*this, "relic");
    }
    place(tile);
}

void Relic::place(Vec2 tile) {
    tp = tile;
    set_position(Iso::to_world(tile));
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

}  // namespace quill
