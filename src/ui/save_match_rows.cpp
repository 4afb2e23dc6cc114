#include "ui/save_match_rows.h"

#include <array>
#include <string_view>

#include "core/defs.h"
#include "core/game_setup.h"
#include "ui/save_check.h"
#include "units/game_map.h"
#include "units/map_actor.h"
#include "units/resource_registry.h"
#include "units/victory_rules.h"

namespace quill {

namespace {

constexpr std::array<std::string_view, 3> OPPONENTS = {"raids", "rival", "mp"};

// A countdown is running (0 and up, at most its full length) or not (-1).
Status countdown(JsonValue& doc, std::string_view key, double full, SaveCheck& check) {
    if (Status s = check.number(doc, key, -1.0, full); !s) return s;
    auto it = doc.find(key);
    if (it != doc.end() && it->get<double>() < 0.0 && it->get<double>() != VictoryRules::NOT_RUNNING) {
        *it = VictoryRules::NOT_RUNNING;
    }
    return {};
}

}  // namespace

void SaveMatchRows::write(const GameMap& map, JsonValue& doc) const {
    doc["difficulty"] = map.difficulty;
    doc["game_time"] = map.game_time;
    JsonValue stock = JsonValue::object();
    for (std::string_view name : Defs::RES_NAMES) {
        auto it = map.stock.find(name);
        stock[std::string(name)] = it == map.stock.end() ? 0 : it->second;
    }
    doc["stock"] = std::move(stock);
    if (const MapActor* director = map.director.get()) {
        const JsonValue record = director->snapshot();
        for (const char* key : {"wave", "next_raid"}) {
            if (const JsonValue* v = Json::get(record, key)) doc[key] = *v;
        }
    }
    doc["trees_cut"] = map.trees_cut();
    doc["attacks_paused"] = map.attacks_paused;
    doc["opponent"] = map.opponent;
    doc["mode"] = map.mode;
    doc["victory"] = map.victory_kind;
    doc["reveal"] = map.reveal;
    doc["wonder_left"] = map.victory_rules->wonder_left;
    doc["relic_left"] = map.victory_rules->relic_left;
}

Status SaveMatchRows::check(JsonValue& doc, SaveCheck& check) const {
    if (Status s = check.choice(doc, "difficulty", Defs::DIFFICULTY_ORDER); !s) return s;
    if (Status s = check.number(doc, "game_time", 0.0, MAX_TIME); !s) return s;
    if (auto it = doc.find("stock"); it != doc.end()) {
        if (!it->is_object()) return fail("\"stock\" is not an object");
        for (std::string_view name : Defs::RES_NAMES) {
            if (Status s = check.whole_number(*it, name, 0, MAX_STOCK); !s) return fail("stock: " + s.error());
        }
    }
    if (Status s = check.whole_number(doc, "wave", 0, MAX_COUNT); !s) return s;
    if (Status s = check.number(doc, "next_raid", 0.0, MAX_TIME); !s) return s;
    if (Status s = check.whole_number(doc, "trees_cut", 0, MAX_COUNT); !s) return s;
    if (Status s = check.flag(doc, "attacks_paused"); !s) return s;
    if (Status s = check.choice(doc, "opponent", OPPONENTS); !s) return s;
    if (Status s = check.choice(doc, "mode", GameSetup::MODES); !s) return s;
    if (Status s = check.choice(doc, "victory", GameSetup::VICTORIES); !s) return s;
    if (Status s = check.choice(doc, "reveal", GameSetup::REVEALS); !s) return s;
    if (Status s = countdown(doc, "wonder_left", VictoryRules::WONDER_TIME, check); !s) return s;
    return countdown(doc, "relic_left", VictoryRules::RELIC_TIME, check);
}

void SaveMatchRows::read(GameMap& map, const JsonValue& doc) const {
    map.difficulty = Json::get_string(doc, "difficulty", map.difficulty);
    map.game_time = Json::get_double(doc, "game_time", map.game_time);
    const JsonValue none = JsonValue::object();
    const JsonValue* stock = Json::get_object(doc, "stock");
    for (std::string_view name : Defs::RES_NAMES) {
        map.stock[std::string(name)] = static_cast<int>(Json::get_int(stock ? *stock : none, name, 0));
    }
    map.resources->trees_cut = static_cast<int>(Json::get_int(doc, "trees_cut", 0));
    if (MapActor* director = map.director.get()) {
        JsonValue record = JsonValue::object();
        for (const char* key : {"wave", "next_raid"}) {
            if (const JsonValue* v = Json::get(doc, key)) record[key] = *v;
        }
        if (!record.empty()) director->restore(record);
    }
    map.attacks_paused = Json::get_bool(doc, "attacks_paused", false);
    map.opponent = Json::get_string(doc, "opponent", "raids");
    map.mode = Json::get_string(doc, "mode", "standard");
    map.victory_kind = Json::get_string(doc, "victory", "standard");
    map.reveal = Json::get_string(doc, "reveal", "normal");
    map.victory_rules->wonder_left = Json::get_double(doc, "wonder_left", VictoryRules::NOT_RUNNING);
    map.victory_rules->relic_left = Json::get_double(doc, "relic_left", VictoryRules::NOT_RUNNING);
}

}  // namespace quill
