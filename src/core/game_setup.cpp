/*
 * Turns the new-game choices into keys of the settings file and back, and works out the map side
 * and starting stock that follow from them. Loading checks text against a list of allowed words
 * and numbers against a range, with a default for each key. Saving writes values as given, so the
 * limits are applied when they are next loaded.
 */
#include "core/game_setup.h"

#include <span>

#include "core/game_config.h"
#include "engine/ascii.h"

namespace quill {

namespace {

constexpr std::string_view SECTION = GameConfig::SECTION;

// The setting holds a map size by its name in lower case.
const std::vector<std::string_view>& map_size_keys() {
    // names owns the lower-case text and views points into it, so names must be built first and
    // stay unchanged. Both keep the order of MAP_SIZES, which map_tiles relies on when it uses a
    // key's index to find the size.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& m : GameSetup::MAP_SIZES) v.push_back(Ascii::lower(m.name));
        return v;
    }();
    static const std::vector<std::string_view> views(names.begin(), names.end());
    return views;
}

std::string load_text(std::string_view key, std::string_view def, std::span<const std::string_view> allowed) {
    return GameConfig::load().get_string_in(SECTION, key, def, allowed);
}

// Players count from zero: the stem "ai_civ_" with 1 gives "ai_civ_1", the second player's key.
std::string ai_key(std::string_view stem, int i) { return std::string(stem) + std::to_string(i); }

bool save_text(std::string_view key, std::string_view value) {
    return GameConfig::update({{std::string(key), std::string(value)}});
}

}  // namespace

std::string GameSetup::load_mode() { return load_text("mode", "standard", MODES); }
std::string GameSetup::load_resources() { return load_text("resources", "low", RESOURCES); }
std::string GameSetup::load_victory() { return load_text("victory", "standard", VICTORIES); }
std::string GameSetup::load_reveal() { return load_text("reveal", "normal", REVEALS); }
std::string GameSetup::load_map_size() { return load_text("map_size", "normal", map_size_keys()); }
int GameSetup::load_map_tiles() { return map_tiles(load_map_size()); }

std::vector<GameSetup::AiEntry> GameSetup::load_ai() {
    // One read serves the count and all entries, so they come from the same file state.
    const SettingsFile file = GameConfig::load();
    // Without the key there is one computer player; a stored 0 gives the empty list, and a stored
    // 9 is cut to 4.
    const auto count = file.get_int_clamped(SECTION, "ai_count", 1, 0, MAX_AI);
    std::vector<AiEntry> out;
    for (int i = 0; i < count; ++i) {
        AiEntry e;
        e.civ = static_cast<int>(file.get_int_clamped(SECTION, ai_key("ai_civ_", i), 0, 0, MAX_AI_CIV));
        e.team = static_cast<int>(file.get_int_clamped(SECTION, ai_key("ai_team_", i), 0, 0, MAX_TEAM));
        out.push_back(e);
    }
    return out;
}

int GameSetup::load_player_team() {
    return static_cast<int>(GameConfig::load().get_int_clamped(SECTION, "player_team", 0, 0, MAX_TEAM));
}

bool GameSetup::save_mode(std::string_view mode) { return save_text("mode", mode); }
bool GameSetup::save_resources(std::string_view level) { return save_text("resources", level); }
bool GameSetup::save_victory(std::string_view victory) { return save_text("victory", victory); }
bool GameSetup::save_reveal(std::string_view reveal) { return save_text("reveal", reveal); }
bool GameSetup::save_map_size(std::string_view name) { return save_text("map_size", name); }

// The count goes into the same update as the entries, since load_ai uses it to decide how many
// numbered keys to read.
bool GameSetup::save_ai(const std::vector<AiEntry>& players) {
    std::vector<std::pair<std::string, SettingsFile::Value>> values;
    values.emplace_back("ai_count", static_cast<int64_t>(players.size()));
    for (std::size_t i = 0; i < players.size(); ++i) {
        values.emplace_back(ai_key("ai_civ_", static_cast<int>(i)), static_cast<int64_t>(players[i].civ));
        values.emplace_back(ai_key("ai_team_", static_cast<int>(i)), static_cast<int64_t>(players[i].team));
    }
    return GameConfig::update(values);
}

bool GameSetup::save_player_team(int team) { return GameConfig::update({{"player_team", static_cast<int64_t>(team)}}); }

// The match is exact, so "large" gives 220 while "Large" falls through to the default of 200.
int GameSetup::map_tiles(std::string_view name) {
    const auto& keys = map_size_keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == name) return MAP_SIZES[i].tiles;
    }
    return DEFAULT_MAP_TILES;
}

// Death match is tested first and overrides the level: "high" then gives 20000 of each resource,
// not 1000 food. "low" and unknown levels keep the amounts set at the top.
GameSetup::Stock GameSetup::stock(std::string_view level, std::string_view mode) {
    int food = 200, wood = 200, stone = 100, gold = 100;
    if (mode == "deathmatch") {
        food = wood = stone = gold = 20000;
    } else if (level == "medium") {
        food = 500, wood = 500, stone = 300, gold = 300;
    } else if (level == "high") {
        food = 1000, wood = 1000, stone = 700, gold = 700;
    }
    return {{"food", food}, {"wood", wood}, {"stone", stone}, {"gold", gold}};
}

}  // namespace quill
