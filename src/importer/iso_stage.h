#pragma once
#include <cstdint>

#include "importer/import_stage.h"

namespace quill {

// The disc stage: copies the game files the import needs out of the disc's
// installer into the staging folder, which the later stages read as the
// game root. Files already staged are kept, so a stopped copy resumes.
// Where a file goes comes from the importer's fixed lists, never from a
// name on the disc.
class IsoStage : public ImportStage {
public:
    static constexpr const char* KEY = "iso";
    static constexpr const char* LABEL = "Reading the files from the disc image";
    static constexpr int WEIGHT = 8;
    // The sounds stage keeps no more of each music file than this.
    static constexpr uint64_t MUSIC_BYTES = 6'000'000;

    const char* key() const override { return KEY; }
    const char* label() const override { return LABEL; }
    int weight() const override { return WEIGHT; }
    bool disc_only() const override { return true; }
    Status run(const Context& ctx) override;
};

}  // namespace quill
