/*
 * Checks that Graphics::apply turns the saved render scale and frame cap into calls on a display,
 * and that a window resize works out the drawing size again. A fake display logs each cap and size
 * it is given; the tests write a settings file, apply it and read the logs. The file root and the
 * current display are set through static calls, so the fixture sets the root before each test and
 * clears both afterwards.
 */
#include "core/graphics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

#include "core/game_config.h"
#include "engine/display_settings.h"
#include "engine/files.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

// Records what Graphics asks of the display.
class FakeDisplay : public DisplaySettings {
public:
    void set_frame_cap(int fps) override { caps.push_back(fps); }
    // -1 stands for no cap set yet, as 0 is a cap that one case expects.
    int frame_cap() const override { return caps.empty() ? -1 : caps.back(); }
    void set_render_size(std::optional<Vec2i> size) override {
        sizes.push_back(size);
        // Kept apart from the log, so render_size() still answers after a test clears `sizes`.
        _size = size;
    }
    std::optional<Vec2i> render_size() const override { return _size; }
    Vec2i window_size() const override { return window; }
    bool has_display() const override { return display; }

    Vec2i window{1280, 720};
    bool display = true;
    std::vector<int> caps;
    std::vector<std::optional<Vec2i>> sizes;

private:
    std::optional<Vec2i> _size;
};

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { Files::set_private_root(dir.path()); }
    void TearDown() override {
        Files::set_private_root({});
        DisplaySettings::set_current(nullptr);
    }
    void settings(int scale, int fps) {
        // Opening truncates, so a later call replaces the earlier settings; the temporary stream
        // closes at the end of the statement, before apply reads the file.
        std::ofstream(GameConfig::path()) << "[game]\nrender_scale=" << scale << "\nmax_fps=" << fps << "\n";
    }

    test::TempDir dir;
};

TEST_F(GraphicsTest, ApplySetsTheCapAndTheScaledDrawingSize) {
    struct Case {
        int scale, fps;  // 0, 0: no settings file
        Vec2i window;
        bool display;
        int cap;
        std::optional<Vec2i> size;
    };
    const Case cases[] = {
        {0, 0, {1280, 720}, true, 60, std::nullopt},
        {100, 120, {1280, 720}, true, 120, std::nullopt},
        {75, 30, {1280, 720}, true, 30, Vec2i{960, 540}},
        // Each side rounded: 500.5 and 300.5 go up, 750.75 and 450.75 too.
        {50, 0, {1001, 601}, true, 0, Vec2i{501, 301}},
        {75, 60, {1001, 601}, true, 60, Vec2i{751, 451}},
        {75, 60, {1003, 602}, true, 60, Vec2i{752, 452}},
        // Without a display the content is never scaled.
        {50, 120, {1280, 720}, false, 120, std::nullopt},
        // Values outside their lists read as the defaults.
        {80, 45, {1280, 720}, true, 60, std::nullopt},
    };
    for (const Case& c : cases) {
        // A row with scale 0 writes no file, so one left by another row must not remain.
        std::filesystem::remove(GameConfig::path());
        if (c.scale) settings(c.scale, c.fps);
        FakeDisplay d;
        d.window = c.window;
        d.display = c.display;
        Graphics::apply(d);
        EXPECT_EQ(d.caps, std::vector<int>{c.cap}) << c.scale << " " << c.fps;
        // Full scale is logged too, as nullopt, so one entry is expected in every row.
        ASSERT_EQ(d.sizes.size(), 1u);
        EXPECT_EQ(d.sizes[0], c.size) << c.scale << " " << c.window.x;
    }
}

TEST_F(GraphicsTest, AScaledPictureFollowsWindowResizes) {
    settings(50, 60);
    FakeDisplay d;
    d.window = {1000, 600};
    Graphics::apply(d);
    Graphics::apply(d);  // a second application does not subscribe twice
    d.sizes.clear();

    d.window = {1001, 601};
    d.resized.emit();
    EXPECT_EQ(d.sizes, (std::vector<std::optional<Vec2i>>{Vec2i{501, 301}}));
    d.resized.emit();  // same size: nothing to set
    EXPECT_EQ(d.sizes.size(), 1u);

    // Back at full scale the window's own resolution holds through resizes.
    settings(100, 60);
    Graphics::apply(d);
    d.sizes.clear();
    d.window = {800, 480};
    d.resized.emit();
    EXPECT_TRUE(d.sizes.empty());
}

TEST_F(GraphicsTest, ANewDisplayIsFollowedEvenAtAFormerOnesAddress) {
    settings(75, 60);
    // The optional holds its display in place, so reset and emplace build the second one at the
    // first one's address.
    std::optional<FakeDisplay> d;
    d.emplace();
    Graphics::apply(*d);
    d.reset();
    d.emplace();
    Graphics::apply(*d);
    d->window = {400, 200};
    d->resized.emit();
    // 75 percent of 400 by 200; without following the resize it would still be 960 by 540.
    EXPECT_EQ(d->render_size(), (Vec2i{300, 150}));
}

TEST_F(GraphicsTest, ApplyUsesTheCurrentDisplayAndNeedsNone) {
    settings(50, 30);
    Graphics::apply();  // no app: nothing happens
    FakeDisplay d;
    DisplaySettings::set_current(&d);
    Graphics::apply();
    EXPECT_EQ(d.caps, std::vector<int>{30});
    EXPECT_EQ(d.render_size(), (Vec2i{640, 360}));
}

}  // namespace
}  // namespace quill
