#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The new-game choices: their value lists with English display names, the
// readers and writers of their keys in game.cfg, and the starting stock.
// Class-level only; each reader opens the file afresh.
class GameSetup {
public:
    struct MapSize {
        std::string_view name;  // display name; the setting holds it in lower case
        int tiles;              // cells on a side
    };
    // One computer player of the new game.
    struct AiEntry {
        int civ = 0;   // 0: a random civilization
        int team = 0;  // 0: no team
        bool operator==(const AiEntry&) const = default;
    };
    // Resource name to amount, as the map keeps its stock.
    using Stock = std::map<std::string, int, std::less<>>;

    static constexpr std::array<std::string_view, 2> MODES = {"standard", "deathmatch"};
    static constexpr std::array<std::string_view, 2> MODE_NAMES = {"Random Map", "Death Match"};
    static constexpr std::array<std::string_view, 3> RESOURCES = {"low", "medium", "high"};
    static constexpr std::array<std::string_view, 3> RESOURCE_NAMES = {"Low", "Medium", "High"};
    static constexpr std::array<std::string_view, 2> VICTORIES = {"standard", "conquest"};
    static constexpr std::array<std::string_view, 2> VICTORY_NAMES = {"Standard", "Conquest"};
    static constexpr std::array<std::string_view, 3> REVEALS = {"normal", "explored", "all"};
    static constexpr std::array<std::string_view, 3> REVEAL_NAMES = {"Normal", "Explored", "All visible"};
    static constexpr std::array<MapSize, 6> MAP_SIZES = {{
        {"Tiny", 120},
        {"Small", 144},
        {"Medium", 168},
        {"Normal", 200},
        {"Large", 220},
        {"Giant", 240},
    }};
    static constexpr int DEFAULT_MAP_TILES = 200;
    static constexpr int MAX_AI = 4;
    static constexpr int MAX_AI_CIV = 18;
    static constexpr int MAX_TEAM = 4;
    static constexpr int WONDER_YEARS = 200;
    static constexpr int RELIC_YEARS = 200;
    static constexpr double YEAR = 3.0;  // classic seconds per year

    static std::string load_mode();
    static std::string load_resources();
    static std::string load_victory();
    static std::string load_reveal();
    // The lower-case name of a MAP_SIZES entry.
    static std::string load_map_size();
    static int load_map_tiles();
    // An empty list means raids instead of computer players.
    static std::vector<AiEntry> load_ai();
    static int load_player_team();

    // A failed save is not reported to the player; false is for callers
    // that want to know.
    static bool save_mode(std::string_view mode);
    static bool save_resources(std::string_view level);
    static bool save_victory(std::string_view victory);
    static bool save_reveal(std::string_view reveal);
    static bool save_map_size(std::string_view name);
    // Entries of an earlier, longer list stay in the file but are not read.
    static bool save_ai(const std::vector<AiEntry>& players);
    static bool save_player_team(int team);

    // Cells on a side of a lower-case map size name; 200 when unknown.
    static int map_tiles(std::string_view name);
    static Stock stock(std::string_view level, std::string_view mode);
};

}  // namespace quill
