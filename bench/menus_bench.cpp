// What the menu pages cost, each against a reference in the same run:
// building the new-game page and a load page listing 200 slots, against a
// column of as many plain engine buttons (goal: a page builds within one
// 16.7 ms frame, shown as frame_share); a frame of the parchment sheet over
// the wooden backdrop, against one full-screen picture; the torn outline of
// a 4000 by 2000 sheet (its attempts and simplicity checks), against one
// attempt's points alone.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/rules.h"
#include "engine/button.h"
#include "engine/canvas_layer.h"
#include "engine/canvas_renderer.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/json.h"
#include "engine/log_sink.h"
#include "engine/scene_tree.h"
#include "engine/sdl/sdl_font_source.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sprite.h"
#include "engine/text_cache.h"
#include "engine/texture.h"
#include "engine/v_box.h"
#include "offscreen_backend.h"
#include "ui/backdrop.h"
#include "ui/menu_screen.h"
#include "ui/menu_stack.h"
#include "ui/new_game_screen.h"
#include "ui/parchment.h"
#include "ui/save_game.h"
#include "ui/save_screen.h"

namespace {

using namespace quill;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr Vec2i VIEW{1280, 720};
constexpr double FRAME_S = 1.0 / 60.0;
constexpr int SLOTS = 200;

bench::OffscreenBackend& backend() {
    static bench::OffscreenBackend b(VIEW);
    return b;
}

// Eighteen civilizations with a paragraph each, as the new-game page lists them.
void load_rules() {
    JsonValue doc = JsonValue::object();
    for (const char* k : {"units", "techs", "effects"}) doc[k] = JsonValue::object();
    doc["civs"] = JsonValue::array();
    doc["civ_info"] = JsonValue::array();
    for (int c = 0; c <= 18; ++c) {
        const std::string name = c ? "Civilization " + std::to_string(c) : "Gaia";
        doc["civs"].push_back({{"id", c}, {"name", name}, {"tech_tree", -1}, {"team_bonus", -1}});
        if (c == 0) continue;
        doc["civ_info"].push_back({{"id", c},
                                   {"name", name},
                                   {"style", 0},
                                   {"tech_tree", -1},
                                   {"text", "Infantry civilization.\n\n\nFarms cost less.\nArchers fire faster."}});
    }
    doc["tree"] = JsonValue{{"ages", JsonValue::array()}};
    (void)Rules::instance().load_from(doc);
}

// A private storage of its own holding `slots` saved games.
struct Home {
    fs::path root;
    explicit Home(int slots) {
        root = fs::temp_directory_path() / ("quill_menus_bench_" + std::to_string(::getpid()));
        fs::remove_all(root);
        Files::set_private_root(root);
        JsonValue doc = JsonValue::object();
        doc["version"] = SaveGame::VERSION;
        doc["civ"] = 2;
        doc["game_time"] = 4000.0;
        for (int i = 0; i < slots; ++i)
            (void)SaveGame::write_document(SaveGame::new_path("Game " + std::to_string(i)), doc,
                                           "Game " + std::to_string(i));
    }
    ~Home() {
        Files::set_private_root({});
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

double seconds_of(const std::function<void()>& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Scene {
    SceneTree tree;
    CanvasLayer* layer = nullptr;
    Scene() {
        tree.set_viewport_size({static_cast<float>(VIEW.x), static_cast<float>(VIEW.y)});
        layer = tree.root().emplace_child<CanvasLayer>(1);
    }
};

// Pushing a page on a stack and laying it out in one frame; the reference
// lays out a column of as many plain buttons as the page holds.
void build_page(benchmark::State& state, const std::function<std::unique_ptr<MenuScreen>()>& make) {
    // The text fitters measure in the real fonts, as in the app.
    if (!backend().ok) {
        state.SkipWithError("no SDL renderer or fonts");
        return;
    }
    double t_page = 0.0, t_ref = 0.0;
    size_t buttons = 0;
    for (auto _ : state) {
        Scene page, ref;
        auto* stack = page.layer->emplace_child<MenuStack>();
        t_page += seconds_of([&] {
            stack->push(make());
            page.tree.frame(FRAME_S);
        });
        if (buttons == 0) {
            const std::function<void(const Node&)> count = [&](const Node& n) {
                for (const auto& c : n.children()) {
                    if (dynamic_cast<const Button*>(c.get())) ++buttons;
                    count(*c);
                }
            };
            count(*stack);
        }
        t_ref += seconds_of([&] {
            auto* col = ref.layer->emplace_child<VBox>();
            col->set_fills_viewport(true);
            for (size_t i = 0; i < buttons; ++i) {
                auto* b = col->emplace_child<Button>("Button " + std::to_string(i));
                b->set_translated(false);
                b->set_font_size(24);
            }
            ref.tree.frame(FRAME_S);
        });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["page_ms"] = t_page * 1e3 / n;
    state.counters["vs_buttons"] = t_ref > 0.0 ? t_page / t_ref : 0.0;
    state.counters["frame_share"] = t_page / n / FRAME_S;
    state.counters["buttons"] = static_cast<double>(buttons);
}

void BM_BuildNewGamePage(benchmark::State& state) {
    LogSink::instance().set_echo(false);
    load_rules();
    Home home(0);
    build_page(state, [] { return std::make_unique<NewGameScreen>(); });
}
BENCHMARK(BM_BuildNewGamePage)->Unit(benchmark::kMillisecond);

void BM_BuildLoadPage200Slots(benchmark::State& state) {
    LogSink::instance().set_echo(false);
    load_rules();
    Home home(SLOTS);
    build_page(state, [] {
        auto page = std::make_unique<SaveScreen>();
        page->mode = SaveScreen::Mode::Load;
        return page;
    });
    state.counters["slots"] = static_cast<double>(SaveGame::list().size());
}
BENCHMARK(BM_BuildLoadPage200Slots)->Unit(benchmark::kMillisecond);

// A drawn frame of the title's look (backdrop and a 1000 by 600 sheet; each alone too)
// against a frame of one full-screen picture, both through the headless
// app's software renderer.
void BM_ParchmentFrame(benchmark::State& state) {
    if (!backend().ok) {
        state.SkipWithError("no SDL renderer or fonts");
        return;
    }
    const int parts = static_cast<int>(state.range(0));  // 1 backdrop, 2 sheet, 3 both
    Scene look, plain;
    if (parts & 1) look.layer->emplace_child<Backdrop>()->set_fills_viewport(true);
    if (parts & 2) {
        auto* sheet = look.layer->emplace_child<Parchment>();
        sheet->set_position({140.0f, 60.0f});
        sheet->set_custom_minimum_size({1000.0f, 600.0f});
        sheet->set_size({1000.0f, 600.0f});
    }
    Image pic(VIEW.x, VIEW.y);
    pic.fill({100, 75, 50, 255});
    auto* blit = plain.layer->emplace_child<Sprite>();
    blit->set_texture(Texture::make(std::move(pic)));
    blit->set_centered(false);
    const auto frame = [](Scene& s) {
        s.tree.frame(FRAME_S);
        backend().canvas->render_frame(s.tree);
    };
    frame(look);
    frame(plain);
    double t_look = 0.0, t_plain = 0.0;
    for (auto _ : state) {
        t_look += seconds_of([&] { frame(look); });
        t_plain += seconds_of([&] { frame(plain); });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = t_look * 1e3 / n;
    state.counters["blit_ms"] = t_plain * 1e3 / n;
    state.counters["vs_blit"] = t_plain > 0.0 ? t_look / t_plain : 0.0;
}
BENCHMARK(BM_ParchmentFrame)->Arg(3)->Arg(1)->Arg(2)->ArgName("parts")->Unit(benchmark::kMillisecond);

void BM_OutlineAt4000x2000(benchmark::State& state) {
    constexpr float W = 4000.0f, H = 2000.0f;
    double t_full = 0.0, t_points = 0.0;
    size_t points = 0;
    for (auto _ : state) {
        t_full += seconds_of([&] {
            Parchment::Outline o = Parchment::outline_for(W, H);
            points = o.points.size();
            benchmark::DoNotOptimize(o.points.data());
        });
        t_points += seconds_of([&] {
            Parchment::Outline o = Parchment::make_outline(W, H, 24.0f);
            benchmark::DoNotOptimize(o.points.data());
        });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["outline_us"] = t_full * 1e6 / n;
    state.counters["vs_points"] = t_points > 0.0 ? t_full / t_points : 0.0;
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_OutlineAt4000x2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
