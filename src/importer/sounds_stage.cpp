#include "importer/sounds_stage.h"

#include <string>

#include "importer/rules_stage.h"
#include "importer/sound_extract.h"

namespace quill {

Status SoundsStage::run(const Context& ctx) {
    // The rules file is read quietly: the player sees this stage's texts,
    // the first of them from the start, each once.
    std::string shown = "Sound effects";
    ctx.report(shown);
    Context quiet = ctx;
    quiet.progress = nullptr;
    Result<JsonValue> record = _record(quiet);
    if (!record) return record.failure();
    Context own = ctx;
    own.progress = [&](const std::string& text) {
        if (text == shown) return;
        shown = text;
        ctx.report(text);
    };
    Result<int> written = _copy(own, *record);
    if (!written) return written.failure();
    if (*written <= 0) return fail("No sounds could be read");
    return {};
}

Result<JsonValue> SoundsStage::rules_record(const Context& ctx) { return RulesStage::read_record(ctx); }

Result<int> SoundsStage::copy(const Context& ctx, const JsonValue& record) {
    return SoundExtract::run(ctx.root, ctx.store, record, ctx.progress);
}

}  // namespace quill
