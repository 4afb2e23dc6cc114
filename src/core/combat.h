#pragma once

#include "core/class_table.h"
#include "core/unit_record.h"

namespace quill {

// The damage of one blow, and the base records of unit kinds for the units
// of seats without a technology state (raiders, the online opponent's).
class Combat {
public:
    static constexpr int PIERCE = 3;
    static constexpr int MELEE = 4;

    // Over the armour classes the attack also has, attack minus armour (each
    // at least 0); at least 1 in all.
    static double damage(const ClassTable& atk, const ClassTable& arm);

    // The rules row of the kind, made once and kept for the run: later calls
    // return the same record. After the rules are reloaded the record is
    // refreshed in place on its next request, so it never shows the numbers
    // of an earlier import. An empty record for a kind the rules lack.
    static const UnitRecord& base_stats(int unit);
};

}  // namespace quill
