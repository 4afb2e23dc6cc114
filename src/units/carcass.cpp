/*
 * Turns a dead animal's data into a food node that shows the end of its death animation and counts
 * down its own life.
 */
#include "units/carcass.h"

#include <algorithm>

#include "core/iso.h"
#include "core/path_grids.h"
#include "core/resource_art.h"
#include "engine/sprite.h"
#include "units/fallback_picture.h"
#include "units/frame_player.h"

namespace quill {

void Carcass::setup_carcass(const Source& animal) {
    setup("food", PathGrids::cell_of(animal.tp), std::max(0, animal.food));
    rname = "carcass";
    hunt = true;
    _facing = animal.facing;
    _death_key = animal.death_key;
    // Where the animal fell, not the cell's centre.
    tp = animal.tp;
    set_position(Iso::to_world(animal.tp));
}

void Carcass::apply_picture(const ResourceArt* art) {
    // Null art, an empty key, a key with no animation and a row without frames all end at the
    // fallback picture.
    const ResourceArt::Anim* a = art && !_death_key.empty() ? art->anim(_death_key) : nullptr;
    if (a) {
        FramePlayer death(*a);
        bool mirror = false;
        const int row = FramePlayer::row_for(_facing, death.rows(), mirror);
        const int n = death.frames_in(row);
        if (n > 0) {
            death.set_frame(n - 1);
            death.show(body(), row, mirror);
            return;
        }
    }
    FallbackPicture::apply(body(), "carcass");
}

bool Carcass::tick(double dt) {
    life -= dt;
    // With 3 seconds left, 3 / 12 gives 0.25 opacity; above 12 the clamp holds it at 1.
    set_modulate(modulate().with_alpha(float(std::clamp(life / FADE_FROM, 0.0, 1.0))));
    return life > 0.0 && alive;
}

}  // namespace quill
