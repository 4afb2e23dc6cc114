#pragma once
#include <string>

#include "core/game_setup.h"
#include "core/rules.h"

namespace quill {

class GameMap;

// The two countdowns of a standard victory: a finished Wonder held, and
// every relic stored in the player's buildings, each for 200 years. A
// countdown that breaks starts again from its full length the next time
// its condition holds. Both values are saved with the match.
class VictoryRules {
public:
    static constexpr double NOT_RUNNING = -1.0;
    static constexpr double WONDER_TIME = GameSetup::WONDER_YEARS * GameSetup::YEAR / Rules::GAME_SPEED;
    static constexpr double RELIC_TIME = GameSetup::RELIC_YEARS * GameSetup::YEAR / Rules::GAME_SPEED;

    explicit VictoryRules(GameMap& map) : map(map) {}

    GameMap& map;
    // Game seconds left; NOT_RUNNING while the condition does not hold.
    double wonder_left = NOT_RUNNING;
    double relic_left = NOT_RUNNING;

    // Game seconds of one step; nothing once the match is finished or
    // under the conquest victory.
    void tick(double dt);
    // Years left on the shorter running countdown, rounded up; -1 for none.
    int years_left() const;
    // "Wonder", "Relics" or empty: which countdown the display names.
    std::string which() const;

    bool wonder_stands() const;
    bool holds_every_relic() const;

private:
    // True when the countdown ran out (and the match was won).
    bool count(double& left, bool holds, int years, const char* text, const char* reason, double dt);
};

}  // namespace quill
