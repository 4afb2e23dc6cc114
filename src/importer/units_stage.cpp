/*
 * Runs one import stage in a fixed order: read two tables, build the task list, let the driver
 * work through it, write the resulting record, then delete sheets the record does not name. The
 * first failure ends the stage and is returned unchanged. The maker given to the constructor
 * supplies the task list, so the stage can run over something other than the sprite archive.
 */
#include "importer/units_stage.h"

#include "importer/unit_extract.h"

namespace quill {

Status UnitsStage::run(const Context& ctx) {
    Result<JsonValue> rules = read_table(ctx, "data/rules.json");
    if (!rules) return rules.failure();
    Result<JsonValue> graphics = read_table(ctx, "data/graphics.json");
    if (!graphics) return graphics.failure();
    Result<std::unique_ptr<UnitTaskList>> job = _make(ctx, *rules, *graphics);
    if (!job) return job.failure();
    // The maker can succeed and still hand back an empty pointer, which must be caught before the
    // dereference below.
    if (!*job) return fail("The unit extraction could not be started");
    UnitTaskList& tasks = **job;
    if (Status s = ctx.run_tasks(tasks); !s) return s;
    if (Status s = ctx.write_record("units.json", tasks.man()); !s) return s;
    // Pruning comes last: had the write failed after it, the old units.json would still name
    // sheets that were already gone.
    return UnitExtract::prune_sheets(ctx.store, tasks.man());
}

Result<std::unique_ptr<UnitTaskList>> UnitsStage::extract(const Context& ctx, const JsonValue& rules,
                                                          const JsonValue& graphics) {
    Result<std::unique_ptr<UnitExtract>> job = UnitExtract::make(ctx.root, ctx.store, rules, graphics);
    if (!job) return job.failure();
    // Moves ownership into a pointer to the base; the virtual destructor of UnitTaskList lets the
    // extractor be destroyed through it.
    return std::unique_ptr<UnitTaskList>(std::move(*job));
}

}  // namespace quill
