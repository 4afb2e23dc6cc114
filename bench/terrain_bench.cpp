// Terrain: generation of a map against one plain noise pass over its cells;
// composing the ground against composing a tile for every blended cell (no
// sharing); building the ground's batches for a 1280x720 view against
// emitting the same quads from a prepared list; and drawing them in
// software against raw SDL_RenderGeometry of the same vertices.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../tests/core/terrain_fixture.h"
#include "../tests/engine/fake_renderer.h"
#include "../tests/support/temp_dir.h"
#include "core/iso.h"
#include "core/map_gen.h"
#include "core/terrain_blend.h"
#include "core/terrain_catalog.h"
#include "core/terrain_layer.h"
#include "engine/camera_2d.h"
#include "engine/canvas_batch.h"
#include "engine/canvas_renderer.h"
#include "engine/noise.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/text_cache.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;
using TB = TerrainBlend;

constexpr Vec2i SCREEN{1280, 720};

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Per-iteration time of the measured path and of its reference (`scale`
// turns seconds into the unit the names carry), and their ratio.
void report(benchmark::State& state, double scale, const char* name, double total_s, const char* ref_name,
            double ref_total_s) {
    // Totals must cover all iterations, as they are divided by that count here: 0.5 s over 5
    // iterations at scale 1e3 reads 100 ms. The ratio needs neither the count nor the scale.
    const double n = double(state.iterations());
    state.counters[name] = total_s / n * scale;
    state.counters[ref_name] = ref_total_s / n * scale;
    state.counters["ratio"] = ref_total_s > 0.0 ? total_s / ref_total_s : 0.0;
}

// A store with a sheet for every terrain the generator lays, priorities
// rising from grass to deep water, and the overlays of every pair that meets.
struct Store {
    // Declared before the catalogue, so the directory exists when the constructor writes the
    // sheets into it and is removed only after the catalogue is gone.
    test::TempDir dir;
    TerrainCatalog cat;
    Store() {
        const std::vector<test::TerrainFixture::Terrain> terrains = {
            {0, 70, 0, {86, 132, 52, 255}},   {12, 71, 0, {104, 142, 60, 255}}, {9, 72, 0, {72, 116, 46, 255}},
            {6, 80, 3, {148, 120, 78, 255}},  {11, 81, 3, {134, 108, 70, 255}}, {3, 82, 3, {164, 136, 92, 255}},
            {2, 90, 2, {204, 186, 132, 255}}, {4, 100, 4, {66, 118, 160, 255}}, {1, 110, 1, {36, 76, 138, 255}}};
        std::vector<std::pair<int, int>> combos;
        for (const auto& t : terrains)
            for (const auto& o : terrains) {
                // An overlay is named by the upper terrain and the look that the two modes select.
                // Terrains 0, 12 and 9 share mode 0, so terrain 6 above them yields the same pair
                // three times, and the search keeps it once.
                std::pair<int, int> c{o.id, TB::LOOK[t.mode][o.mode]};
                if (o.prio > t.prio && std::find(combos.begin(), combos.end(), c) == combos.end()) combos.push_back(c);
            }
        cat.load_json(test::TerrainFixture::write(dir.path(), terrains, combos), dir.path());
    }
};

Store& store() {
    // Built on the first call and kept until the program ends, so the benchmarks that need sheets
    // share one catalogue and its setup is paid once. Call it outside timed stretches.
    static Store s;
    return s;
}

void BM_Generate(benchmark::State& state) {
    const int size = int(state.range(0));
    MapGen gen;
    Noise ref(4);
    ref.set_frequency(0.017f);
    ref.set_octaves(4);
    double gen_s = 0.0, ref_s = 0.0;
    float sink = 0.0f;
    int64_t seed = 1;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The seed moves on with each iteration, so the time is an average over different maps and
        // not the cost of a single one.
        gen.generate(size, seed++);
        auto t1 = Clock::now();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) sink += ref.get(float(x), float(y));
        auto t2 = Clock::now();
        gen_s += seconds(t0, t1);
        ref_s += seconds(t1, t2);
    }
    benchmark::DoNotOptimize(sink);
    report(state, 1e3, "gen_ms", gen_s, "noise_pass_ms", ref_s);
}
BENCHMARK(BM_Generate)->Arg(120)->Arg(200)->Arg(240)->Unit(benchmark::kMillisecond);

void BM_ApplyGround(benchmark::State& state) {
    TerrainCatalog& cat = store().cat;
    MapGen gen;
    gen.generate(240, 20240611);
    int tiles = 0;
    double apply_s = 0.0;
    {
        TerrainLayer warm;  // loads the sheets, as the catalogue keeps them for the run
        TB::apply(warm, cat, gen.tgrid, gen.size);
    }
    for (auto _ : state) {
        // A new layer for each iteration, so that apply starts from an empty one. It is made
        // before the clock starts and destroyed after the time is added.
        TerrainLayer base;
        auto t0 = Clock::now();
        tiles = TB::apply(base, cat, gen.tgrid, gen.size);
        apply_s += seconds(t0, Clock::now());
    }
    // Reference, once: a tile composed for every cell that needs one.
    int cells = 0;
    auto t0 = Clock::now();
    for (int y = 0; y < gen.size; ++y)
        for (int x = 0; x < gen.size; ++x) {
            std::vector<Influence> inf = TB::influences(cat, gen.tgrid, gen.size, x, y);
            // Cells without influences need no blended tile, so they add neither to the count nor
            // to the composing time.
            if (inf.empty()) continue;
            ++cells;
            benchmark::DoNotOptimize(TB::compose(cat, gen.tgrid[size_t(y) * gen.size + x], TB::variant(x, y), inf));
        }
    // The pass ran once, but report divides by the iterations, so its time is multiplied by them
    // first: 2 s with 5 iterations becomes 10 s and is shown as 2000 ms.
    const double per_cell_s = seconds(t0, Clock::now()) * double(state.iterations());
    report(state, 1e3, "apply_ms", apply_s, "per_cell_ms", per_cell_s);
    state.counters["tiles"] = tiles;
    state.counters["blended_cells"] = cells;
}
BENCHMARK(BM_ApplyGround)->Unit(benchmark::kMillisecond)->Iterations(5);

struct Ground {
    MapGen gen;
    TerrainLayer base;
    Camera2D cam;
    // The same seed and camera position for each zoom, so results at different zooms differ by the
    // view alone. The layer is filled from the shared store's catalogue.
    explicit Ground(float zoom) {
        gen.generate(240, 20240611);
        TB::apply(base, store().cat, gen.tgrid, gen.size);
        cam.set_viewport_size({float(SCREEN.x), float(SCREEN.y)});
        cam.set_zoom(zoom);
        cam.set_position(Iso::to_world(Vec2{100.0f, 140.0f}));
    }
    int drawn() const {
        int n = base.drawn_cells();
        // The cast is unchecked: it holds only while the children of the ground are all terrain
        // layers.
        for (const auto& c : base.children()) n += static_cast<const TerrainLayer&>(*c).drawn_cells();
        return n;
    }
};

void BM_GroundBatches(benchmark::State& state) {
    Ground g(float(state.range(0)) / 100.0f);
    // Counts what it is handed: the batches are the work measured.
    test::FakeRenderer null;
    null.record = false;
    null.max_side = 8192;
    null.output = SCREEN;
    TextCache text;
    CanvasRenderer canvas(null, &text);
    canvas.draw(g.base, &g.cam);  // builds the chunk lists

    // Reference: the visible quads of every layer, prepared as (texture,
    // local rectangle, source rectangle) and emitted in the same order.
    struct Quad {
        Texture* tex;
        Rect2 local, src;
    };
    std::vector<Quad> quads;
    // Transform and view are taken once, which is valid because the camera stays still during the
    // loop.
    const Transform2D xf = g.cam.view_transform();
    const Rect2 view = g.cam.visible_rect();
    std::vector<const TerrainLayer*> layers{static_cast<const TerrainLayer*>(g.base.find_child(TB::UNDER_NAME)),
                                            &g.base};
    // Added last so that its quads come after the ground's, and only if the ground has such a
    // layer.
    if (Node* t = g.base.find_child(TB::TRANSITION_NAME)) layers.push_back(static_cast<const TerrainLayer*>(t));
    for (const TerrainLayer* l : layers)
        for (int s = 0; s < l->tile_set()->source_count(); ++s)
            for (int y = 0; y < l->size(); ++y)
                for (int x = 0; x < l->size(); ++x) {
                    TerrainLayer::Cell c = l->cell(x, y);
                    if (c.source != s) continue;
                    Vec2 w = Iso::to_world(Vec2i{x, y});
                    // The tile's box around its world point, one pixel wider and taller than 96 by
                    // 48: a cell at (0, 0) covers x from -48 to 49 and y from -24 to 25.
                    Rect2 r{w.x - 48, w.y - 24, 97, 49};
                    if (!r.intersects(view)) continue;
                    quads.push_back(
                        {l->tile_set()->source(s).texture.get(), r, l->tile_set()->region(s, c.column, c.row)});
                }
    CanvasBatch batch(null, canvas.link(), &text);

    double engine_s = 0.0, ref_s = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        null.begin_frame({});
        canvas.draw(g.base, &g.cam);
        null.end_frame();
        auto t1 = Clock::now();
        batch.begin({0, 0, float(SCREEN.x), float(SCREEN.y)});
        for (const Quad& q : quads) batch.add_texture_rect(*q.tex, xf, q.local, q.src, {});
        batch.flush();
        auto t2 = Clock::now();
        engine_s += seconds(t0, t1);
        ref_s += seconds(t1, t2);
    }
    report(state, 1e6, "engine_us", engine_s, "prepared_us", ref_s);
    // Counted from the engine's own layers, not from the prepared list.
    state.counters["quads"] = g.drawn();
    state.counters["draw_calls"] = canvas.stats().draw_calls;
}
// Zoom in hundredths, as benchmark arguments are integers: 0.35, 1 and 2.5.
BENCHMARK(BM_GroundBatches)->Arg(35)->Arg(100)->Arg(250)->Unit(benchmark::kMicrosecond);

// Forwards to the SDL renderer and keeps the frame's calls for the raw replay.
class Recorder : public Renderer {
public:
    explicit Recorder(SdlRenderer& r) : sdl(r) {}
    TextureId create_texture(const Image& i) override { return sdl.create_texture(i); }
    void update_texture(TextureId id, const Image& i) override { sdl.update_texture(id, i); }
    void destroy_texture(TextureId id) override { sdl.destroy_texture(id); }
    int max_texture_size() const override { return sdl.max_texture_size(); }
    Vec2i output_size() const override { return sdl.output_size(); }
    void begin_frame(Color c) override { sdl.begin_frame(c); }
    void set_clip(std::optional<Recti> c) override { sdl.set_clip(c); }
    void draw_geometry(TextureId t, std::span<const Vertex> v, std::span<const int> i) override {
        // The spans are only borrowed for the call, so the vertices and indices are copied. The
        // texture is kept as an id, so a replay needs it to be still alive in the renderer.
        if (record) calls.push_back({t, {v.begin(), v.end()}, {i.begin(), i.end()}});
        sdl.draw_geometry(t, v, i);
    }
    void end_frame() override { sdl.end_frame(); }
    Image read_pixels() override { return sdl.read_pixels(); }
    int draw_calls() const override { return sdl.draw_calls(); }
    struct Call {
        TextureId tex;
        std::vector<Vertex> v;
        std::vector<int> i;
    };
    // A reference, not owned: the SDL renderer must outlive the recorder.
    SdlRenderer& sdl;
    bool record = false;
    std::vector<Call> calls;
};

void BM_GroundSoftware(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    auto made = SdlRenderer::create_offscreen(SCREEN);
    if (!made) {
        state.SkipWithError(made.error().c_str());
        return;
    }
    std::unique_ptr<SdlRenderer> sdl = std::move(*made);
    {
        Ground g(float(state.range(0)) / 100.0f);
        Recorder rec(*sdl);
        TextCache text;
        CanvasRenderer canvas(rec, &text);
        // Recording covers a single frame drawn before the timing. Left on, it would charge the
        // copies to the engine and make the raw replay longer with each iteration.
        rec.record = true;
        rec.begin_frame({0, 0, 0, 1});
        canvas.draw(g.base, &g.cam);
        rec.end_frame();
        rec.record = false;
        SDL_Renderer* r = sdl->sdl_renderer();
        double engine_s = 0.0, raw_s = 0.0;
        for (auto _ : state) {
            auto t0 = Clock::now();
            rec.begin_frame({0, 0, 0, 1});
            canvas.draw(g.base, &g.cam);
            rec.end_frame();
            auto t1 = Clock::now();
            sdl->begin_frame({0, 0, 0, 1});
            // Replays the recorded calls in their order. Vertices are reinterpreted, not
            // converted, so Vertex must keep the memory layout of SDL_Vertex. Looking up the
            // texture for each call counts towards the raw time.
            for (const auto& c : rec.calls)
                SDL_RenderGeometry(r, sdl->sdl_texture(c.tex), reinterpret_cast<const SDL_Vertex*>(c.v.data()),
                                   int(c.v.size()), c.i.data(), int(c.i.size()));
            sdl->end_frame();
            auto t2 = Clock::now();
            engine_s += seconds(t0, t1);
            raw_s += seconds(t1, t2);
        }
        report(state, 1e3, "engine_ms", engine_s, "raw_ms", raw_s);
        state.counters["draw_calls"] = double(rec.calls.size());
    }
    // The block above has ended, so the canvas and the recorder, which refer to this renderer, are
    // already gone. The renderer in turn goes before SDL's video is shut down.
    sdl.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_GroundSoftware)->Arg(35)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
