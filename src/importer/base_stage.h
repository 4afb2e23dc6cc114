#pragma once
#include <functional>
#include <utility>

#include "importer/import_stage.h"

namespace quill {

// The "base" stage: the fixed pictures the match draws by name, cut into
// sheets by BaseSprites, and their catalogue written as manifest.json.
class BaseStage : public ImportStage {
public:
    static constexpr const char* KEY = "base";
    static constexpr const char* LABEL = "Terrain, trees, villagers and soldiers";
    static constexpr int WEIGHT = 6;

    // The manifest record; the body writes its own sheets.
    using Manifest = std::function<Result<JsonValue>(const Context&)>;

    explicit BaseStage(Manifest make = &BaseStage::manifest) : _make(std::move(make)) {}

    const char* key() const override { return KEY; }
    const char* label() const override { return LABEL; }
    int weight() const override { return WEIGHT; }
    Status run(const Context& ctx) override;

    static Result<JsonValue> manifest(const Context& ctx);

private:
    Manifest _make;
};

}  // namespace quill
