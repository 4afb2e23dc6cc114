#pragma once
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "importer/import_stage.h"

namespace quill {

// The table of stages an import runs, in running order; the driver walks it
// and knows no stage by name. Tests run the driver on a table of their own,
// or on the standard one with some stages put in place of others.
class ImportStages {
public:
    ImportStages() = default;
    explicit ImportStages(std::vector<std::shared_ptr<ImportStage>> stages) : _stages(std::move(stages)) {}

    // The stages this build carries, the disc stage first (disc imports
    // only).
    static ImportStages standard();

    // Puts `stage` in the place of the stage with its key, or last.
    void set(std::shared_ptr<ImportStage> stage);
    // nullptr when the table has no stage of that key.
    std::shared_ptr<ImportStage> find(std::string_view key) const;
    const std::vector<std::shared_ptr<ImportStage>>& all() const { return _stages; }

private:
    std::vector<std::shared_ptr<ImportStage>> _stages;
};

}  // namespace quill
