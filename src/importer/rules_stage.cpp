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

ImportStages::Result RulesStage::read_record(const ImportStages::Context& ctx) {
    ctx.progress("Unpacking the rules file");
    std::optional<std::vector<uint8_t>> packed = Files::read_bytes(ctx.root / RULES_FILE, MAX_PACKED_BYTES);
    if (!packed) return {{}, "The rules file (Data/stonecrown2_x1_p1.dat) could not be read"};
    std::vector<uint8_t> bytes = Inflate::raw(*packed);
    // A rules file that inflates this small is cut short or not the game's.
    if (bytes.size() < MIN_UNPACKED_BYTES) return {{}, "The rules file (stonecrown2_x1_p1.dat) could not be unpacked"};
    packed.reset();
    ctx.progress("Reading units, buildings and technologies");
    DatReader reader;
    if (!reader.ok()) return {{}, "The app's layout of the rules file could not be loaded (" + reader.error() + ")"};
    JsonValue record = reader.read(bytes);
    if (record.is_null() || record.empty()) return {{}, "The rules file has an unknown layout"};
    return {std::move(record), ""};
}

ImportStages::Result RulesStage::run(const ImportStages::Context& ctx) {
    ImportStages::Result record = read_record(ctx);
    if (!record.error.empty()) return record;
    ctx.progress("Reading names and descriptions");
    std::map<int, std::string> strings = PeStrings::read_all(ctx.root);
    ctx.progress("Building the rules tables");
    return {RulesBuilder::build(record.value, strings), ""};
}

}  // namespace quill
