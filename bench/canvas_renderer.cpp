// Cost of one drawn frame of a busy map against the least any renderer must
// do for it (transform, sort and write the same quads), in the same run.
#include "engine/canvas_renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/camera_2d.h"
#include "engine/scene_tree.h"
#include "engine/shape.h"
#include "engine/sprite.h"
#include "engine/y_sort_layer.h"

namespace {

using namespace quill;

// Scene and Reference both take their unit count from here, so the ratio compares equal loads; a
// tenth of it, 500, also sets how many rings Scene adds.
constexpr int UNITS = 5000;

// Stands in for the graphics backend so that the frame's time is the canvas's own work: calls are
// counted and nothing is drawn.
class NullRenderer : public Renderer {
public:
    // Ids start at 1, so 0 is never handed out.
    TextureId create_texture(const Image&) override { return ++_next; }
    void update_texture(TextureId, const Image&) override {}
    void destroy_texture(TextureId) override {}
    int max_texture_size() const override { return 8192; }
    Vec2i output_size() const override { return {1920, 1080}; }
    // The count starts again with each frame, so draw_calls() tells of the latest frame and not of
    // the whole run.
    void begin_frame(Color) override { _calls = 0; }
    void set_clip(std::optional<Recti>) override {}
    void draw_geometry(TextureId, std::span<const Vertex> v, std::span<const int>) override {
        ++_calls;
        // Makes the compiler treat the vertices as used, since nothing else here reads them.
        benchmark::DoNotOptimize(v.data());
    }
    void end_frame() override {}
    Image read_pixels() override { return {}; }
    int draw_calls() const override { return _calls; }

private:
    TextureId _next = 0;
    int _calls = 0;
};

// Units over a 4000 x 2000 world seen through a 1920 x 1080 view, frames
// from one sheet, a tenth of them selected (a ring behind them).
struct Scene {
    NullRenderer backend;
    SceneTree tree;
    CanvasRenderer canvas{backend};
    // Borrowed pointers: the tree owns the sprites, so they hold only while it keeps them.
    std::vector<Sprite*> units;
    int tick = 0;
    // Every unit steps a pixel or two, as a marching army would.
    void move() {
        ++tick;
        for (size_t i = 0; i < units.size(); ++i) {
            Vec2 p = units[i]->position();
            // The step runs through -2 to 2 and sums to zero over five ticks, so units return to
            // their places and the load doesn't drift however many iterations run. Unit 0 goes -1,
            // 0, 1, 2, -2 from tick 1; the half step in y keeps changing the sort keys.
            float d = static_cast<float>((i + static_cast<size_t>(tick)) % 5) - 2.0f;
            units[i]->set_position({p.x + d, p.y + d * 0.5f});
        }
    }
    void frame() {
        move();
        canvas.render_frame(tree);
    }
    Scene() {
        tree.set_viewport_size({1920, 1080});
        tree.root().emplace_child<Camera2D>()->set_position({2000, 1000});
        auto sheet = Texture::make(Image(1024, 1024, {200, 180, 160, 255}));
        auto* ys = tree.root().emplace_child<YSortLayer>();
        uint32_t seed = 12345;
        auto next = [&] {
            // Unsigned arithmetic wraps, so the sequence is the same on every run. The lowest bit
            // of such a generator merely alternates, hence the shift before callers take
            // remainders.
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int i = 0; i < UNITS; ++i) {
            auto* s = ys->emplace_child<Sprite>();
            units.push_back(s);
            s->set_texture(sheet);
            // The largest corner is 15 * 64 = 960, and 960 + 56 = 1016 still lies inside the 1024
            // sheet.
            s->set_region(Rect2{static_cast<float>(next() % 16) * 64, static_cast<float>(next() % 16) * 64, 48, 56});
            s->set_position({static_cast<float>(next() % 4000), static_cast<float>(next() % 2000)});
            s->set_flip_h(next() % 2);
            if (i % 10 == 0) {
                auto* ring = s->emplace_child<Shape>();
                ring->add_ellipse({0, 0}, {17, 8.5f}, {0.4f, 1, 0.4f, 0.6f}, 24);
                ring->set_show_behind_parent(true);
            }
        }
    }
};

struct Reference {
    std::vector<std::pair<float, int>> order;
    std::vector<Vertex> out;
    std::vector<Vec2> pos;
    Reference() {
        uint32_t seed = 12345;
        for (int i = 0; i < UNITS; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // One draw per unit, where Scene takes five, so the two sets share their spread but
            // not their positions.
            pos.push_back({static_cast<float>((seed >> 8) % 4000), static_cast<float>((seed >> 4) % 2000)});
        }
    }
    int tick = 0;
    void run() {
        ++tick;
        for (size_t i = 0; i < pos.size(); ++i) {
            float d = static_cast<float>((i + static_cast<size_t>(tick)) % 5) - 2.0f;
            pos[i] += Vec2{d, d * 0.5f};
        }
        // Clearing keeps the capacity, so later runs reuse the memory of earlier ones.
        order.clear();
        out.clear();
        for (int i = 0; i < UNITS; ++i) order.push_back({pos[static_cast<size_t>(i)].y, i});
        // Pairs compare by y and then by index, so units at equal height keep a fixed order.
        std::sort(order.begin(), order.end());
        for (auto& [y, i] : order) {
            // Moves world to screen for a view centred on (2000, 1000): its top left corner is
            // (1040, 460).
            Vec2 p = pos[static_cast<size_t>(i)] - Vec2{2000 - 960, 1000 - 540};
            // Drops quads wholly outside the view, after the sort has already paid for all of
            // them.
            if (p.x < -48 || p.y < -56 || p.x > 1920 || p.y > 1080) continue;
            for (Vec2 c : {p, p + Vec2{48, 0}, p + Vec2{48, 56}, p + Vec2{0, 56}}) {
                Vertex v;
                v.pos = c;
                out.push_back(v);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
};

void BM_CanvasFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.frame();
    // Read once after the loop, so the counters are not averages over the iterations.
    state.counters["draw_calls"] = scene.canvas.stats().draw_calls;
    state.counters["drawn"] = scene.canvas.stats().drawn;
    state.counters["culled"] = scene.canvas.stats().culled;
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMicrosecond);

void BM_ReferenceQuads(benchmark::State& state) {
    Reference ref;
    for (auto _ : state) ref.run();
}
BENCHMARK(BM_ReferenceQuads)->Unit(benchmark::kMicrosecond);

// Both in one run, reported as a ratio so machines compare.
void BM_CanvasVsReference(benchmark::State& state) {
    Scene scene;
    Reference ref;
    using clock = std::chrono::steady_clock;
    double canvas_s = 0.0, ref_s = 0.0;
    for (auto _ : state) {
        auto t0 = clock::now();
        scene.frame();
        // Ends the canvas's share and starts the reference's. Taking turns within an iteration
        // lets a slow spell of the machine fall on both.
        auto t1 = clock::now();
        ref.run();
        auto t2 = clock::now();
        canvas_s += std::chrono::duration<double>(t1 - t0).count();
        ref_s += std::chrono::duration<double>(t2 - t1).count();
    }
    // Summed times are divided, so 600 µs against 200 µs per iteration gives 3; the benchmark's
    // own time covers both together.
    state.counters["ratio"] = ref_s > 0.0 ? canvas_s / ref_s : 0.0;
}
BENCHMARK(BM_CanvasVsReference)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
