#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "importer/import_stage.h"
#include "importer/unit_task_list.h"

namespace quill {

// The "units" stage: the unit, building and building-site sheets, one task
// at a time through the driver's resumable loop, their catalogue written as
// units.json, and the sheets of an earlier import the catalogue no longer
// names removed.
class UnitsStage : public ImportStage {
public:
    static constexpr const char* KEY = "units";
    static constexpr const char* LABEL = "Units and buildings";
    static constexpr int WEIGHT = 70;

    using Tasks = std::function<Result<std::unique_ptr<UnitTaskList>>(const Context&, const JsonValue& rules,
                                                                      const JsonValue& graphics)>;

    explicit UnitsStage(Tasks make = &UnitsStage::extract) : _make(std::move(make)) {}

    const char* key() const override { return KEY; }
    const char* label() const override { return LABEL; }
    int weight() const override { return WEIGHT; }
    Status run(const Context& ctx) override;

    // The unit extractor over the game's sprite archive.
    static Result<std::unique_ptr<UnitTaskList>> extract(const Context& ctx, const JsonValue& rules,
                                                         const JsonValue& graphics);

private:
    Tasks _make;
};

}  // namespace quill
