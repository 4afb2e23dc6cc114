/*
 * Loads a stored table and gives the same failure whether the file is unreadable or its top level
 * is no object.
 */
#include "importer/import_stage.h"

#include <optional>

namespace quill {

Result<JsonValue> ImportStage::read_table(const Context& ctx, std::string_view rel) {
    std::optional<JsonValue> v = Json::read_file(ctx.store / std::string(rel));
    if (!v || !v->is_object()) return fail("The rules tables of the data store could not be read");
    return std::move(*v);
}

}  // namespace quill
