// A saved game from outside through the check and the restore: whatever a
// document holds, checking it and building what it keeps on a map must not
// crash, hang or read out of bounds, and a refused one builds nothing.
//
// An input that parses as a JSON object replaces the keys it names in the
// document of a small match, so every input is a saved game with some of
// its parts spoiled: the fuzzer starts past the outer checks at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/rules.h"
#include "engine/json.h"
#include "engine/log_sink.h"
#include "ui/save_game.h"
#include "units/game_map.h"

namespace {

using namespace quill;

constexpr int SIZE = 120;
constexpr int64_t SEED = 11;
// A fresh map now and then, so what restores leave behind stays bounded.
constexpr int RESTORES_PER_MAP = 64;

JsonValue small_rules() {
    JsonValue doc = JsonValue::object();
    doc["units"] = {{"4", {{"id", 4}, {"name", "Archer"}, {"enabled", true}}},
                    {"455", {{"id", 455}, {"name", "Fish"}, {"enabled", true}}}};
    doc["techs"] = JsonValue::object();
    for (int id : {22, 101, 104}) {
        doc["techs"][std::to_string(id)] = {{"id", id},
                                            {"name", "T"},
                                            {"loc", -1},
                                            {"effect", -1},
                                            {"civ", -1},
                                            {"cost", {{0, 5}}},
                                            {"req", JsonValue::array()},
                                            {"req_count", 0}};
    }
    doc["effects"] = JsonValue::object();
    doc["civs"] = JsonValue::array();
    doc["civ_info"] = JsonValue::array();
    for (int c = 0; c <= 2; ++c) {
        doc["civs"].push_back(
            {{"id", c}, {"name", "C"}, {"tech_tree", -1}, {"team_bonus", -1}, {"start", {200, 200, 100, 200, 0, 0}}});
        if (c > 0) doc["civ_info"].push_back({{"id", c}, {"name", "C"}, {"style", 0}, {"tech_tree", -1}, {"text", ""}});
    }
    doc["tree"] = {{"ages", JsonValue::array()}};
    return doc;
}

std::unique_ptr<GameMap> fresh_map() {
    auto map = std::make_unique<GameMap>();
    map->generate(SIZE, SEED);
    map->start_fog();
    return map;
}

// The document of a small match with something of every kind.
JsonValue base_document() {
    std::unique_ptr<GameMap> map = fresh_map();
    map->scatter_clump("gold", {60, 60}, 6, 1.5);
    map->scatter_fish();
    map->scatter_relics(3, {60, 60});
    map->tech.research(22);
    return SaveGame::snapshot(*map, SaveGame::View{{0.0f, 2900.0f}, 1.0f});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        LogSink::instance().set_echo(false);
        if (!Rules::instance().load_from(small_rules())) std::abort();
        return true;
    }();
    (void)ready;
    static const JsonValue base = base_document();
    static std::unique_ptr<GameMap> map;
    static int restores = 0;

    std::optional<JsonValue> input = Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), 64);
    if (!input) return 0;
    JsonValue doc = base;
    if (input->is_object()) {
        for (auto it = input->begin(); it != input->end(); ++it) doc[it.key()] = it.value();
    } else {
        doc = std::move(*input);
    }
    (void)SaveGame::check(doc);

    if (!map || restores >= RESTORES_PER_MAP) {
        map = fresh_map();
        restores = 0;
    }
    const JsonValue before = SaveGame::snapshot(*map);
    if (SaveGame::restore(*map, doc)) {
        ++restores;
        (void)SaveGame::snapshot(*map);
    } else if (SaveGame::snapshot(*map) != before) {
        std::abort();  // a refused document changed the map
    }
    return 0;
}
