/*
 * Turns the rule scripts of the data store into a ready interpreter. The texts are read by number,
 * the match settings become define words, and one parse over both gives the rules an engine is
 * built from. A match starts at make, which checks for the needed scripts and refreshes the name
 * tables before handing on to make_from, which takes its texts and its clock as arguments. The
 * loader keeps no state between calls.
 */
#include "ai/ai_loader.h"

#include <utility>
#include <vector>

#include "ai/ai_engine.h"
#include "ai/ai_names.h"
#include "ai/ai_parser.h"
#include "core/defs.h"
#include "core/game_data.h"
#include "core/rules.h"
#include "engine/clock.h"
#include "engine/log_sink.h"
#include "engine/rng.h"

namespace quill {

std::string AiLoader::path_of(int id) { return "ai/x1_" + std::to_string(id) + ".txt"; }

bool AiLoader::available() {
    for (int id : {FIRST, AiParser::ENTRY, AiParser::CONSTANTS})
        if (!GameData::exists(path_of(id))) return false;
    return true;
}

std::map<int, std::string> AiLoader::texts() {
    std::map<int, std::string> out;
    for (int id = FIRST; id <= LAST; ++id) {
        std::string t = GameData::text(path_of(id));
        // The limit is inclusive: 4194304 bytes pass, one more does not. An oversized script is
        // skipped alone, so the others still load, and an empty text gets no entry.
        if (t.size() > MAX_SCRIPT_BYTES) {
            log_warning("rule script " + std::to_string(id) + " left out: " + std::to_string(t.size()) + " bytes");
            continue;
        }
        if (!t.empty()) out.emplace(id, std::move(t));
    }
    return out;
}

std::set<std::string, std::less<>> AiLoader::defines(std::string_view difficulty, int civ, int map_side,
                                                     std::string_view game_type) {
    static const char* const CIV_DEFINES[] = {"BRITON-CIV",   "FRANKISH-CIV", "GOTHIC-CIV",    "TEUTONIC-CIV",
                                              "JAPANESE-CIV", "CHINESE-CIV",  "BYZANTINE-CIV", "PERSIAN-CIV",
                                              "SARACEN-CIV",  "TURKISH-CIV",  "VIKING-CIV",    "MONGOL-CIV",
                                              "CELTIC-CIV",   "SPANISH-CIV",  "AZTEC-CIV",     "MAYAN-CIV",
                                              "HUN-CIV",      "KOREAN-CIV"};
    std::set<std::string, std::less<>> d;
    // Any word other than easy or hard, an empty one included, counts as moderate, so exactly one
    // difficulty word is defined.
    d.insert(difficulty == "easy"   ? "DIFFICULTY-EASY"
             : difficulty == "hard" ? "DIFFICULTY-HARD"
                                    : "DIFFICULTY-MODERATE");
    // Civilizations count from 1, so 18 reads index 17, KOREAN-CIV. The range check keeps 0 or 19
    // from reading outside the array.
    d.insert(civ >= 1 && civ <= 18 ? CIV_DEFINES[civ - 1] : "BRITON-CIV");
    d.insert("POPULATION-CAP-" + std::to_string(Defs::RIVAL_POP_LIMIT));
    d.insert("ARABIA-MAP");
    d.insert("VICTORY-CONQUEST");
    if (game_type == "deathmatch") d.insert("DEATH-MATCH");
    // The bounds are inclusive: a side of 152 gives SMALL-MAP, 153 gives MEDIUM-MAP.
    d.insert(map_side <= 128   ? "TINY-MAP"
             : map_side <= 152 ? "SMALL-MAP"
             : map_side <= 176 ? "MEDIUM-MAP"
             : map_side <= 208 ? "NORMAL-MAP"
                               : "LARGE-MAP");
    return d;
}

std::unique_ptr<AiEngine> AiLoader::make(AiHost& host, std::string_view difficulty, int civ, int map_side,
                                         uint32_t seed_value, std::string_view game_type) {
    if (!available()) return nullptr;
    // Repeat calls cost little, as setup returns early while the rule tables are unchanged.
    AiNames::setup(Rules::instance());
    return make_from(texts(), host, difficulty, civ, map_side, seed_value, game_type, Clock::current());
}

std::unique_ptr<AiEngine> AiLoader::make_from(std::map<int, std::string> texts, AiHost& host,
                                              std::string_view difficulty, int civ, int map_side, uint32_t seed_value,
                                              std::string_view game_type, const Clock& clock) {
    Rng rng(seed_value);
    AiParser parser(std::move(texts), defines(difficulty, civ, map_side, game_type), rng);
    if (parser.load_all() < MIN_RULES) {
        std::string first;
        const std::vector<std::string>& e = parser.errors();
        // At most three parser messages go into the one log line.
        for (std::size_t k = 0; k < e.size() && k < 3; ++k) first += (k ? "; " : "") + e[k];
        log_warning("computer player scripts: " + first);
        return nullptr;
    }
    auto engine = std::make_unique<AiEngine>(host, parser.take_rules(), rng, clock);
    engine->seed = seed_value;
    engine->loaded_scripts = parser.loaded();
    return engine;
}

}  // namespace quill
