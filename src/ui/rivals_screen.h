#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "ui/menu_screen.h"

namespace quill {

class Hud;
class Label;
class Rival;
class VBox;

// The computer players' books: per player and resource where its stock came
// from and went, and whether that adds up. Filled when built and again
// every REFRESH real seconds while it shows.
class RivalsScreen : public MenuScreen {
public:
    static constexpr double REFRESH = 0.5;
    static constexpr double MIN_MINUTES = 0.1;
    static constexpr int64_t FAIR_SLACK = 10;
    static constexpr int COLUMNS = 7;

    // One player's books: per resource (wood, food, gold, stone) the stock,
    // gathered, gathered a minute, spent, market, free and unexplained.
    struct Books {
        std::array<std::array<int64_t, COLUMNS>, 4> rows{};
        int64_t offset = 0;  // the unexplained amounts, without their signs
        bool fair = true;    // nothing free and an offset of FAIR_SLACK or less
    };

    // What a player's rule scripts add below its table (the rules that
    // could not be read and those that fired); nothing until they exist.
    static inline std::function<void(Rival&, VBox& below, float u)> script_lists;
    // What `main` plugs in: two lines, the words no host served and the
    // rules that fired, for a player whose scripts run.
    static void rule_lists(Rival& r, VBox& below, float u);
    static constexpr std::size_t LISTED = 40;

    RivalsScreen();

    Hud* hud = nullptr;

    static Books books(const JsonValue& audit, double minutes);
    // "Computer player %d - %s - %s - %s - %s"; `group` is the seat's alliance group.
    static std::string heading(int seat, const std::string& civ, int age, std::optional<int> group, const Books& b);
    static std::string civ_name(int civ);

    void fill();
    // Each player's heading, in the order of the map's computer players.
    std::vector<std::string> headings() const;

    void process(double real_dt) override;

protected:
    void build() override;

private:
    struct Player {
        int seat = 0;
        Label* heading = nullptr;
        Label* detail = nullptr;
        std::array<std::array<Label*, COLUMNS>, 4> cells{};
    };
    std::vector<Player> _players;
    double _since = 0.0;
};

}  // namespace quill
