#pragma once
#include <functional>
#include <utility>

#include "importer/import_stage.h"

namespace quill {

// The "ai" stage: the classic computer player's rule scripts copied by
// AiExtract. Fewer than AI_MIN_SCRIPTS scripts fail the stage.
class AiStage : public ImportStage {
public:
    static constexpr const char* KEY = "ai";
    static constexpr const char* LABEL = "The computer player's scripts";
    static constexpr int WEIGHT = 2;
    static constexpr int AI_MIN_SCRIPTS = 25;

    // The number of rule scripts written.
    using Copy = std::function<Result<int>(const Context&)>;

    explicit AiStage(Copy copy = &AiStage::copy) : _copy(std::move(copy)) {}

    const char* key() const override { return KEY; }
    const char* label() const override { return LABEL; }
    int weight() const override { return WEIGHT; }
    Status run(const Context& ctx) override;

    static Result<int> copy(const Context& ctx);

private:
    Copy _copy;
};

}  // namespace quill
