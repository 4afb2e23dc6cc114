#pragma once
#include <string>

#include "units/res_node.h"

namespace quill {

// The food an animal leaves when it dies: gathered at the hunting rate,
// blocks nothing, and rots away LIFE game seconds after the kill, fading
// over the last FADE_FROM seconds. Not kept by saved games: a carcass is a
// passing thing, and a loaded game has none.
class Carcass : public ResNode {
public:
    static constexpr double LIFE = 160.0;
    static constexpr double FADE_FROM = 12.0;

    // What the dead animal leaves: where it fell, its food, and the death
    // animation whose last frame in its facing is the carcass's picture.
    struct Source {
        Vec2 tp;
        int food = 0;
        int facing = 0;
        std::string death_key;
    };

    using ResNode::ResNode;

    double life = LIFE;

    void setup_carcass(const Source& animal);
    std::string label() const override { return "Carcass"; }
    void apply_picture(const ResourceArt* art) override;
    // Ages it; false once the map must remove it.
    bool tick(double dt) override;
    // Lost with a saved game.
    std::string_view save_list() const override { return {}; }

private:
    int _facing = 0;
    std::string _death_key;
};

}  // namespace quill
