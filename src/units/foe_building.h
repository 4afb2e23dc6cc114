#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/color.h"
#include "engine/tint_mode.h"
#include "units/building.h"

namespace quill {

class MapActor;

// A building of another seat than the player's: a computer player's (seats
// 1 to 4) or, online, the mirror of the opponent's (`ghost`). It keeps the
// player's building's construction, farms, flames, gates and walls, but its
// numbers and looks follow its owner's age and technology state, and it
// trains and researches through its owner rather than the map's economy.
// A site left alone builds itself slowly once its owner has no villagers,
// so a beaten player's last foundations do not stand for ever.
//
// A ghost only shows what the opponent's device reports: it is finished
// without announcement, its damage goes back to that device, and it leaves
// the map only when told (ghost_remove).
class FoeBuilding : public Building {
public:
    static constexpr std::array<int, 4> TC_BY_AGE = {109, 71, 141, 142};
    static constexpr std::array<int, 4> TOWER_BY_AGE = {79, 79, 234, 235};
    static constexpr std::array<Color, 4> OWNER_COLOURS = {Color{1.0f, 0.25f, 0.2f, 1.0f},
                                                           Color{0.3f, 0.9f, 0.3f, 1.0f},
                                                           Color{1.0f, 0.9f, 0.25f, 1.0f},
                                                           Color{0.75f, 0.4f, 1.0f, 1.0f}};
    // The player's colour in the sheets, which a seat's tint takes over.
    static constexpr Color SHEET_COLOUR{0.2f, 0.35f, 1.0f, 1.0f};
    static constexpr double UNATTENDED = 25.0;  // game seconds before a site builds itself
    static constexpr double SELF_BUILD = 0.5;   // of one builder's work
    static constexpr double TRAIN_FLOOR = 0.1;  // game seconds: an owner's time of 0 is not every step
    static constexpr double GHOST_MIN_HP = 0.5;

    explicit FoeBuilding(int age = 0);

    int age = 0;
    double unattended = 0.0;  // game seconds without a builder while a site

    // The seat's shared recolouring (seat - 1 clamped to 0..3).
    static const TintMode& team_material(int seat);
    static int tint_index(int seat);

    MapActor* rv() const;
    int uid_now() const;
    int current_uid() const override { return uid_now(); }

    bool setup(GameMap& map, std::string_view kind, Vec2i origin, bool finished, int seat = 1) override;
    void finish(bool announce) override;
    std::string look_key() const override;
    std::string title() const override;
    bool tick(double dt) override;
    void take_damage(double amount, MapObject* attacker) override;
    void start_research(int tech) override;

    void set_age(int age) override;
    void refresh_stats() override;
    // A computer villager's step of work on this site.
    void help_build(double seconds);
    void ghost_remove();

    void tick_training(double quick) override;
    void tick_research(double quick) override;

    void save_row(JsonValue& row) const override;
    void restore_row(const JsonValue& row) override;

protected:
    const TintMode* tint_mode() const override;

private:
    void _fall();
};

}  // namespace quill
