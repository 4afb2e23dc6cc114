#include "engine/sdl/sdl_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/clock.h"
#include "engine/display_settings.h"
#include "engine/image.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/shape.h"
#include "engine/timer.h"
#include "sdl_test_support.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

// What the probe scene saw; kept outside the scene, which dies with the run.
struct Record {
    std::vector<InputEvent> events;
    int64_t last_clock_us = -1;
    int processed = 0;
    int timeouts = 0;
    int64_t timeout_clock_us = -1;
};

class Probe : public Shape {
public:
    explicit Probe(Record& record) : _record(record) { add_rect({0, 0, 64, 64}, {0, 0.5f, 1, 1}); }
    void ready() override {
        auto* timer = emplace_child<Timer>(120.0, true, true);
        own(timer->timeout.connect([this] {
            ++_record.timeouts;
            _record.timeout_clock_us = Clock::current().now_us();
        }));
    }
    void process(double) override {
        ++_record.processed;
        _record.last_clock_us = Clock::current().now_us();
    }
    bool input(const InputEvent& e) override {
        _record.events.push_back(e);
        return true;
    }

private:
    Record& _record;
};

class SdlAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes.register_scene("probe", [this] { return std::make_unique<Probe>(record); });
        options.headless = true;
        options.size = {128, 96};
        options.fixed_dt = 0.1;
        options.scene = "probe";
        options.scene_given = true;
    }

    std::string script(std::string_view text) {
        auto path = dir / "run.txt";
        std::ofstream(path) << text;
        return path.string();
    }

    test::TempDir tmp;
    std::filesystem::path dir = tmp.path();
    SceneRegistry scenes;
    AppOptions options;
    Record record;
};

TEST_F(SdlAppTest, ScriptedTapAndDragReachTheSceneInputHandlers) {
    options.script = script("tap 10 20\ndrag 0 0 40 40 0.3\nquit\n");
    SdlApp app(options, scenes);
    ASSERT_EQ(app.run(), SdlApp::EXIT_OK);

    using Type = InputEvent::Type;
    const auto& ev = record.events;
    ASSERT_EQ(ev.size(), 7u);
    EXPECT_EQ(ev[0].type, Type::TouchDown);
    EXPECT_EQ(ev[0].pos, (Vec2{10, 20}));
    EXPECT_EQ(ev[1].type, Type::TouchUp);
    EXPECT_EQ(ev[2].type, Type::TouchDown);
    EXPECT_EQ(ev[2].pos, (Vec2{0, 0}));
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(ev[static_cast<size_t>(i)].type, Type::TouchMove);
    EXPECT_EQ(ev[5].pos, (Vec2{40, 40}));
    EXPECT_EQ(ev[6].type, Type::TouchUp);
    EXPECT_EQ(ev[6].pos, (Vec2{40, 40}));
    for (const auto& e : ev) EXPECT_EQ(e.finger, 0);
}

TEST_F(SdlAppTest, FixedStepOfATenthFor1200FramesIsExactly120Seconds) {
    options.frames = 1200;
    SdlApp app(options, scenes);
    ASSERT_EQ(app.run(), SdlApp::EXIT_OK);
    EXPECT_EQ(app.frames_run(), 1200);
    EXPECT_EQ(app.elapsed_us(), 120000000);
    EXPECT_EQ(record.processed, 1200);
    EXPECT_EQ(record.last_clock_us, 120000000);
    // A 120-second timer fires once, on the last frame.
    EXPECT_EQ(record.timeouts, 1);
    EXPECT_EQ(record.timeout_clock_us, 120000000);
}

// Also when the run draws only one frame in many: the screenshot's own frame is drawn.
TEST_F(SdlAppTest, ScreenshotWritesTheDrawnFrame) {
    for (int64_t every : {1, 100}) {
        SCOPED_TRACE(every);
        auto shot = dir / "out" / ("shot" + std::to_string(every) + ".png");
        options.script = script("wait 0.2\nscreenshot " + shot.string() + "\n");
        options.draw_every = every;
        SdlApp app(options, scenes);
        ASSERT_EQ(app.run(), SdlApp::EXIT_OK);  // the script's end ends the run
        EXPECT_EQ(app.frames_run(), 3);
        auto img = Image::load_png(shot.string());
        ASSERT_TRUE(img);
        EXPECT_EQ(img->size(), (Vec2i{128, 96}));
        EXPECT_TRUE(test::pixel_near(*img, 10, 10, {0, 128, 255, 255}, 1));
        EXPECT_TRUE(test::pixel_near(*img, 100, 80, {0, 0, 0, 255}, 0));
    }
}

TEST_F(SdlAppTest, FailuresEndTheRunWithTheirStatus) {
    struct Case {
        std::string script_text;  // empty: no script
        std::string scene;
        int status;
    };
    std::filesystem::path blocker = dir / "file";
    std::ofstream(blocker) << "x";
    const Case cases[] = {
        {"wait 0.1\nscreenshot " + (blocker / "shot.png").string() + "\n", "probe", SdlApp::EXIT_FAILED},
        {"tap 1 2\nbogus\n", "probe", SdlApp::EXIT_FAILED},
        {"", "no_such_scene", SdlApp::EXIT_USAGE},
        {"fail\n", "probe", SdlApp::EXIT_FAILED},
    };
    for (const auto& c : cases) {
        AppOptions o = options;
        o.scene = c.scene;
        o.frames = 50;
        if (!c.script_text.empty()) o.script = script(c.script_text);
        SdlApp app(o, scenes);
        app.script().add_command("fail",
                                 {nullptr, [](std::string_view, ScriptFrame&) -> Status { return fail("as asked"); }});
        EXPECT_EQ(app.run(), c.status) << c.script_text << c.scene;
        EXPECT_LT(app.frames_run(), 50);
    }
}

TEST_F(SdlAppTest, AnUnregisteredBootSceneRunsAnEmptyRoot) {
    options.scene = "boot";
    options.scene_given = false;
    options.frames = 3;
    SdlApp app(options, scenes);
    EXPECT_EQ(app.run(), SdlApp::EXIT_OK);
    EXPECT_EQ(app.frames_run(), 3);
}

TEST_F(SdlAppTest, DuringARunTheAppIsTheDisplayAndReportsResizes) {
    test::HeadlessSdl sdl;  // dummy drivers, also for the windowed run
    for (bool headless : {true, false}) {
        options.headless = headless;
        options.size = {200, 100};
        options.frames = 3;
        SdlApp app(options, scenes);
        int resizes = 0;
        Vec2i resized_to;
        Vec2 viewport;
        Connection on_resize = app.resized.connect([&] {
            ++resizes;
            resized_to = app.window_size();
        });
        app.set_on_start([&](SdlApp& a) {
            EXPECT_EQ(DisplaySettings::current(), &a);
            EXPECT_EQ(a.has_display(), !headless);
            EXPECT_EQ(a.window_size(), (Vec2i{200, 100}));
            a.set_frame_cap(-5);
            EXPECT_EQ(a.frame_cap(), 0);
            a.set_render_size(Vec2i{100, 50});
            viewport = a.tree()->viewport_size();
            if (!headless) SDL_SetWindowSize(SDL_RenderGetWindow(a.renderer()->sdl_renderer()), 300, 150);
        });
        EXPECT_EQ(app.run(), SdlApp::EXIT_OK);
        EXPECT_EQ(DisplaySettings::current(), nullptr);
        if (headless) {
            // No window to stretch to: the picture keeps its size.
            EXPECT_EQ(viewport, (Vec2{200, 100}));
            EXPECT_EQ(resizes, 0);
        } else {
            EXPECT_EQ(viewport, (Vec2{100, 50}));
            EXPECT_GE(resizes, 1);
            EXPECT_EQ(resized_to, (Vec2i{300, 150}));
        }
    }
}

}  // namespace
}  // namespace quill
