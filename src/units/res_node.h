#pragma once
#include <string>

#include "engine/vec2.h"
#include "units/map_object.h"

namespace quill {

class ResourceArt;
class Shape;

// One resource on one cell: a tree, a berry bush, a gold or a stone mine
// (and, through its subclasses, a fish school or a carcass). Gatherers take
// from `amount` directly and ask the map to remove it at 0; only the map's
// resource registry makes and frees these, and it sets the base's `alive`
// false on removal, so valid() on a held Ref tells a spent spot. Drawn at
// its cell's screen point; a yellow footprint diamond shows while it is
// selected or flashed. The flash runs in real time (the node's process),
// the rest in game time. Its tile position is its cell's centre; it takes
// no damage and has no seat of its own.
class ResNode : public MapObject {
public:
    static constexpr double DIAMOND_SCALE = 0.9;
    static constexpr double BLINK = 0.25;  // real seconds to dim or to light
    static constexpr int BLINKS = 2;
    static constexpr float DIM = 0.2f;

    std::string kind = "wood";
    Vec2i cell;
    int amount = 100;
    std::string rname;
    int variant = 0;
    bool hunt = false;
    bool selected = false;

    using MapObject::MapObject;

    void setup(std::string kind, Vec2i cell, int amount);
    // The selection card's title, in English.
    virtual std::string label() const;
    // Its picture from the catalogue (`rname`, `variant`), or a stand-in.
    virtual void apply_picture(const ResourceArt* art);

    void set_selected(bool v);
    void flash();
    bool flashing() const { return _flash_t >= 0.0; }
    // The diamond, null until first needed.
    const Shape* mark() const { return _mark; }

    void process(double real_dt) override;

    // A "res" row: picture set, variant (a school's rules unit), column,
    // row, amount.
    std::string_view save_list() const override { return "res"; }
    void save_row(JsonValue& row) const override;

private:
    // Makes or re-shows the diamond: a running flash stops, opacity 1.
    Shape& show_mark();

    Shape* _mark = nullptr;  // child node, owned by this node
    double _flash_t = -1.0;  // real seconds into the flash, -1 when none
};

}  // namespace quill
