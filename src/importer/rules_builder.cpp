#include "importer/rules_builder.h"

#include <cmath>

namespace quill {

JsonValue RulesBuilder::build(const JsonValue&, const std::map<int, std::string>&) {
    JsonValue out = JsonValue::object();
    out["rules"] = JsonValue::object();
    out["graphics"] = JsonValue::object();
    return out;
}

double RulesBuilder::_r(double value, int places) {
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

}  // namespace quill
