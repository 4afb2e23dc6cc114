#pragma once
#include <string>

namespace quill {

class Building;
class Controller;
class GameMap;

// What the selection card shows for the selection now: title, the icon's
// key, the health and progress bars with their texts, and the body text,
// all in the player's language. A function of the selection and the map;
// the card makes its picture again only when the icon key changes.
class SelectionInfo {
public:
    static constexpr double HINT_UNTIL = 240.0;  // game seconds of the opening hint
    static constexpr double RELIC_GOLD = 0.5 * 1.5;

    std::string title;
    std::string icon;  // "u:villager", "u:74", "g:pop", "b:house:1:0", ...
    bool health = false;
    double hp = 0.0;
    double max_hp = 0.0;
    std::string health_text;
    bool progress = false;
    double fraction = 0.0;
    std::string progress_text;
    std::string body;

    static SelectionInfo of(const GameMap& map, const Controller& controller);
    static std::string building_text(const GameMap& map, const Building& b);
    static std::string village_text(const GameMap& map);

private:
    void set_health(double hp, double max_hp);
    void set_progress(const GameMap& map, const Building& b);
};

}  // namespace quill
