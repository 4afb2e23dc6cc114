// Rules service figures. Loading a rules file into the tables against a bare
// JSON parse of the same text (the tables should cost little beyond the
// parse), on the --scale full sample copy's data/rules.json and on a
// synthetic file five times its size; making the technology states of a
// five-seat match; and `stats` lookups against looking the same field up in
// the parsed document, which is what a seat would do without its own
// records. Times are this machine's; the ratios are what carry over.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "core/rules.h"
#include "core/tech_state.h"
#include "engine/json.h"
#include "importer/rules_builder.h"
#include "lang/lang.h"
#include "sample_art/sample_content.h"
#include "sample_art/sample_record.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

// A fixed pseudo-random stream, so every run measures the same things.
struct Stream {
    // Each new Stream starts the same sequence from the top, so large_rules and lookup_ids, which
    // own one each, don't disturb the other's draws.
    uint32_t s = 2463534242u;
    // A linear congruential step whose unsigned product wraps at 32 bits. The low bits of such a
    // generator repeat in short cycles, so eight are shifted out before the remainder is taken.
    // The result lies in 0 to n - 1, and n must be above zero.
    int next(int n) {
        s = s * 1664525u + 1013904223u;
        return static_cast<int>((s >> 8) % static_cast<uint32_t>(n));
    }
};

constexpr int UNITS = 1000;
constexpr int TECHS = 460;
// BUNDLES is above TECHS, so each generated technology t finds bundle t as its effect, and above
// 800 + CIVS = 818, so the civilizations' bundles fall inside the range too.
constexpr int BUNDLES = 900;
constexpr int CIVS = 18;

// A synthetic file in the same layout, five times larger, with a names
// table of 12,000 strings: the parse cost grows faster than the file.
std::string large_rules() {
    // The draws come from one stream, and a braced list evaluates its items from left to right, so
    // the text is the same on each run. Adding, dropping or moving a draw changes the values after
    // it, and older figures then no longer measure the same file.
    Stream rnd;
    JsonValue doc = JsonValue::object();
    doc["source"] = "Stonecrown dat bench";
    doc["age_techs"] = {{"feudal", 101}, {"castle", 102}, {"imperial", 103}};
    JsonValue civs = JsonValue::array();
    JsonValue info = JsonValue::array();
    // Nineteen rows: row 0 has no technology tree and no civ_info entry, while rows 1 to 18 name
    // the bundles 801 to 818 written further down.
    for (int c = 0; c <= CIVS; ++c) {
        civs.push_back({{"id", c},
                        {"name", "Civ " + std::to_string(c)},
                        {"tech_tree", c == 0 ? -1 : 800 + c},
                        {"team_bonus", -1},
                        {"start", {200, 200, 100, 200, 0, 0}}});
        if (c > 0) {
            info.push_back({{"id", c},
                            {"name", "Civ " + std::to_string(c)},
                            {"style", c % 5},
                            {"tech_tree", 800 + c},
                            {"text", std::string(600, 'x')}});
        }
    }
    doc["civs"] = civs;
    doc["civ_info"] = info;
    JsonValue units = JsonValue::object();
    for (int i = 0; i < UNITS; ++i) {
        // One row in eight is a building: 0, 8, 16 up to 992, 125 in all. The other rows draw loc
        // as 8 * (0 to 124), so it lands on one of those ids.
        const bool building = i % 8 == 0;
        // A list becomes an object when each item is a pair that starts with a string, and an
        // array otherwise. So the unit is an object, while its cost, made of number pairs, is an
        // array of arrays.
        JsonValue u = {{"id", i},
                       {"name", "Unit " + std::to_string(i)},
                       {"type", building ? 80 : 70},
                       {"class", rnd.next(60)},
                       {"hp", 20 + rnd.next(400)},
                       {"los", 4.0 + rnd.next(8)},
                       {"speed", 0.8 + rnd.next(100) / 100.0},
                       {"radius", {0.2 + rnd.next(20) / 10.0, 0.2 + rnd.next(20) / 10.0}},
                       {"atk", {{4, rnd.next(12)}, {3, rnd.next(6)}, {21, rnd.next(4)}}},
                       {"arm", {{4, rnd.next(4)}, {3, rnd.next(4)}, {19, 0}, {21, 0}}},
                       {"range", rnd.next(8) * 1.0},
                       {"min_range", 0.0},
                       {"reload", 2.0},
                       {"accuracy", 100},
                       {"projectile", -1},
                       {"cost", {{0, 50}, {3, 20}}},
                       {"time", 20 + rnd.next(40)},
                       {"loc", building ? 118 : 8 * rnd.next(UNITS / 8)},
                       {"creatable", 1},
                       {"enabled", rnd.next(3) == 0},
                       {"work_rate", 1.0},
                       {"capacity", 10},
                       {"gfx", {{"idle", i}, {"die", i + 1}, {"move", i + 2}, {"attack", i + 3}, {"garrison", -1}}},
                       {"dead", -1},
                       {"garrison", 0},
                       {"sound", {{"train", 1}, {"select", 2}, {"die", 3}, {"command", 4}, {"damage", 5}}},
                       {"resource_storage", {{4, 5}, {11, 1}}},
                       {"drop_sites", JsonValue::array()},
                       {"projectiles", {0, 0}},
                       {"blast", 0.0},
                       {"blast_level", 0},
                       {"damage_gfx",
                        {{{"graphic_id", i}, {"damage_percent", 25}, {"apply_mode", 2}},
                         {{"graphic_id", i + 1}, {"damage_percent", 50}, {"apply_mode", 2}},
                         {{"graphic_id", i + 2}, {"damage_percent", 75}, {"apply_mode", 2}}}},
                       {"terrain_restriction", 7},
                       {"search_radius", 4.0}};
        JsonValue cmds = JsonValue::array();
        for (int k = 0; k < 20; ++k) {
            cmds.push_back({{"type", 5 + k},
                            {"class_id", rnd.next(50)},
                            {"unit_id", -1},
                            {"resource_in", -1},
                            {"resource_multiplier", -1},
                            {"resource_out", -1},
                            {"work_value1", 0},
                            {"work_value2", 0}});
        }
        u["cmds"] = cmds;
        if (building) {
            u["research_id"] = 2000 + i;
            u["pop"] = 5;
            u["size"] = {2.0, 2.0};
            u["annex"] = JsonValue::array();
        }
        units[std::to_string(i)] = u;
    }
    doc["units"] = units;
    JsonValue techs = JsonValue::object();
    for (int t = 0; t < TECHS; ++t) {
        JsonValue req = JsonValue::array();
        // Numbers up to 110 get no prerequisite. The ages 101 to 103 are among them, so a later
        // technology that requires one of them can't close a circle.
        if (t > 110) req.push_back(101 + rnd.next(3));
        // One technology in ten, 46 in all, has no location and belongs to one civilization from 1
        // to 18. The others draw a building id as loc and have civ -1.
        techs[std::to_string(t)] = {{"id", t},
                                    {"name", "Tech " + std::to_string(t)},
                                    {"desc", std::string(400, 'd')},
                                    {"cost", {{0, 100}, {3, 50}}},
                                    {"time", 40},
                                    {"loc", t % 10 == 0 ? -1 : 8 * rnd.next(UNITS / 8)},
                                    {"effect", t < BUNDLES ? t : -1},
                                    {"req", req},
                                    {"req_count", req.size()},
                                    {"civ", t % 10 == 0 ? 1 + rnd.next(CIVS) : -1},
                                    {"button", rnd.next(15)},
                                    {"type", 0}};
    }
    // Free technologies per civilization, as the classic tree has.
    for (int t = 0; t < TECHS; t += 10) techs[std::to_string(t)]["cost"] = JsonValue::array();
    // The loop has already made row 104, so this replaces it and the count stays at 460. The row
    // keeps bundle 104 as its effect but costs nothing and takes no time.
    techs["104"] = {{"id", 104},      {"name", "Dark Age"}, {"cost", JsonValue::array()},
                    {"loc", -1},      {"effect", 104},      {"req", JsonValue::array()},
                    {"req_count", 0}, {"civ", -1},          {"button", 0},
                    {"time", 0}};
    doc["techs"] = techs;
    JsonValue effects = JsonValue::object();
    // Builds n commands of five values. The second value picks a unit from 0 to 999 in cases 0, 2,
    // 3 and 4, and a technology from 0 to 459 in the default case. Case 1 instead draws its third
    // value from 0 to 59, the range of the units' class. rnd is captured by reference, so
    // successive bundles continue the stream.
    auto bundle = [&](int n) {
        JsonValue list = JsonValue::array();
        for (int k = 0; k < n; ++k) {
            switch (rnd.next(6)) {
                case 0: list.push_back({4, rnd.next(UNITS), -1, 0, 10}); break;
                case 1: list.push_back({5, -1, rnd.next(60), 5, 1.1}); break;
                case 2: list.push_back({4, rnd.next(UNITS), -1, 9, 1025}); break;
                case 3: list.push_back({2, rnd.next(UNITS), 1, -1, 0}); break;
                case 4: list.push_back({3, rnd.next(UNITS), rnd.next(UNITS), -1, 0}); break;
                default: list.push_back({101, rnd.next(TECHS), 1, 0, -10}); break;
            }
        }
        return list;
    };
    for (int b = 0; b < BUNDLES; ++b) effects[std::to_string(b)] = bundle(6);
    // Must follow the loop over BUNDLES: it replaces 801 to 818, which got six commands there,
    // with sixty each. In the other order the civilizations would end with the short ones.
    for (int c = 1; c <= CIVS; ++c) effects[std::to_string(800 + c)] = bundle(60);
    doc["effects"] = effects;
    JsonValue terrains = JsonValue::array();
    for (int t = 0; t < 42; ++t) terrains.push_back({{"id", t}, {"internal_name", "t"}, {"slp_id", 15000 + t}});
    doc["terrains"] = terrains;
    JsonValue ages = JsonValue::array();
    // These are building ids again: age 0 lists 0 and 8, age 1 lists 8 and 16, up to 24 and 32 for
    // age 3.
    for (int a = 0; a < 4; ++a) ages.push_back({{"buildings", {8 * a, 8 * a + 8}}, {"id", a}});
    JsonValue conn = JsonValue::array();
    for (int i = 0; i < UNITS; ++i) conn.push_back({{"id", i}, {"status", 2}, {"units", {i, i + 1, i + 2}}});
    doc["tree"] = {{"buildings", conn}, {"units", conn}, {"techs", JsonValue::array()}, {"ages", ages}};
    JsonValue names = JsonValue::object();
    for (int s = 0; s < 12000; ++s)
        names[std::to_string(120000 + s)] = "String number " + std::to_string(s) + std::string(60, 's');
    doc["names"] = names;
    return Json::dump(doc);
}

// data/rules.json of the --scale full sample copy, as the import writes it.
const std::string& sample_text() {
    // Built on the first call and kept, so making the sample happens once. BM_RulesLoadVsParse
    // asks for the text ahead of its timed loop.
    static const std::string text = [] {
        const SampleContent content = SampleContent::make(SampleContent::Scale::Full);
        std::map<int, std::string> strings = content.strings_base;
        for (const auto* more : {&content.strings_x1, &content.strings_p1}) {
            // Assignment lets the later table win: an id in both strings_base and strings_p1 ends
            // with the text of strings_p1.
            for (const auto& [id, t] : *more) strings[id] = t;
        }
        return Json::dump(RulesBuilder::build(SampleRecord::make(content), strings)["rules"]);
    }();
    return text;
}

const std::string& synthetic_text() {
    static const std::string text = large_rules();
    return text;
}

Rules& loaded_rules() {
    // One set of tables serves the technology state and lookup benchmarks. The pointer is not
    // deleted, so the tables stay alive until the process ends.
    static Rules* rules = [] {
        auto* r = new Rules(Lang::instance());
        r->load_from(*Json::parse(sample_text()));
        return r;
    }();
    return *rules;
}

// Both figures in the same iterations, so the ratio compares like with like.
void BM_RulesLoadVsParse(benchmark::State& state) {
    const std::string& text = state.range(0) == 0 ? sample_text() : synthetic_text();
    // One object takes all the loads, so from the second iteration on, load_from is called on
    // rules that were loaded before.
    Rules rules(Lang::instance());
    double parse_s = 0, load_s = 0, sorted_s = 0;
    for (auto _ : state) {
        // The parser with sorted objects, to show what keeping file order costs.
        auto t = Clock::now();
        auto sorted = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(sorted);
        sorted_s += std::chrono::duration<double>(Clock::now() - t).count();
        auto t0 = Clock::now();
        auto bare = Json::parse(text);
        benchmark::DoNotOptimize(bare);
        auto t1 = Clock::now();
        // The load span holds its own parse, since load_from takes a parsed document. With 40 ms
        // to parse and 10 ms to fill the tables, load/parse would read 1.25. Moving the document
        // in avoids a deep copy, and sorted and bare are freed at the end of the iteration,
        // outside the three spans.
        auto doc = Json::parse(text);
        rules.load_from(std::move(*doc));
        auto t2 = Clock::now();
        parse_s += std::chrono::duration<double>(t1 - t0).count();
        load_s += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["parse_ms"] = 1e3 * parse_s / static_cast<double>(state.iterations());
    state.counters["load_ms"] = 1e3 * load_s / static_cast<double>(state.iterations());
    state.counters["load/parse"] = load_s / parse_s;
    state.counters["sorted_parse_ms"] = 1e3 * sorted_s / static_cast<double>(state.iterations());
}
// 0: the sample copy's file; 1: the synthetic large one.
BENCHMARK(BM_RulesLoadVsParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_TechStateFiveSeats(benchmark::State& state) {
    Rules& rules = loaded_rules();
    for (auto _ : state) {
        for (int seat = 0; seat < 5; ++seat) {
            // Civilizations 1, 4, 7, 10 and 13, so no two seats share one. Each state is also
            // destroyed inside the loop, and one iteration covers all five.
            TechState s(rules, 1 + seat * 3);
            benchmark::DoNotOptimize(s.generation());
        }
    }
    state.counters["units"] = static_cast<double>(rules.units().size());
    state.counters["techs"] = static_cast<double>(rules.techs().size());
}
BENCHMARK(BM_TechStateFiveSeats)->Unit(benchmark::kMillisecond);

// Identifiers of rows the rules hold, in a fixed scattered order.
std::vector<int> lookup_ids() {
    const std::vector<UnitRow>& units = loaded_rules().units();
    Stream rnd;
    // A power of two, so the lookup loops can wrap their index with & 4095: 4096 becomes 0 without
    // a division. The size and both masks have to change together.
    std::vector<int> ids(4096);
    // Takes the id stored in the drawn row, not the row's position, as the two need not match. Ids
    // may repeat, and the table must not be empty because next divides by its size.
    for (int& id : ids) id = units[static_cast<std::size_t>(rnd.next(static_cast<int>(units.size())))].id;
    return ids;
}

void BM_StatsLookup(benchmark::State& state) {
    TechState s(loaded_rules(), 1);
    const std::vector<int> ids = lookup_ids();
    std::size_t i = 0;
    double sum = 0;
    for (auto _ : state) {
        sum += s.stats(ids[i++ & 4095]).hp;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_StatsLookup);

// Reference: the same field read from the parsed document by key.
void BM_DocumentLookup(benchmark::State& state) {
    // units is const, and nlohmann's const operator[] doesn't add a missing key but requires it to
    // exist. The ids come from rows these same rules hold.
    const JsonValue& units = loaded_rules().raw()["units"];
    std::vector<std::string> keys;
    // Keys become text ahead of the loop, so only the search and the field read are timed.
    // lookup_ids starts its stream afresh, so both lookup benchmarks walk the same ids in the same
    // order.
    for (int id : lookup_ids()) keys.push_back(std::to_string(id));
    std::size_t i = 0;
    double sum = 0;
    for (auto _ : state) {
        sum += Json::get_double(units[keys[i++ & 4095]], "hp", 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_DocumentLookup);

}  // namespace

BENCHMARK_MAIN();
