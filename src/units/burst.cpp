/*
 * Plays a picture strip once, choosing each frame from the accumulated real time, so a long step
 * skips pictures instead of stretching the effect.
 */
#include "units/burst.h"

#include <cmath>

#include "core/iso.h"
#include "core/resource_art.h"

namespace quill {

Burst* Burst::at(CanvasItem& layer, Vec2 tile, const ResourceArt* art) {
    const int frames = art ? art->missile_frames("burst") : 0;
    if (frames <= 0) return nullptr;
    auto b = std::make_unique<Burst>("burst");
    if (!art->apply_missile(*b, "burst", 0)) return nullptr;
    b->_art = art;
    b->_frames = frames;
    b->set_position(Iso::to_world(tile));
    b->set_z_index(IN_FRONT);
    return layer.add_child(std::move(b));
}

void Burst::process(double real_dt) {
    if (_frames <= 0 || is_queued_for_deletion()) return;
    _clock += std::max(real_dt, 0.0);
    // With 0.12 seconds on the clock, 0.12 / 0.05 = 2.4 floors to frame 2; a two-frame strip would
    // end here.
    const int f = int(std::floor(_clock / SECONDS_PER_FRAME));
    if (f >= _frames) {
        queue_free();
        return;
    }
    if (f != _shown && _art) _art->apply_missile(*this, "burst", f);
    _shown = f;
}

}  // namespace quill
