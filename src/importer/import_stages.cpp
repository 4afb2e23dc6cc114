#include "importer/import_stages.h"

#include "importer/base_sprites.h"
#include "importer/rules_stage.h"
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
    s.terrain = [](const Context&, const JsonValue&) { return Result{{}, missing_reader("Reading the terrain")}; };
    s.sounds = [](const Context&, const JsonValue&) {
        return Count{0, missing_reader("Reading the sounds and music")};
    };
    s.ai = [](const Context&) { return Count{0, missing_reader("Reading the computer player's scripts")}; };
    return s;
}

}  // namespace quill
