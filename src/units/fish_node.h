#pragma once
#include "units/frame_player.h"
#include "units/res_node.h"

namespace quill {

// A school of fish: a resource of kind "fish" that animates and blocks
// nothing. `variant` and `uid` are the rules unit id of its kind; its idle
// animation plays in game time, from a random frame (the app's generator:
// the look is not part of the shared world).
class FishNode : public ResNode {
public:
    static constexpr int RING_SEGMENTS = 20;
    static constexpr float RING_RX = 15.0f;
    static constexpr float RING_RY = 7.5f;

    using ResNode::ResNode;

    int uid = 455;

    void setup_fish(int uid, Vec2i cell, int amount);
    std::string label() const override { return "Fish"; }
    void apply_picture(const ResourceArt* art) override;
    // False once the school is spent or taken off.
    bool tick(double dt) override;

    int frame() const { return _anim.frame(); }
    // "u<id>_idle_blue": the unit's idle animation.
    static std::string anim_key(int uid);

private:
    FramePlayer _anim;
};

}  // namespace quill
