#pragma once
#include <cstddef>
#include <functional>
#include <utility>

#include "importer/import_stage.h"

namespace quill {

// The "rules" stage: the classic rules file unpacked and read, the language
// libraries' names merged in, and the tables the game reads built from both
// and written as data/rules.json and data/graphics.json.
class RulesStage : public ImportStage {
public:
    static constexpr const char* KEY = "rules";
    static constexpr const char* LABEL = "Reading the game rules";
    static constexpr int WEIGHT = 4;
    static constexpr const char* RULES_FILE = "Data/stonecrown2_x1_p1.dat";
    // The packed rules file of the game is a few MB; this bounds the read.
    static constexpr std::size_t MAX_PACKED_BYTES = std::size_t(64) << 20;
    static constexpr std::size_t MIN_UNPACKED_BYTES = 1000000;

    // {"rules": ..., "graphics": ...}
    using Tables = std::function<Result<JsonValue>(const Context&)>;

    explicit RulesStage(Tables make = &RulesStage::tables) : _make(std::move(make)) {}

    const char* key() const override { return KEY; }
    const char* label() const override { return LABEL; }
    int weight() const override { return WEIGHT; }
    Status run(const Context& ctx) override;

    // The raw record of the rules file (also what the sounds stage reads again).
    static Result<JsonValue> read_record(const Context& ctx);
    // The tables built from the rules file and the language libraries.
    static Result<JsonValue> tables(const Context& ctx);

private:
    Tables _make;
};

}  // namespace quill
