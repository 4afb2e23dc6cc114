#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace quill {

class AiEngine;
class AiHost;
class Clock;

// Finds the rule scripts in the data store, builds the define words for a
// match and makes an interpreter from one parse.
class AiLoader {
public:
    static constexpr int FIRST = 60001;
    static constexpr int LAST = 60029;
    static constexpr int MIN_RULES = 100;
    // No script of the classic game comes near this; a larger file is not one.
    static constexpr std::size_t MAX_SCRIPT_BYTES = 4u << 20;

    static std::string path_of(int id);
    static bool available();
    static std::map<int, std::string> texts();
    static std::set<std::string, std::less<>> defines(std::string_view difficulty, int civ, int map_side,
                                                      std::string_view game_type);
    // Null when the scripts are absent or give fewer than MIN_RULES rules
    // (which is logged as a warning).
    static std::unique_ptr<AiEngine> make(AiHost& host, std::string_view difficulty, int civ, int map_side,
                                          uint32_t seed_value, std::string_view game_type);
    // The same from texts at hand, on a given clock.
    static std::unique_ptr<AiEngine> make_from(std::map<int, std::string> texts, AiHost& host,
                                               std::string_view difficulty, int civ, int map_side, uint32_t seed_value,
                                               std::string_view game_type, const Clock& clock);
};

}  // namespace quill
