// Saving and loading a Giant (240) map with its start resources, forests,
// fish and relics: thousands of resource spots.
//
// BM_Save: the match's document taken, dumped and written to a slot with
// its meta file (temporary name, sync, rename), against a bare nlohmann
// dump of the same document in the same run. Counters: save_ms and dump_ms
// per save, snapshot_ms (the document alone), save_ratio (save over dump;
// the goal is at most 1.5), rows.
//
// BM_Load: a slot read and checked, the map generated again from its seed
// and everything restored onto it, against the generation alone. Counters:
// load_ms, generate_ms, load_ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/log_sink.h"
#include "ui/save_game.h"
#include "units/game_map.h"
#include "units/resource_registry.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

constexpr int N = 240;
constexpr int64_t SEED = 4;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct World {
    std::filesystem::path home;
    std::unique_ptr<GameMap> map;

    World() {
        LogSink::instance().set_echo(false);
        home = std::filesystem::temp_directory_path() / ("quill-save-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        Files::set_private_root(home);
        map = std::make_unique<GameMap>();
        map->generate(N, SEED);
        map->player_base = {N / 2, N / 2};
        const Vec2i start{N / 2, N / 2};
        map->start_resources(std::span<const Vec2i>(&start, 1));
        map->start_fog();
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    std::filesystem::path slot() const { return home / "saves" / "bench.json"; }
};

World& world() {
    static World w;
    return w;
}

void BM_Save(benchmark::State& state) {
    World& w = world();
    const SaveGame::View view{{0.0f, 5760.0f}, 1.0f};
    double save_ms = 0.0, snap_ms = 0.0, dump_ms = 0.0;
    size_t rows = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        const JsonValue doc = SaveGame::snapshot(*w.map, view);
        snap_ms += ms_since(t);
        if (!SaveGame::write_document(w.slot(), doc, "Bench")) state.SkipWithError("the slot was not written");
        save_ms += ms_since(t);

        t = Clock::now();
        std::string bare = doc.dump();
        benchmark::DoNotOptimize(bare);
        dump_ms += ms_since(t);
        rows = doc["res"].size();
    }
    const double n = double(state.iterations());
    state.counters["save_ms"] = save_ms / n;
    state.counters["snapshot_ms"] = snap_ms / n;
    state.counters["dump_ms"] = dump_ms / n;
    state.counters["save_ratio"] = dump_ms > 0.0 ? save_ms / dump_ms : 0.0;
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Load(benchmark::State& state) {
    World& w = world();
    if (!SaveGame::write_document(w.slot(), SaveGame::snapshot(*w.map), "Bench")) {
        state.SkipWithError("the slot was not written");
        return;
    }
    double load_ms = 0.0, gen_ms = 0.0;
    for (auto _ : state) {
        auto t = Clock::now();
        Result<SaveGame::Checked> loaded = SaveGame::load(w.slot());
        if (!loaded) {
            state.SkipWithError(loaded.error().c_str());
            return;
        }
        auto map = std::make_unique<GameMap>();
        map->generate(N, Json::get_int(loaded->doc, "seed", 0));
        if (!SaveGame::restore(*map, loaded->doc)) state.SkipWithError("not restored");
        load_ms += ms_since(t);

        t = Clock::now();
        auto bare = std::make_unique<GameMap>();
        bare->generate(N, SEED);
        gen_ms += ms_since(t);
    }
    const double n = double(state.iterations());
    state.counters["load_ms"] = load_ms / n;
    state.counters["generate_ms"] = gen_ms / n;
    state.counters["load_ratio"] = gen_ms > 0.0 ? load_ms / gen_ms : 0.0;
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
