#pragma once
#include <string>

#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/vec2.h"

namespace quill {

class Node;
class ResourceArt;

// A relic: on the ground (shown), carried by a monk (hidden; the monk's
// picture shows it) or kept in a building (hidden; it earns gold there).
// The map makes relics and keeps them for the whole match; the carrier and
// the keeper are weak handles, so a freed monk or building reads as none.
class Relic : public Sprite {
public:
    using Sprite::Sprite;

    // Gold a kept relic earns per conversion-clock second (0.75 a game second).
    static constexpr double GOLD_RATE = 0.5;
    static constexpr const char* ANIM = "u285_idle_blue";

    Vec2 tp;
    bool alive = true;
    Ref<Node> carrier;
    Ref<Node> holder;

    // Shows its idle picture, standing at a tile position.
    void setup(Vec2 tile, const ResourceArt* art);
    bool on_ground() const { return !carrier.valid() && !holder.valid(); }
    void pick_up(Node& unit);
    void drop(Vec2 tile);
    // The building adds the relic to its own list.
    void store(Node& building);

    Vec2i cell() const;

private:
    void place(Vec2 tile);
};

}  // namespace quill
