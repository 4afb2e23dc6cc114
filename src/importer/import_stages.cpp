#include "importer/import_stages.h"

#include "importer/ai_extract.h"
#include "importer/rules_stage.h"
#include "importer/sound_extract.h"
#include "importer/terrain_extract.h"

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
    s.base = [](const Context&) { return Result{{}, missing_reader("Reading the base sprites")}; };
    s.units = [](const Context&, const JsonValue&, const JsonValue&, std::string& error) {
        error = missing_reader("Reading the units and buildings");
        return std::unique_ptr<UnitTaskList>();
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
