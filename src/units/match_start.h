#pragma once
#include <string>
#include <vector>

#include "core/game_setup.h"
#include "engine/vec2.h"

namespace quill {

class GameMap;

// The start of a new offline match on a freshly generated map: the match's
// choices from the settings (mode, victory, reveal, starting stock, the
// civilization's start, the opponent), the resources round the start cell in
// the order both devices of an online match share, and the fog. Main calls
// it after generation; tests call it to start a whole match without menus.
class MatchStart {
public:
    // Values that win over the settings when not empty (the benchmark run's).
    struct Overrides {
        std::string opponent;
        std::string reveal;
    };

    // The start cell of a match: the map's middle.
    static Vec2i centre_of(const GameMap& map);
    static void offline(GameMap& map, Vec2i centre, const Overrides& overrides = {});

private:
    // Whether any computer player could be started.
    static bool start_rivals(GameMap& map, Vec2i centre, const std::vector<GameSetup::AiEntry>& players);
};

}  // namespace quill
