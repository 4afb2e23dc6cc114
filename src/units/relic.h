#pragma once
#include <string>

#include "engine/ref.h"
#include "engine/vec2.h"
#include "units/unit.h"

namespace quill {

class Node;
class ResourceArt;

// A relic: on the ground (shown), carried by a monk (hidden; the monk's
// picture shows it) or kept in a building (hidden; it earns gold there).
// The map makes relics and keeps them for the whole match; the carrier and
// the keeper are weak handles, so a freed monk or building reads as none.
class Relic : public Unit {
public:
    using Unit::Unit;

    // Gold a kept relic earns per conversion-clock second (0.75 a game second).
    static constexpr double GOLD_RATE = 0.5;
    static constexpr const char* ANIM = "u285_idle_blue";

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

    // Relics on the ground are saved as their tile positions; carried and
    // kept ones come back with their carrier or keeper.
    std::string_view save_list() const override { return on_ground() ? "relics" : ""; }
    void save_row(JsonValue& row) const override;
};

}  // namespace quill
