#pragma once
#include <string_view>

#include "hud/hud_dialog.h"

namespace quill {

class GameMap;
class Hud;

// The market: the player's gold and fee, and for food, wood and stone what
// selling or buying 100 brings or costs now. Filled again at every opening
// and after every trade, so what it shows is always current.
class MarketDialog : public HudDialog {
public:
    static constexpr std::string_view NAME = "barter";
    static constexpr int LOT = 100;
    static constexpr Color TRADE_FILL{0.3f, 0.26f, 0.14f, 1.0f};

    MarketDialog(GameMap& map, Hud& hud, float s);

    void fill();
    // Sells or buys one lot; a refusal shows as a warning.
    void trade(std::string_view res, bool sell);

private:
    GameMap& _map;
    Hud& _hud;
};

}  // namespace quill
