#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace quill {

// Same alias as engine/json.h; repeated so this header stands alone until that lands.
using JsonValue = nlohmann::ordered_json;

// Turns the parsed rules file and the merged language strings into the
// content of data/rules.json ("rules") and data/graphics.json ("graphics").
// Input is taken as valid: absent fields take defaults, nothing is thrown.
class RulesBuilder {
public:
    static JsonValue build(const JsonValue& record, const std::map<int, std::string>& strings);

    // Rounds to `places` decimals, halves away from zero.
    static double _r(double value, int places);
};

}  // namespace quill
