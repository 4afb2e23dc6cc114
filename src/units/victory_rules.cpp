/*
 * Runs the Wonder and relic countdowns and reports the nearer one for display. Both go through
 * count, which starts, lowers or resets the value it is given. A negative value means not running,
 * and years_left and which rely on that convention.
 */
#include "units/victory_rules.h"

#include <algorithm>
#include <cmath>

#include "units/game_map.h"
#include "units/map_building.h"
#include "units/relic.h"

namespace quill {

bool VictoryRules::wonder_stands() const {
    for (const Ref<MapBuilding>& b : map.buildings) {
        if (b && b->alive && b->done && b->kind == "wonder") return true;
    }
    return false;
}

bool VictoryRules::holds_every_relic() const {
    const auto& relics = map.relics();
    // all_of is true for an empty range, so without this a map with no relics would start the
    // countdown.
    if (relics.empty()) return false;
    // A relic that no longer exists is not held.
    return std::all_of(relics.begin(), relics.end(), [&](const Ref<Relic>& r) { return r && map.relic_held(*r); });
}

bool VictoryRules::count(double& left, bool holds, int years, const char* text, const char* reason, double dt) {
    if (!holds) {
        left = NOT_RUNNING;
    } else if (left < 0.0) {
        // The first tick only starts the count.
        left = years * GameSetup::YEAR / Rules::GAME_SPEED;
        map.post(text, {static_cast<int64_t>(years)}, "good");
    } else {
        left -= dt;
        if (left <= 0.0) {
            map.win(reason);
            return true;
        }
    }
    return false;
}

void VictoryRules::tick(double dt) {
    // Online each device holds its own copies of the relics: such a win could not be shared.
    if (map.finished || map.victory_kind != "standard" || map.online()) return;
    if (count(wonder_left, wonder_stands(), GameSetup::WONDER_YEARS, "Your Wonder stands: hold it for %d years to win.",
              "wonder", dt)) {
        // A Wonder win ends the step here, so the relic countdown cannot call win again in the
        // same tick.
        return;
    }
    count(relic_left, holds_every_relic(), GameSetup::RELIC_YEARS,
          "Your Monasteries hold every relic: keep them for %d years to win.", "relics", dt);
}

int VictoryRules::years_left() const {
    double left = -1.0;
    if (wonder_left >= 0.0) left = wonder_left;
    if (relic_left >= 0.0 && (left < 0.0 || relic_left < left)) left = relic_left;
    if (left < 0.0) return -1;
    // A remainder worth 1.2 years shows as 2, so the display does not reach 0 while time is left.
    return static_cast<int>(std::ceil(left * Rules::GAME_SPEED / GameSetup::YEAR));
}

std::string VictoryRules::which() const {
    // On a tie the Wonder is named; years_left gives the same number for either.
    if (wonder_left >= 0.0 && (relic_left < 0.0 || relic_left >= wonder_left)) return "Wonder";
    if (relic_left >= 0.0) return "Relics";
    return {};
}

}  // namespace quill
