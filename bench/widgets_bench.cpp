// What the widgets cost a frame, each against an empty frame drawn by the
// same renderer in the same run: a page of 200 buttons in a scroll area
// (still and while scrolling), and a 3 MB text in a TextView (its first
// frame, from a cold text cache, and a frame of scrolling).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/canvas_layer.h"
#include "engine/canvas_renderer.h"
#include "engine/panel.h"
#include "engine/scene_tree.h"
#include "engine/scroll_area.h"
#include "engine/sdl/sdl_font_source.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/text_cache.h"
#include "engine/text_view.h"
#include "engine/v_box.h"
#include "offscreen_backend.h"

namespace {

using namespace quill;

// The SDL backend, the null renderer and each page's viewport all use this size, so both routes
// cull against the same area.
constexpr Vec2i VIEW{1280, 720};
constexpr int BUTTONS = 200;
constexpr double DT = 1.0 / 60.0;

// Built on first use and then shared by the benchmarks, so cached text carries over from one to
// the next unless fresh_cache is called.
bench::OffscreenBackend& backend() {
    static bench::OffscreenBackend b(VIEW);
    return b;
}

// Takes the geometry and draws nothing: what the widgets cost the engine
// (layout, walk, culling, batching), without the software rasteriser.
class NullRenderer : public Renderer {
public:
    // Ids count up from 1, so each texture gets a distinct one and 0 is never handed out.
    TextureId create_texture(const Image&) override { return ++_next; }
    void update_texture(TextureId, const Image&) override {}
    void destroy_texture(TextureId) override {}
    int max_texture_size() const override { return 8192; }
    Vec2i output_size() const override { return VIEW; }
    // Restarting the count here makes draw_calls() a figure for one frame, still readable after
    // end_frame.
    void begin_frame(Color) override { _calls = 0; }
    void set_clip(std::optional<Recti>) override {}
    void draw_geometry(TextureId, std::span<const Vertex> v, std::span<const int>) override {
        ++_calls;
        // Keeps the compiler from dropping the work that produced the vertices, since nothing else
        // reads them.
        benchmark::DoNotOptimize(v.data());
    }
    void end_frame() override {}
    Image read_pixels() override { return {}; }
    int draw_calls() const override { return _calls; }

private:
    TextureId _next = 0;
    int _calls = 0;
};

// A scene with its choice of renderer. A null canvas means the shared SDL backend; a set one is
// not owned and must outlive the frames drawn through it.
struct Page {
    SceneTree tree;
    CanvasRenderer* canvas = nullptr;
    ScrollArea* area = nullptr;
    float step = 5.0f;

    // No buttons: an empty frame; a negative count: one opaque panel over
    // the whole view, the least a renderer must fill for a full page.
    explicit Page(int buttons) {
        tree.set_viewport_size({static_cast<float>(VIEW.x), static_cast<float>(VIEW.y)});
        auto* layer = tree.root().emplace_child<CanvasLayer>(1);
        if (buttons < 0) {
            auto* fill = layer->emplace_child<Panel>();
            fill->set_fills_viewport(true);
            fill->set_style(StyleBox::flat({0.3f, 0.2f, 0.1f, 1.0f}));
            return;
        }
        if (buttons == 0) return;
        area = layer->emplace_child<ScrollArea>();
        area->set_fills_viewport(true);
        auto* list = area->emplace_child<VBox>();
        list->set_separation(6);
        for (int i = 0; i < buttons; ++i) {
            auto* b = list->emplace_child<Button>("Button number " + std::to_string(i + 1));
            b->set_translated(false);
            b->set_font_size(24);
            // With the separation of 6, a button takes at least 62 px, so 720 / 62 puts about
            // twelve on screen and leaves the rest to culling.
            b->set_custom_minimum_size({0, 56});
        }
    }
    void scroll() {
        if (!area) return;
        float y = area->scroll().y + step;
        // Turns round at either end, for the next call; this call still passes the y it worked
        // out. A jump back to the top would put one unusual frame among the even steps.
        if (y <= 0.0f || y >= area->max_scroll().y) step = -step;
        area->set_scroll({0.0f, y});
    }
    void frame() {
        tree.frame(DT);
        (canvas ? *canvas : *backend().canvas).render_frame(tree);
    }
};

// Sums over many calls, so frames of different pages can alternate within one iteration and still
// be told apart.
struct Timer {
    using clock = std::chrono::steady_clock;
    double seconds = 0.0;
    template <class F>
    void add(F&& f) {
        auto t0 = clock::now();
        f();
        seconds += std::chrono::duration<double>(clock::now() - t0).count();
    }
};

void skip_without_backend(benchmark::State& state) {
    if (!backend().ok) state.SkipWithError("no SDL renderer or fonts");
}

void BM_EmptyFrame(benchmark::State& state) {
    skip_without_backend(state);
    Page empty(0);
    for (auto _ : state) empty.frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// 200 buttons, about a dozen of them on screen; still, then scrolling 5 px a frame.
void BM_ButtonPage(benchmark::State& state) {
    skip_without_backend(state);
    const bool scrolling = state.range(0) != 0;
    const bool engine_only = state.range(1) != 0;
    // Declared ahead of the pages, which hold plain pointers to null_canvas, so it is destroyed
    // after them.
    NullRenderer null;
    CanvasRenderer null_canvas(null, backend().text.get());
    Page empty(0), page(BUTTONS), fill(-1);
    // All three pages switch together; otherwise the ratios would compare different renderers.
    if (engine_only) empty.canvas = page.canvas = fill.canvas = &null_canvas;
    // The first layout and the first drawing of the labels happen here, outside the timers.
    page.frame();
    Timer t_page, t_empty, t_fill;
    // Each iteration draws all three pages in turn, so slow drift of the machine touches them
    // alike. The library's own time is therefore the sum of the three; page_us is the cost of the
    // page.
    for (auto _ : state) {
        t_page.add([&] {
            if (scrolling) page.scroll();
            page.frame();
        });
        t_empty.add([&] { empty.frame(); });
        t_fill.add([&] { fill.frame(); });
    }
    // The stats describe the last frame rendered, which in the loop is the fill page. Drawing the
    // page once more makes drawn, culled and draw_calls its own.
    page.frame();
    const auto& s = engine_only ? null_canvas.stats() : backend().canvas->stats();
    state.counters["vs_empty"] = t_empty.seconds > 0.0 ? t_page.seconds / t_empty.seconds : 0.0;
    state.counters["page_us"] = t_page.seconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["empty_us"] = t_empty.seconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["vs_fill"] = t_fill.seconds > 0.0 ? t_page.seconds / t_fill.seconds : 0.0;
    state.counters["drawn"] = s.drawn;
    state.counters["culled"] = s.culled;
    state.counters["draw_calls"] = s.draw_calls;
}
// The product gives four runs: still and scrolling, each with the SDL renderer and with the null
// one.
BENCHMARK(BM_ButtonPage)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"scrolling", "engine_only"})
    ->Unit(benchmark::kMicrosecond);

std::string log_text() {
    std::string big;
    big.reserve(3u << 20);
    for (int i = 0; big.size() < (3u << 20); ++i) {
        big += "  " + std::to_string(i) + ".5 [event] message: Your villager finished building a House near (" +
               std::to_string(i % 120) + ", " + std::to_string((i * 7) % 120) + ")\n";
    }
    return big;
}

// Setting 3 MB of text and drawing it once, from a cold text cache.
void BM_TextViewFirstFrame(benchmark::State& state) {
    skip_without_backend(state);
    const std::string text = log_text();
    const bool engine_only = state.range(0) != 0;
    NullRenderer null;
    std::unique_ptr<CanvasRenderer> null_canvas;
    Page empty(0);
    Timer t_first, t_empty;
    for (auto _ : state) {
        state.PauseTiming();
        // Comes before null_canvas is made, because that canvas takes its pointer from
        // backend().text.
        backend().fresh_cache();
        null_canvas = std::make_unique<CanvasRenderer>(null, backend().text.get());
        auto page = std::make_unique<Page>(0);
        // Repeated in each pass because null_canvas has just been replaced, and empty would
        // otherwise keep a pointer to the destroyed one.
        if (engine_only) empty.canvas = page->canvas = null_canvas.get();
        state.ResumeTiming();
        t_first.add([&] {
            // Child 0 is the CanvasLayer, which Page adds even with no buttons. Creating the view
            // and setting its text are timed along with the frame.
            auto* view = page->tree.root().get_child(0)->emplace_child<TextView>();
            view->set_fills_viewport(true);
            view->set_text(text);
            page->frame();
        });
        t_empty.add([&] { empty.frame(); });
        state.PauseTiming();
        // Freeing the page and its text stays outside the measured time.
        page.reset();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = t_first.seconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["vs_empty"] = t_empty.seconds > 0.0 ? t_first.seconds / t_empty.seconds : 0.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextViewFirstFrame)->Arg(0)->Arg(1)->ArgName("engine_only")->Unit(benchmark::kMillisecond);

// Scrolling the same text 37 px a frame, so each frame brings new lines in.
void BM_TextViewScrollFrame(benchmark::State& state) {
    skip_without_backend(state);
    const std::string text = log_text();
    const bool engine_only = state.range(0) != 0;
    NullRenderer null;
    CanvasRenderer null_canvas(null, backend().text.get());
    Page empty(0), page(0);
    if (engine_only) empty.canvas = page.canvas = &null_canvas;
    auto* view = page.tree.root().get_child(0)->emplace_child<TextView>();
    view->set_fills_viewport(true);
    view->set_text(text);
    // Draws the text once before timing, so the loop measures scrolling and not the first frame.
    page.frame();
    Timer t_scroll, t_empty;
    for (auto _ : state) {
        t_scroll.add([&] {
            float y = view->scroll().y + 37.0f;
            // Goes back to the top on reaching the end, so a run of any length keeps moving down
            // through the text.
            view->set_scroll({0.0f, y >= view->max_scroll().y ? 0.0f : y});
            page.frame();
        });
        t_empty.add([&] { empty.frame(); });
    }
    state.counters["scroll_us"] = t_scroll.seconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["vs_empty"] = t_empty.seconds > 0.0 ? t_scroll.seconds / t_empty.seconds : 0.0;
    state.counters["lines"] = static_cast<double>(view->line_count());
    // Taken after the loop, so it describes the last scrolled frame; beside "lines" it shows how
    // little of the text a frame draws.
    state.counters["drawn_lines"] = static_cast<double>(view->drawn_line_count());
}
BENCHMARK(BM_TextViewScrollFrame)->Arg(0)->Arg(1)->ArgName("engine_only")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
