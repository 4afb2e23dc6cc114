#pragma once

#include "sample_art/sample_content.h"

namespace quill {

// The sample copy's technologies, their effect bundles, the ages with what
// they open, and each civilization's technology tree and team bonus.
class SampleTechs {
public:
    static constexpr int DARK_AGE = 104;
    static constexpr int FEUDAL_AGE = 101;
    static constexpr int CASTLE_AGE = 102;
    static constexpr int IMPERIAL_AGE = 103;
    static constexpr int FREE_BUTTON = 94;

    // Needs content.units (the buildings' marker technologies); fills techs,
    // bundles, ages and the civilizations' tech_tree and team_bonus.
    static void make(SampleContent& content, SampleContent::Scale scale);
};

}  // namespace quill
