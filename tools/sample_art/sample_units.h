#pragma once

#include <vector>

#include "sample_art/sample_content.h"

namespace quill {

// The sample copy's unit and building rows, before graphics and sounds.
class SampleUnits {
public:
    // Unit classes and armour classes as the game reads them.
    static constexpr int CLS_ARCHER = 0, CLS_BUILDING = 3, CLS_CIVILIAN = 4, CLS_INFANTRY = 6, CLS_CAVALRY = 12,
                         CLS_SIEGE = 13, CLS_MONK = 18, CLS_WARSHIP = 22, CLS_CAV_ARCHER = 36, CLS_SPEARMAN = 50,
                         CLS_TOWER = 52;
    static constexpr int MELEE = 4, PIERCE = 3;
    static constexpr int BUILDER = 118;  // the villager form whose work rate is the build rate

    static std::vector<SampleContent::Unit> make(SampleContent::Scale scale);
};

}  // namespace quill
