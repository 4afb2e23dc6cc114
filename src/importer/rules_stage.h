#pragma once
#include <cstddef>

#include "importer/import_stages.h"

namespace quill {

// The "rules" stage: the classic rules file unpacked and read, the language
// libraries' names merged in, and the tables the game reads built from both.
class RulesStage {
public:
    static constexpr const char* RULES_FILE = "Data/stonecrown2_x1_p1.dat";
    // The packed rules file of the game is a few MB; this bounds the read.
    static constexpr std::size_t MAX_PACKED_BYTES = std::size_t(64) << 20;
    static constexpr std::size_t MIN_UNPACKED_BYTES = 1000000;

    // The raw record of the rules file (also what the sounds stage reads again).
    static ImportStages::Result read_record(const ImportStages::Context& ctx);
    // {"rules": ..., "graphics": ...}
    static ImportStages::Result run(const ImportStages::Context& ctx);
};

}  // namespace quill
