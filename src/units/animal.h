#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/vec2.h"
#include "units/mob.h"

namespace quill {

class GameMap;

// A wild animal of the wild seat: a wolf, a boar or a deer. It wanders
// round its home; wolves and boars go for the player's units that come
// near and give up when drawn far from home; a deer runs from whoever hurts
// it; boars and deer leave their food where they fall. Its own timers draw
// from the process-wide stream, never the match's.
class Animal : public Mob {
public:
    static constexpr double SCAN_EVERY = 0.6;
    static constexpr double LEASH = 22.0;  // tiles from home past which a chase may end
    static constexpr double LET_GO = 6.0;  // ... when the prey is this far ahead
    static constexpr int WANDER = 6;       // cells from home, on each axis
    static constexpr int WANDER_TRIES = 4;
    static constexpr double FLEE = 7.0;
    static constexpr double FORGET_AFTER = 10.0;  // game seconds an unreachable prey is left alone
    static constexpr int DEER_PICTURE = 65;

    using Mob::Mob;

    // Null for a kind the definitions do not hold.
    static std::unique_ptr<Animal> make(GameMap& map, std::string_view kind);

    Vec2 home;
    double wait = 0.0;

    bool setup(GameMap& map, std::string_view kind);
    void place_home(Vec2 tile);
    int food() const;
    double scan_in() const { return _scan; }
    // The prey it could not reach and leaves alone for now.
    const MapObject* shunned() const { return _shun.get(); }

    std::string anim(std::string_view action) const override;
    std::string hit_effect() const override;
    std::string death_effect() const override;
    void on_hurt(MapObject* attacker) override;
    std::optional<Carcass::Source> leaves_carcass() const override;
    bool go_to(Vec2i c) override;
    bool tick(double dt) override;
    // Paths every animal has asked for since the run began, for the benchmarks.
    static int64_t& path_requests();

    void save_row(JsonValue& row) const override;
    void restore_row(const JsonValue& row) override;

private:
    void _wander(double dt);

    double _scan = 0.0;
    double _aggro = 0.0;
    std::optional<int> _food;
    Ref<MapObject> _shun;
    double _shun_until = 0.0;
};

}  // namespace quill
