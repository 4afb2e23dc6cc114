/*
 * Builds the ordered table of import stages and lets callers replace or look up an entry by its
 * key.
 */
#include "importer/import_stages.h"

#include "importer/ai_stage.h"
#include "importer/base_stage.h"
#include "importer/iso_stage.h"
#include "importer/rules_stage.h"
#include "importer/sounds_stage.h"
#include "importer/terrain_stage.h"
#include "importer/units_stage.h"

namespace quill {

ImportStages ImportStages::standard() {
    return ImportStages({
        std::make_shared<IsoStage>(),
        std::make_shared<RulesStage>(),
        std::make_shared<BaseStage>(),
        std::make_shared<UnitsStage>(),
        std::make_shared<TerrainStage>(),
        std::make_shared<SoundsStage>(),
        std::make_shared<AiStage>(),
    });
}

void ImportStages::set(std::shared_ptr<ImportStage> stage) {
    for (std::shared_ptr<ImportStage>& s : _stages) {
        // Keys are C strings, so one side is wrapped in a string_view to compare the text and not
        // the pointers. Assigning in place keeps the running order.
        if (std::string_view(s->key()) == stage->key()) {
            s = std::move(stage);
            return;
        }
    }
    _stages.push_back(std::move(stage));
}

std::shared_ptr<ImportStage> ImportStages::find(std::string_view key) const {
    for (const std::shared_ptr<ImportStage>& s : _stages)
        if (key == s->key()) return s;
    return nullptr;
}

}  // namespace quill
