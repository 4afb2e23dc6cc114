// The rule scripts' host of a real rival on a mid-game map: the rules and
// scripts of the build's packed store (the sample copy's import), a 200 map
// whose three seats hold about 600 units, the rival in the Castle Age with
// its town of thirty-odd buildings.
//
// BM_HostFacts: each fact of the list the scripts ask most (counts, what can
// be trained, built and researched, stock, the other side), timed over many
// calls, against a plain scan of the map's units counting one seat's
// soldiers, the least a count fact does, in the same run.
// Counters: fact_us (the mean of a fact), slowest_us (the mean of the
// slowest one, named in the label), scan_us, ratio (fact_us / scan_us), units.
//
// BM_HostPass: passes of the scripts as a match runs them, in slices of the
// 600 µs budget on the real clock, the rival's actions carried out (one pass
// after another, the map standing still between them). A pass
// takes a frame per slice and one for each of its three other stages.
// Counters: frames_per_pass, pass_ms (the interpreter's time of a pass),
// ref_ms (the same rules against a host that answers every fact at once),
// ratio (pass_ms / ref_ms), rules.
//
// BM_MatchPasses: the map stepped for 30 game seconds in frames of 0.05 s,
// the rival running its passes one stage a frame as in a match.
// Counters: frames_per_pass, passes, frame_ms (the mean frame of the tree).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_engine.h"
#include "ai/ai_host.h"
#include "ai/ai_loader.h"
#include "ai/ai_names.h"
#include "ai/rival.h"
#include "ai/rival_host.h"
#include "bench_map.h"
#include "bench_timing.h"
#include "core/game_data.h"
#include "core/rules.h"
#include "core/tech_state.h"
#include "engine/log_sink.h"
#include "units/game_map.h"
#include "units/match_start.h"
#include "units/mob.h"

namespace {

using namespace quill;
using bench::Clock;

constexpr int SIZE = 200;
constexpr int64_t SEED = 11;
constexpr int VILLAGERS = 80;
constexpr int SOLDIERS = 150;  // of each seat
constexpr int FACT_ROUNDS = 200;
constexpr double FRAME = 0.05;
constexpr int MATCH_FRAMES = 600;  // 30 game seconds

bool load_store() {
    static const bool loaded = [] {
        LogSink::instance().set_echo(false);
        GameData::set_packed_dir_for_test(std::filesystem::path(QUILL_BINARY_DIR) / "assets" / "stc");
        Rules::instance().load_rules();
        if (Rules::instance().units().empty()) return false;
        AiNames::setup(Rules::instance());
        return AiLoader::available();
    }();
    return loaded;
}

// The first free place of a building of the seat round a cell.
bool place(GameMap& map, std::string_view kind, Vec2i at, int seat) {
    for (int d = 4; d < 40; ++d) {
        for (int k = 0; k < 8 * d; k += 3) {
            const int side = k / (2 * d), step = k % (2 * d) - d;
            const Vec2i o = side == 0   ? Vec2i{step, -d}
                            : side == 1 ? Vec2i{d, step}
                            : side == 2 ? Vec2i{-step, d}
                                        : Vec2i{-d, -step};
            if (map.place_foe_building(kind, {at.x + o.x, at.y + o.y}, true, "x", seat)) return true;
        }
    }
    return false;
}

// Soldiers of a seat round a cell, of the first kinds the rules know.
void army(GameMap& map, Vec2i at, int seat, int n) {
    const char* kinds[] = {"74", "4", "38", "93"};
    for (int i = 0; i < n; ++i) {
        const Vec2i c = map.free_cell_near({at.x + i % 12 - 6, at.y + i / 12 - 5}, 8);
        for (int k = 0; k < 4; ++k) {
            if (map.make_unit(kinds[(i + k) % 4], seat, Vec2{float(c.x), float(c.y)})) break;
        }
    }
}

// The map, two rivals of which seat 1 plays the store's scripts, and the
// player's army.
struct MidGame : bench::BenchMap {
    MidGame() : BenchMap(SIZE, SEED) {
        map->difficulty = "hard";
        map->make_rival = [](GameMap& m, int, int civ) { return std::make_unique<Rival>(m, civ); };
        const std::vector<GameSetup::AiEntry> two(2, GameSetup::AiEntry{0, 0});
        if (!map->start_rivals(MatchStart::centre_of(*map), two) || map->rivals.size() != 2) return;
        army(*map, map->player_base, 0, SOLDIERS);
        for (int seat = 1; seat <= 2; ++seat) {
            auto& r = static_cast<Rival&>(*map->rival_of(seat));
            r.age = 2;
            for (int age = 0; age < r.age; ++age) r.tech_state()->research(Rules::AGE_TECHS[size_t(age)]);
            for (const char* res : {"wood", "food", "gold", "stone"}) r.stock[res] = 3000.0;
            for (const char* kind :
                 {"house",       "house",       "house",       "house",      "house",    "house",         "house",
                  "house",       "house",       "house",       "house",      "house",    "mill",          "lumber_camp",
                  "lumber_camp", "mining_camp", "mining_camp", "barracks",   "barracks", "archery_range", "stable",
                  "blacksmith",  "market",      "monastery",   "university", "farm",     "farm",          "farm",
                  "farm",        "farm",        "farm",        "farm",       "farm",     "tower",         "tower"}) {
                place(*map, kind, r.base, seat);
            }
            r.tech_applied();
            while (r.workers() < VILLAGERS && r.spawn_villager()) {}
            army(*map, r.rally.x > 0 ? Vec2i{int(r.rally.x), int(r.rally.y)} : r.base, seat, SOLDIERS);
        }
        rival = static_cast<Rival*>(map->rival_of(1));
        auto host = std::make_unique<RivalHost>(*rival);
        auto engine = AiLoader::make(*host, "hard", rival->civ, SIZE, 7, "standard");
        if (engine) rival->use_scripts(std::move(host), std::move(engine));
    }
    bool ready() const { return rival && rival->scripts(); }
    int units() const { return int(map->mobs.size()); }

    Rival* rival = nullptr;
};

// The mid-game map, or none with the benchmark skipped and why.
std::unique_ptr<MidGame> mid_game(benchmark::State& state) {
    if (!load_store()) {
        state.SkipWithError("no packed store with rules and scripts");
        return nullptr;
    }
    auto game = std::make_unique<MidGame>();
    if (!game->ready()) {
        state.SkipWithError("the rival could not be set up with the scripts");
        return nullptr;
    }
    return game;
}

// What the scripts ask most, each as a fact and its arguments.
struct Asked {
    const char* name;
    std::vector<AiValue> args;
};
std::vector<Asked> asked() {
    const auto w = [](const char* s) { return std::vector<AiValue>{AiValue::word(s)}; };
    return {{"unit-type-count", w("militiaman-line")},
            {"unit-type-count-total", w("archer-line")},
            {"unit-type-count-total", w("villager")},
            {"building-type-count-total", w("house")},
            {"building-type-count", w("barracks")},
            {"can-train", w("villager")},
            {"can-train", w("militiaman-line")},
            {"can-train", w("knight-line")},
            {"can-build", w("house")},
            {"can-build", w("lumber-camp")},
            {"can-research", w("imperial-age")},
            {"can-research", w("ri-loom")},
            {"research-completed", w("castle-age")},
            {"civilian-population", {}},
            {"population", {}},
            {"housing-headroom", {}},
            {"idle-farm-count", {}},
            {"food-amount", {}},
            {"game-time", {}},
            {"enemy-units", w("militiaman-line")},
            {"enemy-buildings", w("town-center")},
            {"enemy-military", {}},
            {"dropsite-min-distance", w("wood")},
            {"resource-found", w("gold")},
            {"town-under-attack", {}},
            {"can-sell-commodity", w("wood")}};
}

void BM_HostFacts(benchmark::State& state) {
    const std::unique_ptr<MidGame> made = mid_game(state);
    if (!made) return;
    MidGame& game = *made;
    RivalHost host(*game.rival);
    host.engine = game.rival->scripts();
    const std::vector<Asked> facts = asked();
    std::vector<double> fact_us(facts.size(), 0.0);
    double scan_us = 0.0;
    int64_t counted = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < facts.size(); ++k) {
            const auto t = Clock::now();
            for (int i = 0; i < FACT_ROUNDS; ++i) benchmark::DoNotOptimize(host.ai_fact(facts[k].name, facts[k].args));
            fact_us[k] += bench::micros_since(t);
        }
        const auto t = Clock::now();
        for (int i = 0; i < FACT_ROUNDS; ++i) {
            int n = 0;
            for (const Ref<Mob>& m : game.map->mobs) n += MapObject::valid(m) && m->team == 1 && m->kind != "villager";
            counted += n;
        }
        benchmark::DoNotOptimize(counted);
        scan_us += bench::micros_since(t);
    }
    const double calls = double(state.iterations()) * FACT_ROUNDS;
    double sum = 0.0, slowest = 0.0;
    std::string slowest_name;
    for (size_t k = 0; k < facts.size(); ++k) {
        sum += fact_us[k];
        if (fact_us[k] > slowest) {
            slowest = fact_us[k];
            slowest_name = facts[k].name;
            for (const AiValue& a : facts[k].args) slowest_name += " " + a.text;
        }
    }
    const double per_fact = sum / calls / double(facts.size());
    state.counters["fact_us"] = per_fact;
    state.counters["slowest_us"] = slowest / calls;
    state.counters["scan_us"] = scan_us / calls;
    state.counters["ratio"] = per_fact / (scan_us / calls);
    state.counters["units"] = game.units();
    state.SetLabel("slowest: " + slowest_name);
}

// Every fact answered at once, every action done: what the interpreter
// itself costs for the same rules.
class AnsweringHost : public AiHost {
public:
    std::optional<Answer> ai_fact(std::string_view, std::span<const AiValue>) override { return 1.0; }
    std::optional<bool> ai_act(std::string_view, std::span<const AiValue>) override { return true; }
};

void BM_HostPass(benchmark::State& state) {
    const std::unique_ptr<MidGame> made = mid_game(state);
    if (!made) return;
    MidGame& game = *made;
    AiEngine& engine = *game.rival->scripts();
    AnsweringHost answering;
    std::unique_ptr<AiEngine> ref = AiLoader::make(answering, "hard", game.rival->civ, SIZE, 7, "standard");
    if (!ref) {
        state.SkipWithError("no reference interpreter");
        return;
    }
    const auto pass = [](AiEngine& e) {
        const auto t = Clock::now();
        e.begin_pass();
        while (!e.advance(Rival::AI_SLICE_US)) {}
        return bench::micros_since(t) / 1000.0;
    };
    double pass_ms = 0.0, ref_ms = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        pass_ms += pass(engine);
        frames += engine.pass_slices + 3;
        ref_ms += pass(*ref);
    }
    const double n = double(state.iterations());
    state.counters["frames_per_pass"] = double(frames) / n;
    state.counters["pass_ms"] = pass_ms / n;
    state.counters["ref_ms"] = ref_ms / n;
    state.counters["ratio"] = pass_ms / ref_ms;
    state.counters["rules"] = double(engine.rules().size());
    state.counters["units"] = game.units();
}

// The same map stepped as a match steps it: the rival's passes as its own
// frames run them, one stage a frame.
void BM_MatchPasses(benchmark::State& state) {
    const std::unique_ptr<MidGame> made = mid_game(state);
    if (!made) return;
    MidGame& game = *made;
    int64_t busy = 0, passes = 0, frames = 0;
    double frame_us = 0.0;
    for (auto _ : state) {
        int before = game.rival->ai_stage();
        for (int f = 0; f < MATCH_FRAMES; ++f) {
            // One frame of the tree steps the map once, as the match scene
            // does; a step of 0 after it would run a stage more.
            const auto t = Clock::now();
            game.tree.frame(FRAME);
            frame_us += bench::micros_since(t);
            const int now = game.rival->ai_stage();
            // A pass ends in the frame that runs its last stage.
            passes += before < 0 && now >= 0;
            busy += now >= 0;
            before = now;
            ++frames;
        }
    }
    state.counters["frames_per_pass"] = passes ? double(busy + passes) / double(passes) : 0.0;
    state.counters["passes"] = double(passes) / double(state.iterations());
    state.counters["frame_ms"] = frame_us / 1000.0 / double(frames);
    state.counters["units"] = game.units();
}

}  // namespace

BENCHMARK(BM_HostFacts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HostPass)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_MatchPasses)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
