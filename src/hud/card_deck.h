#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "hud/command_card.h"

namespace quill {

class Building;
class Controller;
class GameMap;

// Which command cards a selection shows, in their order, and how they are
// paged: a finished building's own cards (training, trade, reseeding,
// technologies, the gate lock, repair), the ground-attack cards of selected
// siege, then the buildings of the current build tab, available before
// locked. It reads the map and the controller and keeps nothing, so the
// display calls it on each refresh and tests call it without widgets.
class CardDeck {
public:
    static constexpr int TABS = 3;
    static constexpr std::array<std::string_view, TABS> TAB_NAMES = {"Economy", "Military", "Defense"};
    static constexpr float CARD_STEP = 210.0f;  // a card and its gap, design pixels
    static constexpr float CARD_GAP = 10.0f;
    static constexpr int UNLAID_PER_PAGE = 4;
    static constexpr double REPAIR_SLACK = 0.5;

    static const std::vector<std::string_view>& tab_kinds(int tab);
    // The tab's kinds as a selection shows them (a town centre leaves some out).
    static std::vector<std::string_view> shown_kinds(int tab, bool town_centre);
    static bool shows_build_tabs(const Controller& controller);

    static std::vector<CommandCard> cards(GameMap& map, Controller& controller, int build_tab);
    // What makes the cards change between selections (see the display's sync).
    static std::string signature(const GameMap& map, const Controller& controller);
    // The page key: the selected building and the tab.
    static std::string page_key(const Controller& controller, int build_tab);

    static int per_page(float strip_width, float s);
    static int page_count(int cards, int per_page);

private:
    static void building_cards(GameMap& map, Controller& controller, Building& b, std::vector<CommandCard>& out);
    static CommandCard tech_card(GameMap& map, Controller& controller, int tech);
};

}  // namespace quill
