#include "importer/import_stages.h"

#include "importer/rules_stage.h"

namespace quill {

namespace {

std::string missing_reader(const char* what) {
    return std::string(what) + " is not available in this build";
}

}  // namespace

ImportStages ImportStages::standard() {
    ImportStages s;
    s.iso = [](const Context&) { return missing_reader("Importing from a disc image"); };
    s.rules_record = &RulesStage::read_record;
    s.rules = &RulesStage::run;
    s.base = [](const Context&) { return Result{{}, missing_reader("Reading the base sprites")}; };
    s.units = [](const Context&, const JsonValue&, const JsonValue&, std::string& error) {
        error = missing_reader("Reading the units and buildings");
        return std::unique_ptr<UnitTaskList>();
    };
    s.terrain = [](const Context&, const JsonValue&) { return Result{{}, missing_reader("Reading the terrain")}; };
    s.sounds = [](const Context&, const JsonValue&) {
        return Count{0, missing_reader("Reading the sounds and music")};
    };
    s.ai = [](const Context&) { return Count{0, missing_reader("Reading the computer player's scripts")}; };
    return s;
}

}  // namespace quill
