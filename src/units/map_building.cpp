/*
 * Tests a drop-off against the building table; an unfinished site or a kind without a row refuses
 * everything.
 */
#include "units/map_building.h"

#include <algorithm>

#include "core/defs.h"

namespace quill {

bool MapBuilding::takes_drop(std::string_view res) const {
    if (!done) return false;
    const Defs::Building* def = Defs::building(kind);
    return def && std::find(def->drop.begin(), def->drop.end(), res) != def->drop.end();
}

}  // namespace quill
