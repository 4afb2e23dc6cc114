// The controller's questions at the sizes of a big match, each against a
// plain reference in the same run:
//  - pick: 2,000 units of two seats and 500 buildings on a 240 map, the
//    thing under 64 world points, against one pass over the units reading
//    their positions (the least any pick must do); goal under 1 ms a pick.
//  - lasso: the loop selection of 200 own units with a loop of 300 points,
//    against projecting the 200 units to the screen; goal under 1 ms.
//  - refresh: the command cards of a Town Center and of a building with
//    40 technologies, built as the display builds them (the deck and the
//    card widgets), against the deck alone; goal under 5 ms.
// Counters: us (per call), ref_us, ratio (call over reference).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_rules.h"
#include "core/defs.h"
#include "core/iso.h"
#include "core/resource_art.h"
#include "core/rules.h"
#include "engine/image.h"
#include "engine/json.h"
#include "engine/log_sink.h"
#include "engine/rng.h"
#include "engine/texture.h"
#include "hud/card_deck.h"
#include "hud/command_area.h"
#include "hud/controller.h"
#include "hud/map_picker.h"
#include "hud/rts_camera.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

constexpr int N = 240;

// One 30 by 40 frame for every animation, so every unit has a picture.
class BenchArt : public ResourceArt {
public:
    BenchArt() {
        anim_.tex = Texture::make(Image(64, 64));
        anim_.cw = 32;
        anim_.ch = 42;
        anim_.frames.assign(1, std::vector<Frame>{Frame{30, 40, 15, 38}});
    }
    int strip_count(std::string_view) const override { return 0; }
    std::string item_kind(std::string_view, int) const override { return {}; }
    bool apply_resource(Sprite&, std::string_view, int) const override { return false; }
    const Anim* anim(std::string_view) const override { return &anim_; }

private:
    Anim anim_;
};

JsonValue rules_doc() {
    bench::BenchRules r;
    r.add(83, "Villager", {{"class", 4}, {"hp", 25}, {"loc", 109}, {"cost", {{0, 50}}}})
        .add(109, "Town Center", {{"type", 80}, {"class", 3}, {"hp", 2400}})
        .add(103, "Blacksmith", {{"type", 80}, {"hp", 2100}})
        .add(70, "House", {{"type", 80}, {"hp", 550}, {"radius", {1.0, 1.0}}, {"cost", {{1, 30}}}})
        .add(74, "Militia", {{"class", 6}, {"hp", 40}});
    for (int i = 0; i < 40; ++i) {
        r.tech(500 + i, {{"name", "Smithing " + std::to_string(i)},
                         {"loc", 103},
                         {"effect", -1},
                         {"civ", -1},
                         {"cost", {{3, 50 + i}}},
                         {"time", 30 + i},
                         {"req", JsonValue::array()},
                         {"req_count", 0}});
    }
    return r.doc();
}

void load_rules() {
    static const bool loaded = bench::BenchRules::load(rules_doc());
    (void)loaded;
}

struct World {
    BenchArt art;
    GameMap map;
    RtsCamera cam;
    Controller ctl;
    Rng rng{11};

    World(int units, int buildings) {
        load_rules();
        map.set_art(&art);
        map.generate(N, 3);
        for (int i = 0; i < buildings; ++i) {
            const Vec2i at{int(rng.randi_range(2, N - 4)), int(rng.randi_range(2, N - 4))};
            if (i % 2) {
                map.place_building("house", at, true);
            } else {
                map.place_foe_building("house", at, true, "x", 1);
            }
        }
        for (int i = 0; i < units; ++i) {
            const Vec2 at{float(rng.randf_range(2.0, N - 2.0)), float(rng.randf_range(2.0, N - 2.0))};
            map.make_unit("74", i % 2, at);
        }
        cam.set_viewport_size({1920, 1080});
        cam.set_position(Iso::to_world(Vec2{N / 2.0f, N / 2.0f}));
        ctl.map = &map;
        ctl.cam = &cam;
    }
};

template <class F>
double time_us(F&& f, int reps) {
    const auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i) f(i);
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / reps;
}

void BM_Pick(benchmark::State& state) {
    World w(2000, 500);
    std::vector<Vec2> points;
    for (int i = 0; i < 64; ++i) {
        points.push_back(
            Iso::to_world(Vec2{float(w.rng.randf_range(2.0, N - 2.0)), float(w.rng.randf_range(2.0, N - 2.0))}));
    }
    double us = 0.0, ref = 0.0;
    int found = 0;
    for (auto _ : state) {
        us = time_us([&](int i) { found += MapPicker::pick(w.map, points[size_t(i) % points.size()]).empty() ? 0 : 1; },
                     256);
        ref = time_us(
            [&](int i) {
                const Vec2 p = points[size_t(i) % points.size()];
                float best = 1e30f;
                for (const Ref<Mob>& m : w.map.mobs) best = std::min(best, Iso::to_world(m->tp).distance_to(p));
                benchmark::DoNotOptimize(best);
            },
            256);
    }
    state.counters["us"] = us;
    state.counters["ref_us"] = ref;
    state.counters["ratio"] = ref > 0.0 ? us / ref : 0.0;
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Lasso(benchmark::State& state) {
    World w(0, 0);
    for (int i = 0; i < 200; ++i) {
        const Vec2 at{N / 2.0f + float(w.rng.randf_range(-8.0, 8.0)), N / 2.0f + float(w.rng.randf_range(-8.0, 8.0))};
        w.map.make_unit("74", 0, at);
    }
    // A wobbly loop of 300 points round the middle of the view.
    std::vector<Vec2> loop;
    for (int i = 0; i < 300; ++i) {
        const float a = 6.2831853f * float(i) / 300.0f;
        const float r = 380.0f + 40.0f * std::sin(7.0f * a);
        loop.push_back(Vec2{960.0f + r * std::cos(a), 540.0f + 0.6f * r * std::sin(a)});
    }
    double us = 0.0, ref = 0.0;
    for (auto _ : state) {
        us = time_us([&](int) { w.ctl.select_in_lasso(loop); }, 64);
        ref = time_us(
            [&](int) {
                float sum = 0.0f;
                for (const Ref<Mob>& m : w.map.mobs) sum += w.cam.world_to_screen(m->global_position()).x;
                benchmark::DoNotOptimize(sum);
            },
            64);
    }
    state.counters["us"] = us;
    state.counters["ref_us"] = ref;
    state.counters["ratio"] = ref > 0.0 ? us / ref : 0.0;
    state.counters["selected"] = double(w.ctl.sel_units.size());
}
BENCHMARK(BM_Lasso)->Unit(benchmark::kMillisecond)->Iterations(5);

void refresh(benchmark::State& state, const char* kind) {
    World w(0, 0);
    Building* b = w.map.place_building(kind, {100, 100}, true);
    w.ctl.select_building(*b);
    CommandArea area(w.map, w.ctl, 1.0f);
    area.set_size({1400.0f, 280.0f});
    double us = 0.0, ref = 0.0;
    for (auto _ : state) {
        us = time_us([&](int) { area.refresh_commands(); }, 32);
        ref = time_us([&](int) { benchmark::DoNotOptimize(CardDeck::cards(w.map, w.ctl, 0).size()); }, 32);
    }
    state.counters["us"] = us;
    state.counters["ref_us"] = ref;
    state.counters["ratio"] = ref > 0.0 ? us / ref : 0.0;
    state.counters["cards"] = double(area.cards().size());
}

void BM_RefreshTownCenter(benchmark::State& state) { refresh(state, "tc"); }
void BM_RefreshBlacksmith(benchmark::State& state) { refresh(state, "blacksmith"); }
BENCHMARK(BM_RefreshTownCenter)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefreshBlacksmith)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
