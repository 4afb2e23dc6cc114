#include "importer/import_stages.h"

#include "importer/ai_extract.h"
#include "importer/base_sprites.h"
#include "importer/rules_stage.h"
#include "importer/sound_extract.h"
#include "importer/terrain_extract.h"
#include "importer/unit_extract.h"

namespace quill {

namespace {

std::string missing_reader(const char* what) {
    return std::string(what) + " is not available in this build";
}

}  // namespace

ImportStages ImportStages::standard() {
    ImportStages s;
    s.iso = [](const Context&) { return missing_reader("Importing from a disc image"); };
    s.rules_record = &RulesStage::read_record;
    s.rules = &RulesStage::run;
    s.base = [](const Context& ctx) {
        BaseSprites stage(ctx.root, ctx.store, ctx.progress);
        std::optional<JsonValue> man = stage.run();
        if (!man) return Result{{}, stage.error()};
        return Result{std::move(*man), ""};
    };
    s.units = [](const Context& ctx, const JsonValue& rules, const JsonValue& graphics, std::string& error) {
        return std::unique_ptr<UnitTaskList>(UnitExtract::make(ctx.root, ctx.store, rules, graphics, error));
    };
    s.terrain = [](const Context& ctx, const JsonValue& rules) {
        return TerrainExtract(ctx.root, ctx.store, rules, ctx.progress).run();
    };
    s.sounds = [](const Context& ctx, const JsonValue& record) {
        return SoundExtract::run(ctx.root, ctx.store, record, ctx.progress);
    };
    s.ai = [](const Context& ctx) { return AiExtract::run(ctx.root, ctx.store); };
    return s;
}

}  // namespace quill
