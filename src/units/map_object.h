#pragma once
#include <optional>
#include <string_view>

#include "core/class_table.h"
#include "engine/canvas_item.h"
#include "engine/json.h"
#include "engine/rect2.h"
#include "engine/ref.h"
#include "engine/vec2.h"

namespace quill {

class GameMap;
class Sprite;

// Base of everything that stands or moves on the map: units, buildings,
// resource spots, relics, projectiles, tombstones. It is the simulation
// object; what it shows is held below it (a "body" sprite made on first
// need, markers, shapes), so one drawing base serves every kind and the
// animated Unit can stand under both Mob and Relic.
//
// The base carries what projectiles, soldiers, monks and the online relay
// ask of any target, so none of them casts: the seat and its alliance
// group, hit points, one damage entry point, the nearest point of the
// footprint and the distance to it, one aliveness test, the map, and the
// object number the relay names it by. Each kind writes its own row of the
// saved game (save_list, save_row) and reads back what making it left out
// (restore_row); the kinds that are made from a row have a static restore
// (Mob::restore), and the saved game's lists check every row first.
//
// Lifetime: the object is a node under one of the map's layers, so the
// scene tree owns it; the map's lists and every other holder name it
// through Refs (see GameMap).
class MapObject : public CanvasItem {
public:
    using CanvasItem::CanvasItem;

    // Set when the map takes the object; null for an object off any map.
    GameMap* map = nullptr;
    int team = 0;  // seat: 0 player, 1 to 4 rivals, 9 wild
    // Fractional cell. Moved through place(), which keeps the map's target
    // index and the drawing in step; readers may use it freely.
    Vec2 tp;
    double hp = 1.0;
    double max_hp = 1.0;
    // False from the moment the object dies, is used up or destroyed.
    bool alive = true;
    // The online relay's number of the object; 0 while not numbered.
    int nid = 0;
    // The online opponent's object, moved by its snapshots.
    bool ghost = false;

    // The object exists and lives: the one test before every use of a held
    // reference (a target, a job's site, a shooter).
    static bool valid(const MapObject* o) { return o && o->alive; }
    template <class T>
    static bool valid(const Ref<T>& r) {
        return valid(static_cast<const MapObject*>(r.get()));
    }

    // One step of `dt` game seconds. True while the object stays on the
    // map; false when it is spent, and the map then takes it off its list
    // and frees it at once. Deaths and destructions have their own paths
    // (a unit's die, a building's destruction), so a live unit or building
    // always answers true. Ghosts are not ticked (see Mob::ghost_tick).
    virtual bool tick(double dt) {
        (void)dt;
        return true;
    }

    // Puts it at a tile position: the drawing follows, and so does the
    // map's target index for the kinds it holds.
    virtual void place(Vec2 tile);

    // The seat's alliance group on the object's map (the seat itself off a
    // map or for a seat without one).
    int group() const;
    bool hostile_to(int seat) const;

    // Damage by attack class; none by default.
    virtual ClassTable armor() const { return {}; }
    // The one way in for damage from blows, missiles, splash and the
    // relay's hit reports; the attacker may be none. Things that cannot be
    // hurt ignore it.
    virtual void take_damage(double amount, MapObject* attacker) {
        (void)amount;
        (void)attacker;
    }

    // The cells a building covers; none for a thing measured at its point.
    virtual std::optional<Recti> footprint() const { return std::nullopt; }
    // The point of the object nearest to `from`: a footprint widened by half
    // a cell, else the tile position.
    Vec2 nearest_point(Vec2 from) const;
    double dist_to(Vec2 from) const;
    virtual bool is_building() const { return false; }

    // Which list of the saved game the object is written to ("mobs", "res",
    // "relics", "buildings", "foes"); empty for the kinds never saved.
    virtual std::string_view save_list() const { return {}; }
    // Writes the kind's row into `row` (an object or a list, as the kind's
    // list holds them); restore_row reads back what the making left out,
    // from a row already checked.
    virtual void save_row(JsonValue& row) const { (void)row; }
    virtual void restore_row(const JsonValue& row) { (void)row; }

    // Conversion auras of monks working on it go (the monks put them there).
    virtual void remove_auras() {}

    // The picture, made on first call: a sprite child drawn at the object's
    // foot point.
    Sprite& body();
    Sprite* body_if_made() const { return _body; }

    // What the object draws, in the map's world pixels: its own bounds and
    // those of its drawing descendants. Empty when it draws nothing.
    virtual std::optional<Rect2> drawn_rect() const;

private:
    friend class TargetIndex;
    Sprite* _body = nullptr;  // child node, owned by this node
    // Its entry in the map's target index; -1 when not held there.
    mutable int _index_slot = -1;
};

}  // namespace quill
