#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_setup.h"
#include "engine/vec2.h"

namespace quill {

class Building;
class GameMap;

// The start of a new offline match on a freshly generated map: the match's
// choices from the settings (mode, victory, reveal, starting stock, the
// civilization's start, the opponent), the finished Town Center, the
// resources round the start cell in the order both devices of an online
// match share, the starting villagers and soldiers, the computer players,
// the population, the wild packs (the director's) and the fog. Main calls
// it after generation; tests call it to start a whole match without menus.
class MatchStart {
public:
    static constexpr int TC_BACK = 2;  // the Town Center's origin, up and left of the start
    static constexpr int START_VILLAGERS = 5;
    static constexpr int START_SOLDIERS = 2;
    static constexpr std::string_view START_SOLDIER = "74";

    // Values that win over the settings when not empty (the benchmark run's).
    struct Overrides {
        std::string opponent;
        std::string reveal;
    };

    // The start cell of a match: the map's middle.
    static Vec2i centre_of(const GameMap& map);
    static void offline(GameMap& map, Vec2i centre, const Overrides& overrides = {});
    // An online match on the shared seed: both Town Centers (the other's as
    // a building of `other_seat`), the resources round both start cells in
    // the order both devices share, the own units at the own cell; no
    // computer players. Answers the own and the other Town Center.
    static std::pair<Building*, Building*> online(GameMap& map, const std::array<Vec2i, 2>& starts, int slot,
                                                  int other_seat);

private:
    // The player's villagers and soldiers, and the civilization's start, at a cell.
    static void start_units(GameMap& map, Vec2i centre);
    // Whether any computer player could be started.
    static bool start_rivals(GameMap& map, Vec2i centre, const std::vector<GameSetup::AiEntry>& players);
};

}  // namespace quill
