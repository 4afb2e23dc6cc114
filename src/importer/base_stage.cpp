/*
 * Calls the maker given at construction and writes manifest.json only after it succeeds, so a
 * failed run writes no catalogue.
 */
#include "importer/base_stage.h"

#include "importer/base_sprites.h"

namespace quill {

Status BaseStage::run(const Context& ctx) {
    Result<JsonValue> man = _make(ctx);
    if (!man) return man.failure();
    return ctx.write_record("manifest.json", *man);
}

Result<JsonValue> BaseStage::manifest(const Context& ctx) {
    return BaseSprites(ctx.root, ctx.store, ctx.progress).run();
}

}  // namespace quill
