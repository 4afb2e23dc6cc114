/*
 * Reads the packed rules file, joins it with the language strings and writes the two resulting
 * tables. Control goes from run to the table maker given at construction, by default tables, which
 * reads the record, then the strings, and then builds. Each step hands its failure straight up, so
 * the first one ends the stage with its own message.
 */
#include "importer/rules_stage.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/files.h"
#include "formats/dat_reader.h"
#include "formats/inflate.h"
#include "formats/pe_strings.h"
#include "importer/rules_builder.h"

namespace quill {

Status RulesStage::run(const Context& ctx) {
    Result<JsonValue> built = _make(ctx);
    if (!built) return built.failure();
    const JsonValue* rules = Json::get_object(*built, "rules");
    const JsonValue* graphics = Json::get_object(*built, "graphics");
    // Both parts are checked before the first write, so an incomplete result leaves both files as
    // they were.
    if (!rules || !graphics) return fail("The rules tables could not be built");
    if (Status s = ctx.write_record("data/rules.json", *rules); !s) return s;
    return ctx.write_record("data/graphics.json", *graphics);
}

Result<JsonValue> RulesStage::read_record(const Context& ctx) {
    ctx.report("Unpacking the rules file");
    std::optional<std::vector<uint8_t>> packed = Files::read_bytes(ctx.root / RULES_FILE, MAX_PACKED_BYTES);
    if (!packed) return fail("The rules file (Data/stonecrown2_x1_p1.dat) could not be read");
    std::vector<uint8_t> bytes = Inflate::raw(*packed);
    // A rules file that inflates this small is cut short or not the game's.
    if (bytes.size() < MIN_UNPACKED_BYTES) return fail("The rules file (stonecrown2_x1_p1.dat) could not be unpacked");
    // Frees the packed bytes before the record tree is built, which keeps them out of the memory
    // peak.
    packed.reset();
    ctx.report("Reading units, buildings and technologies");
    DatReader reader;
    // The layout must have loaded before read is called, and its failure gets a separate message
    // from that of an unknown file.
    if (!reader.status()) {
        return fail("The app's layout of the rules file could not be loaded (" + reader.status().error() + ")");
    }
    JsonValue record = reader.read(bytes);
    if (record.is_null() || record.empty()) {
        return fail("The rules file (Data/stonecrown2_x1_p1.dat) has an unknown layout");
    }
    return record;
}

Result<JsonValue> RulesStage::tables(const Context& ctx) {
    Result<JsonValue> record = read_record(ctx);
    if (!record) return record.failure();
    ctx.report("Reading names and descriptions");
    Result<std::map<int, std::string>> strings = PeStrings::read_all(ctx.root);
    if (!strings) return strings.failure();
    ctx.report("Building the rules tables");
    return RulesBuilder::build(*record, *strings);
}

}  // namespace quill
