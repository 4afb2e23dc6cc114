/*
 * Loads the rules table, hands it to the stored maker, by default a one-off TerrainExtract run,
 * and writes terrain.json after both succeed; either failure is returned unchanged.
 */
#include "importer/terrain_stage.h"

#include "importer/terrain_extract.h"

namespace quill {

Status TerrainStage::run(const Context& ctx) {
    Result<JsonValue> rules = read_table(ctx, "data/rules.json");
    if (!rules) return rules.failure();
    Result<JsonValue> terrain = _make(ctx, *rules);
    if (!terrain) return terrain.failure();
    return ctx.write_record("terrain.json", *terrain);
}

Result<JsonValue> TerrainStage::catalogue(const Context& ctx, const JsonValue& rules) {
    return TerrainExtract(ctx.root, ctx.store, rules, ctx.progress).run();
}

}  // namespace quill
