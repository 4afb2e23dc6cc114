// Missiles in flight drawn headless (CanvasRenderer over SdlRenderer's
// software target): 500 arrows and 50 boulders launched a second across the
// screen, their bursts where the boulders land, at 60 frames a second. The
// reference in the same run is the same scene with every missile's turn
// taken off before it is drawn. Counters: frame_ms (step and draw) and
// draw_ms of the scene, ref_frame_ms and ref_draw_ms of the reference,
// ratio (frame over the reference's), in_flight (missiles on the map).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/combat.h"
#include "core/defs.h"
#include "core/resource_art.h"
#include "core/rules.h"
#include "engine/canvas_renderer.h"
#include "engine/image.h"
#include "engine/log_sink.h"
#include "engine/scene_tree.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sprite.h"
#include "engine/text_cache.h"
#include "engine/texture.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

constexpr Vec2i SCREEN{1280, 720};
constexpr double FRAME = 1.0 / 60.0;
constexpr double ARROWS_PER_S = 500.0;
constexpr double BOULDERS_PER_S = 50.0;

// A boulder of its own and a burst of six frames; nothing else.
class MissileArt : public ResourceArt {
public:
    std::shared_ptr<Texture> sheet = [] {
        Image img(128, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 128; ++x) img.set_pixel(x, y, {uint8_t(120 + x % 40), 100, 80, 255});
        return Texture::make(std::move(img));
    }();
    int strip_count(std::string_view) const override { return 0; }
    std::string item_kind(std::string_view, int) const override { return {}; }
    bool apply_resource(Sprite&, std::string_view, int) const override { return false; }
    const Anim* anim(std::string_view) const override { return nullptr; }
    int missile_frames(std::string_view name) const override { return name == "boulder" ? 1 : name == "burst" ? 6 : 0; }
    bool apply_missile(Sprite& s, std::string_view name, int frame) const override {
        const int n = missile_frames(name);
        if (n == 0) return false;
        frame = std::clamp(frame, 0, n - 1);
        s.set_texture(sheet);
        s.set_centered(false);
        s.set_region(Rect2{float(frame * 16), name == "burst" ? 16.0f : 0.0f, 16.0f, 16.0f});
        s.set_offset({-8.0f, -8.0f});
        return true;
    }
};

struct Scene {
    MissileArt art;  // outlives the tree, whose bursts draw from it
    SceneTree tree;
    GameMap* map = nullptr;
    std::vector<Mob*> marks;
    double arrows_due = 0.0, boulders_due = 0.0;
    uint32_t seed = 12345;
    bool flat;

    explicit Scene(bool no_turn) : flat(no_turn) {
        tree.set_viewport_size({float(SCREEN.x), float(SCREEN.y)});
        auto made = std::make_unique<GameMap>();
        map = made.get();
        map->generate(48, 3);
        map->set_art(&art);
        tree.change_scene(std::move(made));
        tree.frame(0.0);
        // Targets that never fall, spread over what the screen shows.
        for (int i = 0; i < 40; ++i) {
            const Vec2 at{float(8 + next() % 14), float(2 + next() % 8)};
            auto m = std::make_unique<Mob>("mark");
            Mob::Def d;
            d.hp = 1e12;
            m->init_mob(*map, "74", d, 1);
            m->place(at);
            marks.push_back(map->place(std::move(m), map->mobs));
        }
    }
    uint32_t next() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
    Vec2 launch_point() { return {float(6 + next() % 4), float(next() % 4)}; }
    void launch() {
        arrows_due += ARROWS_PER_S * FRAME;
        boulders_due += BOULDERS_PER_S * FRAME;
        for (; arrows_due >= 1.0; arrows_due -= 1.0) {
            Mob* t = marks[next() % marks.size()];
            map->fire(launch_point(), *t, 1.0, nullptr);
        }
        const ClassTable atk({{Combat::MELEE, 1.0}});
        for (; boulders_due >= 1.0; boulders_due -= 1.0) {
            const Vec2 spot = marks[next() % marks.size()]->tp;
            map->fire_ground(launch_point(), spot, 1.0, nullptr, 0.5, atk, "boulder");
        }
    }
    // One frame: launches, the map's step and the frame's end, then the
    // draw; the milliseconds of both, and of the draw alone.
    std::pair<double, double> frame(CanvasRenderer& canvas) {
        const auto t0 = Clock::now();
        launch();
        tree.frame(FRAME);
        const auto t1 = Clock::now();
        if (flat) {
            // Untimed: the reference draws the same missiles unturned.
            for (const Ref<MapObject>& p : map->projectiles) {
                if (p) p->set_rotation(0.0f);
            }
        }
        const auto t2 = Clock::now();
        canvas.render_frame(tree);
        const auto t3 = Clock::now();
        const double step = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double draw = std::chrono::duration<double, std::milli>(t3 - t2).count();
        return {step + draw, draw};
    }
};

void BM_ArrowsAndBouldersDrawn(benchmark::State& state) {
    LogSink::instance().set_echo(false);
    Defs::restore_defaults();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    auto made = SdlRenderer::create_offscreen(SCREEN);
    if (!made) {
        state.SkipWithError(made.error().c_str());
        return;
    }
    std::unique_ptr<SdlRenderer> renderer = std::move(*made);
    TextCache text;
    {
        Scene turned(false), flat(true);
        auto canvas = std::make_unique<CanvasRenderer>(*renderer, &text);
        // Two seconds first: the sky is full and the bursts come and go.
        for (int i = 0; i < 120; ++i) {
            turned.frame(*canvas);
            flat.frame(*canvas);
        }
        double frame_ms = 0.0, draw_ms = 0.0, ref_frame_ms = 0.0, ref_draw_ms = 0.0;
        size_t flying = 0;
        for (auto _ : state) {
            const auto [f, d] = turned.frame(*canvas);
            const auto [rf, rd] = flat.frame(*canvas);
            frame_ms += f;
            draw_ms += d;
            ref_frame_ms += rf;
            ref_draw_ms += rd;
            flying += turned.map->projectiles.size();
        }
        const double n = double(state.iterations());
        state.counters["frame_ms"] = frame_ms / n;
        state.counters["draw_ms"] = draw_ms / n;
        state.counters["ref_frame_ms"] = ref_frame_ms / n;
        state.counters["ref_draw_ms"] = ref_draw_ms / n;
        state.counters["ratio"] = ref_frame_ms > 0.0 ? frame_ms / ref_frame_ms : 0.0;
        state.counters["in_flight"] = double(flying) / n;
        canvas.reset();
    }
    renderer.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_ArrowsAndBouldersDrawn)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
