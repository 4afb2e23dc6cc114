#pragma once
#include <functional>
#include <utility>

#include "importer/import_stage.h"

namespace quill {

// The "sounds" stage: the rules file read again for its sound list (the
// rules stage may have run in an earlier run), then the effects and music
// copied by SoundExtract. A stage that writes no sound fails.
class SoundsStage : public ImportStage {
public:
    static constexpr const char* KEY = "sounds";
    static constexpr const char* LABEL = "Sounds and music";
    static constexpr int WEIGHT = 14;

    // The raw record of the rules file.
    using Record = std::function<Result<JsonValue>(const Context&)>;
    // The number of sound effects written.
    using Copy = std::function<Result<int>(const Context&, const JsonValue& record)>;

    explicit SoundsStage(Record record = &SoundsStage::rules_record, Copy copy = &SoundsStage::copy)
        : _record(std::move(record)), _copy(std::move(copy)) {}

    const char* key() const override { return KEY; }
    const char* label() const override { return LABEL; }
    int weight() const override { return WEIGHT; }
    Status run(const Context& ctx) override;

    static Result<JsonValue> rules_record(const Context& ctx);
    static Result<int> copy(const Context& ctx, const JsonValue& record);

private:
    Record _record;
    Copy _copy;
};

}  // namespace quill
