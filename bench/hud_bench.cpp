// The match display: a slice of the minimap's resource build, its fog
// rebuild and its redraw with 2,000 units, each against a plain loop doing
// the same drawing in the same run; the whole display's cost in a frame of a
// 1,500-unit match against the same frame without it; and icons tessellated
// every frame against icons drawn from their cached meshes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "../tests/engine/fake_font_source.h"
#include "../tests/engine/fake_renderer.h"
#include "../tests/support/temp_dir.h"
#include "core/fog.h"
#include "engine/canvas_batch.h"
#include "engine/canvas_renderer.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/rng.h"
#include "engine/scene_tree.h"
#include "engine/tessellator.h"
#include "engine/text_cache.h"
#include "hud/glyph.h"
#include "hud/hud.h"
#include "hud/minimap.h"
#include "hud/rts_camera.h"
#include "units/game_map.h"
#include "units/mob.h"
#include "units/res_node.h"
#include "units/resource_registry.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

// The side of the square map in cells. It sizes the map and its fog, scales Minimap::pixel_of and
// gives the row stride of the fog, so these uses must stay in step; 240 means 57,600 cells.
constexpr int N = 240;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Turns two sums of seconds into mean milliseconds per counted piece of work: 0.6 s over 200
// slices shows as 3 ms. A count of zero is taken as 1, and a zero reference gives a ratio of 0
// instead of a division by zero. The ratio comes from the raw sums, so it doesn't depend on count;
// below 1 means the measured code beat its reference.
void report(benchmark::State& state, const char* name, double total_s, const char* ref_name, double ref_s,
            int64_t count) {
    const double n = double(count > 0 ? count : 1);
    state.counters[name] = total_s / n * 1e3;
    state.counters[ref_name] = ref_s / n * 1e3;
    state.counters["ratio"] = ref_s > 0.0 ? total_s / ref_s : 0.0;
}

// A generated 240 map with forests, a fog half explored, units of every kind
// of seat and a display, in a tree with a fake font and renderer.
struct Match {
    // The order of these members matters: text takes the address of fonts, and destruction runs
    // backwards, so the tree goes first, while the text cache, the fonts and the directory still
    // exist.
    test::TempDir home;
    test::FakeFontSource fonts;
    TextCache text{&fonts};
    SceneTree tree;
    // Plain pointers into nodes that are handed over to the tree or made as children of the map;
    // Match doesn't delete them.
    GameMap* map = nullptr;
    RtsCamera* cam = nullptr;
    Hud* hud = nullptr;

    explicit Match(int units) {
        Files::set_private_root(home.path());
        TextCache::set_current(&text);
        tree.set_viewport_size({1280, 720});
        auto m = std::make_unique<GameMap>();
        // Taken before the move into change_scene, which leaves m empty.
        map = m.get();
        map->generate(N, 4);
        map->scatter_forests({N / 2, N / 2}, 12.0);
        tree.change_scene(std::move(m));
        tree.frame(0.0);
        map->fog = std::make_unique<Fog>();
        map->fog->setup(N, "normal");
        FogSight sight;
        // The seed is fixed, so a given unit count puts the units on the same spots in every run
        // and timings stay comparable.
        Rng rng(7);
        for (int i = 0; i < units; ++i) {
            auto* u = map->place(std::make_unique<Mob>(), map->mobs);
            // Every fourth unit is wild and the others take i % 3 as their team. Of the first
            // twelve, 0, 4 and 8 are wild, 3, 6 and 9 are team 0, and teams 1 and 2 also get three
            // each.
            u->team = i % 4 == 0 ? GameMap::WILD : i % 3;
            u->kind = "4";
            // The range from 2 to 237 keeps units off the outermost cells of the map.
            u->tp = {float(rng.randi_range(2, N - 3)), float(rng.randi_range(2, N - 3))};
            // Team 0 alone feeds the fog, so the number of units also shapes how much is revealed;
            // with no units the refresh below gets an empty sight.
            if (u->team == 0) sight.units.push_back({u->tp, 5.0});
        }
        map->fog->refresh(sight);
        cam = map->emplace_child<RtsCamera>();
        cam->set_viewport_size({1280, 720});
        cam->look_at_world({0, float(N) * 24});
        hud = map->emplace_child<Hud>();
        tree.frame(0.0);
        hud->build(*map, *cam);
    }
    // This body runs before the members are destroyed, so neither the current text cache nor the
    // private root still refers to this Match once its members go.
    ~Match() {
        TextCache::set_current(nullptr);
        Files::set_private_root({});
    }
};

void BM_MinimapSlice(benchmark::State& state) {
    Match m(0);
    Minimap& mm = *m.hud->minimap;
    std::vector<Vec2i> cells;
    m.map->resources->res_by_cell().for_each([&](int, ResNode* r) { cells.push_back(r->cell); });
    // With at least SLICE spots the resize below can only shorten the list; it never pads it with
    // default cells, which would pile the reference's dots onto one place.
    if (cells.size() < size_t(Minimap::SLICE)) {
        state.SkipWithError("too few resource spots for a whole slice");
        return;
    }
    cells.resize(Minimap::SLICE);
    Image ref(Minimap::TEX, Minimap::TEX);
    double t = 0, t_ref = 0;
    int64_t slices = 0;
    for (auto _ : state) {
        // Lies outside the clock reads, so the counters leave it out, while the library's own time
        // for an iteration includes it and the reference loop.
        mm.rebuild_resources_now();
        while (true) {
            auto a = Clock::now();
            mm.build_slice();
            auto b = Clock::now();
            for (Vec2i c : cells) {
                const Vec2i p = Minimap::pixel_of(c, N);
                // d walks a 2 by 2 block: offsets (0,0), (1,0), (0,1) and (1,1).
                for (int d = 0; d < 4; ++d) ref.set_pixel(p.x + d % 2, p.y + d / 2, {20, 80, 20, 255});
            }
            auto c = Clock::now();
            t += seconds(a, b);
            t_ref += seconds(b, c);
            // Counted per slice and not per iteration, since one iteration runs slices until the
            // minimap says it has finished building.
            ++slices;
            if (!mm.building_resources()) break;
        }
    }
    // Makes the reference's pixels count as used, so the compiler can't drop the loop that is
    // being timed.
    benchmark::DoNotOptimize(ref.data());
    report(state, "slice_ms", t, "plain_dots_ms", t_ref, slices);
    state.counters["spots"] = double(m.map->resources->res_by_cell().size());
}
BENCHMARK(BM_MinimapSlice)->Unit(benchmark::kMillisecond);

void BM_MinimapFog(benchmark::State& state) {
    Match m(2000);
    Minimap& mm = *m.hud->minimap;
    Image ref(Minimap::TEX, Minimap::TEX);
    double t = 0, t_ref = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto a = Clock::now();
        mm.update_fog(true);
        auto b = Clock::now();
        // The same picture from a plain read of every cell.
        ref.fill({0, 0, 0, 0});
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Cells are stored row by row: x = 3, y = 2 is index 2 * 240 + 3 = 483.
                const uint8_t st = m.map->fog->state_of(y * N + x);
                // Seen cells keep the transparent pixel of the fill above. The rest get black, at
                // alpha 235 if never seen and 115 otherwise.
                if (st == Fog::SEEN) continue;
                const Vec2i p = Minimap::pixel_of({x, y}, N);
                const Pixel c{0, 0, 0, uint8_t(st == Fog::UNSEEN ? 235 : 115)};
                for (int d = 0; d < 4; ++d) ref.set_pixel(p.x + d % 2, p.y + d / 2, c);
            }
        auto c = Clock::now();
        t += seconds(a, b);
        t_ref += seconds(b, c);
        ++n;
    }
    benchmark::DoNotOptimize(ref.data());
    report(state, "fog_ms", t, "plain_fog_ms", t_ref, n);
}
BENCHMARK(BM_MinimapFog)->Unit(benchmark::kMillisecond);

void BM_MinimapRedraw(benchmark::State& state) {
    Match m(2000);
    Minimap& mm = *m.hud->minimap;
    Mesh ref;
    double t = 0, t_ref = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto a = Clock::now();
        mm.redraw();
        auto b = Clock::now();
        // Only the units' markers, tessellated straight from the list.
        ref.clear();
        // Empty entries in the list are skipped. The mesh is cleared before each pass, as it would
        // otherwise grow with every iteration.
        for (const auto& u : m.map->mobs)
            if (const Mob* mob = u.get()) Tessellator::fill_ellipse(ref, mob->tp, {3, 3}, {}, 12);
        auto c = Clock::now();
        t += seconds(a, b);
        t_ref += seconds(b, c);
        ++n;
    }
    benchmark::DoNotOptimize(ref.vertices.data());
    report(state, "redraw_ms", t, "unit_discs_ms", t_ref, n);
}
BENCHMARK(BM_MinimapRedraw)->Unit(benchmark::kMillisecond);

// Frames of the match drawn with the display and without it.
void BM_HudFrame(benchmark::State& state) {
    Match m(1500);
    test::FakeRenderer renderer;
    renderer.output = {1280, 720};
    renderer.record = false;
    CanvasRenderer canvas(renderer, &m.text);
    // Both halves of an iteration run this many frames, which is why one frame count can divide
    // both sums.
    constexpr int FRAMES = 30;
    constexpr double DT = 1.0 / 60.0;
    double with = 0, without = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto a = Clock::now();
        for (int f = 0; f < FRAMES; ++f) {
            m.tree.frame(DT);
            canvas.render_frame(m.tree);
        }
        auto b = Clock::now();
        // Detaching and reattaching fall between clock reads and stay out of both sums. The local
        // pointer owns the display meanwhile, so m.hud still points at a live node.
        std::unique_ptr<Node> detached = m.map->remove_child(m.hud);
        auto c = Clock::now();
        for (int f = 0; f < FRAMES; ++f) {
            m.tree.frame(DT);
            canvas.render_frame(m.tree);
        }
        auto d = Clock::now();
        // The display has to be back in the map before the next iteration, whose first half draws
        // it and whose remove_child takes it out again.
        m.hud = static_cast<Hud*>(m.map->add_child(std::move(detached)));
        with += seconds(a, b);
        without += seconds(c, d);
        frames += FRAMES;
    }
    state.counters["frame_with_ms"] = with / double(frames) * 1e3;
    state.counters["frame_without_ms"] = without / double(frames) * 1e3;
    // The display's share is the difference of the two sums: 0.09 s with it and 0.06 s without
    // over 30 frames give 1 ms, and a ratio of 1.5.
    state.counters["display_ms"] = (with - without) / double(frames) * 1e3;
    state.counters["ratio"] = without > 0 ? with / without : 0.0;
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond);

// Forty icons a frame: tessellated each time against their cached meshes.
void BM_GlyphCache(benchmark::State& state) {
    test::FakeRenderer renderer;
    renderer.record = false;
    auto link = std::make_shared<Texture::Link>();
    link->renderer = &renderer;
    CanvasBatch batch(renderer, link);
    std::vector<std::unique_ptr<Glyph>> glyphs;
    // Forty icons over 17 kinds: the index wraps, so the first six kinds appear three times and
    // the others twice.
    for (int i = 0; i < 40; ++i) glyphs.push_back(Glyph::make(std::string(Glyph::KINDS[size_t(i) % 17]), 56));
    Mesh direct;
    double t_direct = 0, t_cached = 0;
    int64_t frames = 0;
    const Transform2D xf;
    for (auto _ : state) {
        auto a = Clock::now();
        batch.begin({0, 0, 1280, 720});
        for (const auto& g : glyphs) {
            direct.clear();
            // Same kind, tint and 56 pixel box as the glyph itself, so both halves submit the same
            // icons and differ in where the mesh comes from.
            Glyph::build(direct, g->kind(), g->tint(), {0, 0, 56, 56});
            batch.add_mesh(direct, xf, {});
        }
        batch.flush();
        auto b = Clock::now();
        batch.begin({0, 0, 1280, 720});
        for (const auto& g : glyphs) g->draw(batch, xf, {});
        batch.flush();
        auto c = Clock::now();
        t_direct += seconds(a, b);
        t_cached += seconds(b, c);
        ++frames;
    }
    state.counters["direct_us"] = t_direct / double(frames) * 1e6;
    state.counters["cached_us"] = t_cached / double(frames) * 1e6;
    // Direct over cached, so here a value above 1 favours the cache: 300 us against 60 us gives 5.
    state.counters["ratio"] = t_cached > 0 ? t_direct / t_cached : 0.0;
}
BENCHMARK(BM_GlyphCache);

}  // namespace

BENCHMARK_MAIN();
