#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>

#include "engine/json.h"

namespace quill {

// Turns the parsed rules file and the merged language strings into the
// content of data/rules.json ("rules") and data/graphics.json ("graphics").
// The record tree is taken as valid: an absent or mistyped field takes its
// default, and nothing here throws.
class RulesBuilder {
public:
    static constexpr std::array<const char*, 19> CIV_NAMES = {"Gaia",     "Britons",  "Franks",  "Goths",
                                                              "Teutons",  "Japanese", "Chinese", "Byzantines",
                                                              "Persians", "Saracens", "Turks",   "Vikings",
                                                              "Mongols",  "Celts",    "Spanish", "Aztecs",
                                                              "Mayans",   "Huns",     "Koreans"};
    // Buildings whose pictures tell the architecture styles apart, in comparison order.
    static constexpr std::array<int, 11> STYLE_UNITS = {463, 498, 71, 141, 142, 87, 103, 84, 104, 82, 45};
    static constexpr std::array<std::pair<const char*, int>, 3> AGE_TECHS = {
        {{"feudal", 101}, {"castle", 102}, {"imperial", 103}}};
    static constexpr int CIV_NAME_BASE = 10230;
    static constexpr int CIV_TEXT_BASE = 20149;

    static JsonValue build(const JsonValue& record, const std::map<int, std::string>& strings);

    // Rounds to `places` decimals, halves away from zero.
    static double _r(double value, int places);

    // Fallback name of civilization `position`: the table entry, else the decimal position.
    static std::string civ_name(int position);
};

}  // namespace quill
