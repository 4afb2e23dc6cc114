// The other device's snapshot messages through the relay's reader onto a
// map: whatever a message holds, applying it must not crash, hang or put a
// ghost off the map, and the ghosts stay within their caps.
//
// The first byte picks the form: raw message data ("u" or "b"), or a
// well-formed snapshot whose row entries come from the input's bytes, so the
// fuzzer starts past the outer checks at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/rules.h"
#include "engine/json.h"
#include "engine/log_sink.h"
#include "net/mp_match.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"

namespace {

using namespace quill;

constexpr int SIZE = 64;
constexpr int APPLIES_PER_MAP = 256;

JsonValue small_rules() {
    JsonValue doc = JsonValue::object();
    doc["units"] = {{"83", {{"id", 83}, {"name", "Villager"}, {"enabled", true}, {"loc", 109}, {"hp", 25}}},
                    {"74", {{"id", 74}, {"name", "Militia"}, {"enabled", true}, {"loc", 12}, {"hp", 40}}},
                    {"109", {{"id", 109}, {"name", "Town Center"}, {"enabled", true}, {"type", 80}}}};
    doc["techs"] = JsonValue::object();
    doc["effects"] = JsonValue::object();
    doc["civs"] = JsonValue::array();
    doc["civ_info"] = JsonValue::array();
    for (int c = 0; c <= 1; ++c) {
        doc["civs"].push_back(
            {{"id", c}, {"name", "C"}, {"tech_tree", -1}, {"team_bonus", -1}, {"start", {200, 200, 100, 200, 0, 0}}});
    }
    doc["civ_info"].push_back({{"id", 1}, {"name", "C"}, {"style", 0}, {"tech_tree", -1}, {"text", ""}});
    doc["tree"] = {{"ages", JsonValue::array()}};
    return doc;
}

// Rows of whole numbers and a few texts drawn from the bytes.
std::string built(const uint8_t* data, std::size_t size, bool units) {
    static const char* const kinds[] = {"villager", "74", "109", "house", "tc", "gate", "wall", "x"};
    JsonValue rows = JsonValue::array();
    std::size_t at = 0;
    const auto next = [&]() -> int { return at < size ? int(int8_t(data[at++])) : 0; };
    while (at < size && rows.size() < 500) {
        JsonValue row = JsonValue::array();
        row.push_back(next());
        row.push_back(kinds[unsigned(next()) % 8]);
        const int wide = next();
        row.push_back(wide * (units ? 40 : 2));
        row.push_back(next() * (units ? 40 : 2));
        row.push_back(next() * 100);
        row.push_back(next() * 100);
        row.push_back(units ? next() : next() & 1);
        row.push_back(units ? JsonValue(next()) : JsonValue(next() & 1 ? "y" : "x"));
        row.push_back(next());
        rows.push_back(std::move(row));
    }
    JsonValue doc = JsonValue::object();
    if (units) {
        doc["k"] = JsonValue::array({"walk", "idle"});
        doc["u"] = std::move(rows);
    } else {
        doc["b"] = std::move(rows);
    }
    doc["more"] = size % 3 == 0;
    return doc.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        LogSink::instance().set_echo(false);
        if (!Rules::instance().load_from(small_rules())) std::abort();
        return true;
    }();
    (void)ready;
    static std::unique_ptr<GameMap> map;
    static std::unique_ptr<MpMatch> match;
    static int applies = 0;
    if (!map || ++applies > APPLIES_PER_MAP) {
        match.reset();
        map = std::make_unique<GameMap>();
        map->generate(SIZE, 5);
        match = std::make_unique<MpMatch>(*map, nullptr, 0, false);
        match->begin(nullptr, nullptr);
        applies = 0;
    }
    if (size == 0) return 0;
    const uint8_t mode = data[0] % 4;
    const std::string kind = mode % 2 ? "b" : "u";
    const std::string text = mode < 2 ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                      : built(data + 1, size - 1, kind == "u");
    match->on_messages(JsonValue::array({{{"kind", kind}, {"data", text}}}));

    if (match->ghosts().unit_count() > MpRelayReader::MAX_UNITS) std::abort();
    if (match->ghosts().building_count() > MpRelayReader::MAX_BUILDINGS) std::abort();
    for (const Ref<Mob>& m : map->mobs) {
        if (m && m->ghost && !map->on_map(m->gt.x, m->gt.y)) std::abort();
    }
    for (const Ref<MapBuilding>& b : map->foes) {
        if (!b || !b->ghost) continue;
        const Recti r = b->rect();
        if (!map->in_bounds({r.x, r.y}) || !map->in_bounds({r.x + r.w - 1, r.y + r.h - 1})) std::abort();
    }
    return 0;
}
