/*
 * Runs the copy function it was given, passes on its failure, and also fails on too few scripts,
 * such as the 0 of an unreadable archive.
 */
#include "importer/ai_stage.h"

#include "importer/ai_extract.h"

namespace quill {

Status AiStage::run(const Context& ctx) {
    ctx.report("Reading the computer player's scripts");
    Result<int> written = _copy(ctx);
    if (!written) return written.failure();
    if (*written < AI_MIN_SCRIPTS) {
        return fail("The computer player's scripts could not be read (Data/gamedata_x1.drs)");
    }
    return {};
}

Result<int> AiStage::copy(const Context& ctx) { return AiExtract::run(ctx.root, ctx.store); }

}  // namespace quill
