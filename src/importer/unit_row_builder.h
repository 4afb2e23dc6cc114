#pragma once

#include <map>
#include <string>

#include "engine/json.h"

namespace quill {

// One row of the rules table's "units" from a unit record of the rules file.
// Fields the record lacks take UNIT_DEFAULTS first, so every key is written.
class UnitRowBuilder {
public:
    // Field of a unit record to the value it takes when the record lacks it.
    static const JsonValue& UNIT_DEFAULTS();

    // header: the unit header at the unit's identifier, or nullptr when none.
    static JsonValue row(const JsonValue& unit, const JsonValue* header, const std::map<int, std::string>& strings);
    // The picture graphics "idle", "die", "move", "attack", "garrison".
    static JsonValue graphics(const JsonValue& unit);

    static constexpr int BUILDING_TYPE = 80;
};

}  // namespace quill
