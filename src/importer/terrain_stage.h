#pragma once
#include <functional>
#include <utility>

#include "importer/import_stage.h"

namespace quill {

// The "terrain" stage: tile sheets, blending masks and shoreline overlays
// cut by TerrainExtract, their catalogue written as terrain.json.
class TerrainStage : public ImportStage {
public:
    static constexpr const char* KEY = "terrain";
    static constexpr const char* LABEL = "Terrain blending";
    static constexpr int WEIGHT = 4;

    // The terrain record from the rules table; the body writes its own sheets.
    using Catalogue = std::function<Result<JsonValue>(const Context&, const JsonValue& rules)>;

    explicit TerrainStage(Catalogue make = &TerrainStage::catalogue) : _make(std::move(make)) {}

    const char* key() const override { return KEY; }
    const char* label() const override { return LABEL; }
    int weight() const override { return WEIGHT; }
    Status run(const Context& ctx) override;

    static Result<JsonValue> catalogue(const Context& ctx, const JsonValue& rules);

private:
    Catalogue _make;
};

}  // namespace quill
