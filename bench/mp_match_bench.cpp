// The online relay's two heavy paths, each against a bare JSON pass over the
// same rows in the same run.
//
// BM_Snapshot: the units snapshot of 250 units and the buildings snapshot of
// 120 buildings built and encoded (MpSnapshotWriter), against building the
// same rows as JSON values and dumping them. Counters: snapshot_us,
// dump_us, snapshot_ratio, messages, bytes.
//
// BM_Apply400: a 400-row units message applied to the ghosts of a map that
// already shows them (the steady state: every row moves a ghost), against a
// bare parse of the message's bytes. Counters: apply_ms (goal under 2),
// parse_ms, apply_ratio.
//
// BM_ResumeSave: the resume file of that late match (its game document, the
// record and the sealed token, under a temporary name and renamed) against
// the ordinary automatic save of the same document. Counters: resume_ms,
// autosave_ms, resume_ratio, bytes.
//
// BM_ArmyBandwidth: what an army of 200 units and its Town Center send each
// second at the snapshot rates (every message with its envelope), against
// the bare JSON of the same rows at the same rates. Counters: up_kbps,
// bare_kbps, bandwidth_ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_rules.h"
#include "core/rules.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/log_sink.h"
#include "engine/scene_tree.h"
#include "net/mp_match.h"
#include "net/mp_relay_reader.h"
#include "net/mp_resume.h"
#include "net/mp_snapshot_writer.h"
#include "ui/save_game.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

constexpr int SIZE = 144;
constexpr int64_t SEED = 4;
constexpr int UNITS = 250;
constexpr int BUILDINGS = 120;
constexpr int APPLY_ROWS = 400;
constexpr int ARMY = 200;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
double us_since(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

JsonValue rules_doc() {
    return bench::BenchRules()
        .add(83, "Villager", {{"class", 4}, {"hp", 25}, {"loc", 109}})
        .add(109, "Town Center", {{"type", 80}, {"class", 3}, {"hp", 2400}})
        .add(74, "Militia", {{"class", 6}, {"hp", 40}, {"loc", 12}, {"speed", 0.9}})
        .add(70, "House", {{"type", 80}, {"hp", 550}})
        .doc();
}

struct World {
    SceneTree tree;
    GameMap* map = nullptr;

    World() {
        LogSink::instance().set_echo(false);
        Rules::instance().load_from(rules_doc());
        auto made = std::make_unique<GameMap>();
        map = made.get();
        map->generate(SIZE, SEED);
        tree.change_scene(std::move(made));
        tree.frame(0.0);
        for (int i = 0; i < UNITS; ++i) {
            map->make_unit(i % 3 ? "74" : "villager", 0, {float(10 + i % 50), float(10 + i / 50)});
        }
        for (int i = 0; i < BUILDINGS; ++i) {
            map->place_building("house", {10 + (i % 12) * 10, 60 + (i / 12) * 8}, i % 4 != 0);
        }
    }
};

World& world() {
    static World w;
    return w;
}

// The same rows as the writer's, as JSON values.
std::string bare_dump(const GameMap& map) {
    JsonValue u = JsonValue::array();
    JsonValue keys = JsonValue::array();
    for (const Ref<Mob>& ref : map.mobs) {
        const Mob* m = ref.get();
        if (!m || !m->alive || m->team != 0) continue;
        keys.push_back(m->key);
        u.push_back(JsonValue::array({m->nid, m->kind, std::lround(m->tp.x * 16.0), std::lround(m->tp.y * 16.0),
                                      std::ceil(m->hp), std::ceil(m->max_hp), m->dir(), 0, m->uid}));
    }
    JsonValue b = JsonValue::array();
    for (const Ref<MapBuilding>& ref : map.buildings) {
        const MapBuilding* x = ref.get();
        if (!x || !x->alive) continue;
        b.push_back(JsonValue::array({x->nid, x->kind, x->origin.x, x->origin.y, std::ceil(x->hp), std::ceil(x->max_hp),
                                      x->done ? 1 : 0, x->gate_axis, 100}));
    }
    return JsonValue{{"k", keys}, {"u", u}}.dump() + JsonValue{{"b", b}}.dump();
}

void BM_Snapshot(benchmark::State& state) {
    World& w = world();
    int next = 2;
    const MpSnapshotWriter::Numberer number = [&](MapObject& o) {
        if (o.nid <= 0) o.nid = next++;
        return o.nid;
    };
    double snap_us = 0.0, dump_us = 0.0;
    size_t messages = 0, bytes = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        std::vector<std::string> u = MpSnapshotWriter::units(*w.map, number);
        std::vector<std::string> b = MpSnapshotWriter::buildings(*w.map, number);
        snap_us += us_since(t);
        messages = u.size() + b.size();
        bytes = 0;
        for (const auto* list : {&u, &b})
            for (const std::string& s : *list) bytes += s.size();
        benchmark::DoNotOptimize(u);

        t = Clock::now();
        std::string bare = bare_dump(*w.map);
        benchmark::DoNotOptimize(bare);
        dump_us += us_since(t);
    }
    const double n = double(state.iterations());
    state.counters["snapshot_us"] = snap_us / n;
    state.counters["dump_us"] = dump_us / n;
    state.counters["snapshot_ratio"] = dump_us > 0.0 ? snap_us / dump_us : 0.0;
    state.counters["messages"] = double(messages);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_Apply400(benchmark::State& state) {
    World& w = world();
    MpRelayReader ghosts(*w.map, 1);
    const auto message = [](int shift) {
        std::string rows;
        for (int i = 0; i < APPLY_ROWS; ++i) {
            if (i) rows += ',';
            const int x = 16 * (20 + i % 80) + shift, y = 16 * (90 + i / 80);
            rows += "[" + std::to_string(1000 + i) + ",\"" + (i % 3 ? "74" : "villager") + "\"," + std::to_string(x) +
                    "," + std::to_string(y) + ",30,40," + std::to_string(i % 8) + ",0,0]";
        }
        return R"({"k":["walk"],"u":[)" + rows + R"(],"more":false})";
    };
    // Ghosts stand before the timing: every timed row moves one.
    ghosts.apply_units(*Json::parse(message(0)));
    const std::string text = message(4);
    double apply_us = 0.0, parse_us = 0.0;
    for (auto _ : state) {
        auto t = Clock::now();
        std::optional<JsonValue> doc = Json::parse(text, 8);
        ghosts.apply_units(*doc);
        apply_us += us_since(t);

        t = Clock::now();
        std::optional<JsonValue> bare = Json::parse(text);
        benchmark::DoNotOptimize(bare);
        parse_us += us_since(t);
    }
    const double n = double(state.iterations());
    state.counters["apply_ms"] = apply_us / n / 1000.0;
    state.counters["parse_ms"] = parse_us / n / 1000.0;
    state.counters["apply_ratio"] = parse_us > 0.0 ? apply_us / parse_us : 0.0;
    state.counters["ghosts"] = double(ghosts.unit_count());
}
BENCHMARK(BM_Apply400)->Unit(benchmark::kMillisecond)->Iterations(200);

// A private folder for the files the saves write, gone with the run.
struct Home {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("quill-mp-bench-" + std::to_string(::getpid()));
    Home() {
        std::filesystem::create_directories(dir);
        Files::set_private_root(dir);
    }
    ~Home() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_ResumeSave(benchmark::State& state) {
    World& w = world();
    static Home home;
    const std::string base = "http://127.0.0.1:8080/stcserver/";
    double resume_ms = 0.0, auto_ms = 0.0;
    size_t bytes = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        JsonValue record{{"room", 7},
                         {"slot", 0},
                         {"seed", SEED},
                         {"nick", "Ann"},
                         {"cc", "XX"},
                         {"poll_wait", 15},
                         {"saved", MpResume::unix_now()},
                         {"next", 400},
                         {"opponent", "Bob"}};
        record["game"] = SaveGame::snapshot(*w.map);
        if (!MpResume::write(std::move(record), base, "0123456789abcdef0123456789abcdef"))
            state.SkipWithError("the resume file was not written");
        resume_ms += ms_since(t);

        t = Clock::now();
        if (!SaveGame::write_document(SaveGame::path_of(SaveGame::AUTO), SaveGame::snapshot(*w.map)))
            state.SkipWithError("the automatic save was not written");
        auto_ms += ms_since(t);
    }
    std::error_code ec;
    bytes = size_t(std::filesystem::file_size(MpResume::path(), ec));
    const double n = double(state.iterations());
    state.counters["resume_ms"] = resume_ms / n;
    state.counters["autosave_ms"] = auto_ms / n;
    state.counters["resume_ratio"] = auto_ms > 0.0 ? resume_ms / auto_ms : 0.0;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ResumeSave)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ArmyBandwidth(benchmark::State& state) {
    static SceneTree tree;
    static GameMap* army = [] {
        world();  // the rules
        auto made = std::make_unique<GameMap>();
        GameMap* m = made.get();
        m->generate(SIZE, SEED);
        tree.change_scene(std::move(made));
        tree.frame(0.0);
        m->place_building("town_center", {20, 20}, true);
        for (int i = 0; i < ARMY; ++i) m->make_unit("74", 0, {float(30 + i % 20), float(30 + i / 20)});
        return m;
    }();
    int next = 2;
    const MpSnapshotWriter::Numberer number = [&](MapObject& o) {
        if (o.nid <= 0) o.nid = next++;
        return o.nid;
    };
    const auto sent = [](const std::vector<std::string>& messages) {
        double b = 0.0;
        for (const std::string& m : messages) b += double(m.size() + MpMatch::MSG_OVERHEAD);
        return b;
    };
    double up = 0.0, bare = 0.0;
    for (auto _ : state) {
        up = sent(MpSnapshotWriter::units(*army, number)) / MpMatch::SNAP_UNITS +
             sent(MpSnapshotWriter::buildings(*army, number)) / MpMatch::SNAP_BUILDINGS;
        // The bare rows go at the units' rate: the buildings are one row.
        bare = double(bare_dump(*army).size()) / MpMatch::SNAP_UNITS;
        benchmark::DoNotOptimize(up);
    }
    state.counters["up_kbps"] = up / 1024.0;
    state.counters["bare_kbps"] = bare / 1024.0;
    state.counters["bandwidth_ratio"] = bare > 0.0 ? up / bare : 0.0;
}
BENCHMARK(BM_ArmyBandwidth)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
