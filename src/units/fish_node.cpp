/*
 * Sets up a school of fish and gives it its look: an idle animation picked by unit id, or a
 * placeholder picture, above a faint ring. setup_fish must come before apply_picture, which reads
 * the id it stores.
 */
#include "units/fish_node.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/rng.h"
#include "engine/shape.h"
#include "units/fallback_picture.h"

namespace quill {

std::string FishNode::anim_key(int uid) { return "u" + std::to_string(uid) + "_idle_blue"; }

void FishNode::setup_fish(int uid_, Vec2i cell_, int amount_) {
    setup("fish", cell_, amount_);
    rname = "fish";
    variant = uid_;
    uid = uid_;
}

void FishNode::apply_picture(const ResourceArt* art) {
    const ResourceArt::Anim* a = art ? art->anim(anim_key(uid)) : nullptr;
    if (a) {
        _anim = FramePlayer(*a);
        const int n = _anim.frames_in(0);
        // The frame count is tested first, since a remainder by 0 is undefined.
        if (n > 0) _anim.set_frame(int(Rng::global().next_u32() % uint32_t(n)));
    }
    // Also true for an animation that was found but holds no frames.
    if (_anim.empty()) {
        FallbackPicture::apply(*this, "fish");
    } else {
        _anim.show(*this, 0);
    }
    // The picture may be applied again, so the ring is added only once.
    if (!find_child("ring")) {
        std::array<Vec2, RING_SEGMENTS> pts;
        for (int i = 0; i < RING_SEGMENTS; ++i) {
            const double a = 2.0 * std::numbers::pi * i / RING_SEGMENTS;
            // Points lie 18 degrees apart on an ellipse: i = 0 gives (15, 0) and i = 5 gives (0,
            // 7.5).
            pts[i] = {RING_RX * float(std::cos(a)), RING_RY * float(std::sin(a))};
        }
        auto ring = std::make_unique<Shape>("ring");
        ring->add_polyline(pts, 2.0f, Color{1.0f, 1.0f, 1.0f, 0.3f}, true);
        ring->set_show_behind_parent(true);
        add_child(std::move(ring));
    }
}

void FishNode::tick(double dt) {
    if (_anim.tick(dt, 0)) _anim.show(*this, 0);
}

}  // namespace quill
