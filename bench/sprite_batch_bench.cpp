// Batched sprite drawing through the engine (CanvasRenderer over SdlRenderer,
// headless software rendering) against raw SDL_RenderGeometry of the same
// quads, prepared once. Goal: the engine within 1.2x of the raw submission.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/canvas_renderer.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene_tree.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sprite.h"
#include "engine/text_cache.h"
#include "engine/texture.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

constexpr Vec2i SCREEN{1280, 720};
// An atlas row holds 256 / 32 = 8 cells, so 64 in all. The literals 8 and 64 in scatter rest on
// this, so a change to CELL or ATLAS has to reach them too.
constexpr int CELL = 32;
constexpr int ATLAS = 256;  // 8 x 8 cells

// Position is the sprite's top left corner on the screen, region its cell in atlas pixels. Both
// paths read the same list, which is what makes their quads comparable.
struct Placed {
    Vec2 pos;
    Rect2 region;
};

// A fixed scatter of sprites over the screen, each with its own cell.
std::vector<Placed> scatter(int n) {
    std::vector<Placed> out;
    uint32_t s = 12345;
    // A linear congruential step that wraps modulo 2^32. The low 8 bits are dropped because they
    // repeat with short periods in such a generator. The seed is fixed, so runs with equal n get
    // equal scatters.
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    for (int i = 0; i < n; ++i) {
        // The modulus keeps quads wholly on screen: x is at most 1247 and its right edge 1279, y
        // at most 687 and its bottom edge 719.
        float x = static_cast<float>(next() % static_cast<uint32_t>(SCREEN.x - CELL));
        float y = static_cast<float>(next() % static_cast<uint32_t>(SCREEN.y - CELL));
        int cell = static_cast<int>(next() % 64);
        // Cell 13, for example, is column 5 of row 1, which gives the region at (160, 32).
        out.push_back({{x, y}, Rect2{float(cell % 8 * CELL), float(cell / 8 * CELL), CELL, CELL}});
    }
    return out;
}

Image atlas_image() {
    Image img(ATLAS, ATLAS);
    for (int y = 0; y < ATLAS; ++y)
        for (int x = 0; x < ATLAS; ++x)
            img.set_pixel(x, y, {uint8_t(x), uint8_t(y), uint8_t((x ^ y) & 0xFF), uint8_t((x + y) % 3 ? 255 : 0)});
    return img;
}

// An iteration runs both paths one after the other, so the time the framework reports covers their
// sum. The counters, taken from the clock readings inside the loop, tell them apart.
void BM_SpriteBatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Has to come before the video subsystem starts, since SDL picks its driver then.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    auto made = SdlRenderer::create_offscreen(SCREEN);
    if (!made) {
        state.SkipWithError(made.error().c_str());
        return;
    }
    std::unique_ptr<SdlRenderer> renderer = std::move(*made);
    auto placed = scatter(n);

    // Engine path: a scene of sprites from one atlas.
    TextCache text;
    auto atlas = Texture::make(atlas_image());
    SceneTree tree;
    tree.set_viewport_size({float(SCREEN.x), float(SCREEN.y)});
    auto scene = std::make_unique<Node>();
    for (const Placed& p : placed) {
        auto* s = scene->emplace_child<Sprite>();
        s->set_texture(atlas);
        s->set_region(p.region);
        // Puts the position at the corner, as the raw vertices below have it.
        s->set_centered(false);
        s->set_position(p.pos);
    }
    tree.change_scene(std::move(scene));
    tree.frame(0.0);
    auto canvas = std::make_unique<CanvasRenderer>(*renderer, &text);
    canvas->render_frame(tree);  // uploads the atlas

    // Reference: the same quads handed to SDL in one prepared call.
    TextureId raw_tex = renderer->create_texture(atlas->image());
    SDL_Texture* tex = renderer->sdl_texture(raw_tex);
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    for (const Placed& p : placed) {
        int base = static_cast<int>(verts.size());
        // SDL takes texture coordinates from 0 to 1: a region at x = 160 runs from 0.625 to 0.75.
        float u0 = p.region.x / ATLAS, v0 = p.region.y / ATLAS;
        float u1 = (p.region.x + CELL) / ATLAS, v1 = (p.region.y + CELL) / ATLAS;
        SDL_Color white{255, 255, 255, 255};
        verts.push_back({{p.pos.x, p.pos.y}, white, {u0, v0}});
        verts.push_back({{p.pos.x + CELL, p.pos.y}, white, {u1, v0}});
        verts.push_back({{p.pos.x + CELL, p.pos.y + CELL}, white, {u1, v1}});
        verts.push_back({{p.pos.x, p.pos.y + CELL}, white, {u0, v1}});
        // Two triangles share the diagonal from corner 0 to corner 2. The third sprite has base 8
        // and adds 8, 9, 10, 8, 10, 11.
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    SDL_Renderer* sdl = renderer->sdl_renderer();

    double engine_s = 0.0, raw_s = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        canvas->render_frame(tree);
        auto t1 = Clock::now();
        renderer->begin_frame({0, 0, 0, 1});
        SDL_RenderGeometry(sdl, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                           static_cast<int>(idx.size()));
        renderer->end_frame();
        auto t2 = Clock::now();
        engine_s += std::chrono::duration<double>(t1 - t0).count();
        raw_s += std::chrono::duration<double>(t2 - t1).count();
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine_s / frames * 1e3;
    state.counters["raw_ms"] = raw_s / frames * 1e3;
    state.counters["ratio"] = raw_s > 0 ? engine_s / raw_s : 0.0;
    state.counters["draw_calls"] = canvas->stats().draw_calls;

    // The order matters: the canvas was built on the renderer and goes first, the raw texture is
    // destroyed through the renderer while it lives, and the renderer goes before SDL's video
    // shuts down.
    canvas.reset();
    renderer->destroy_texture(raw_tex);
    atlas.reset();
    renderer.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_SpriteBatch)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
