/*
 * Loads and saves the render scale and frame cap, and puts them in force on a display. apply
 * records the scale in the shared Applied state, and the resize handler works from that record
 * without reading the file, so a newly saved scale takes hold only at the next apply.
 */
#include "core/graphics.h"

#include <algorithm>
#include <cstdint>

#include "core/game_config.h"
#include "engine/connection.h"
#include "engine/display_settings.h"

namespace quill {

namespace {

// Lets the int lists in the header also serve the settings lookups, where numbers are int64_t.
template <std::size_t N>
constexpr std::array<int64_t, N> widen(const std::array<int, N>& a) {
    std::array<int64_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = a[i];
    return out;
}

constexpr auto SCALES_64 = widen(Graphics::SCALES);
constexpr auto FPS_CAPS_64 = widen(Graphics::FPS_CAPS);

// What the last application put in force, for the resize handler.
struct Applied {
    int scale = Graphics::DEFAULT_SCALE;
    bool scaled = false;
    DisplaySettings* display = nullptr;
    Connection resize;
};

Applied& applied() {
    static Applied a;
    return a;
}

// Does nothing at full scale, and skips a render size that is already set.
void follow_resize(DisplaySettings& display) {
    const Applied& a = applied();
    if (a.scale >= 100 || !a.scaled) return;
    const Vec2i size = Graphics::scaled_size(display.window_size(), a.scale);
    if (display.render_size() != size) display.set_render_size(size);
}

}  // namespace

int Graphics::load_scale() {
    return static_cast<int>(
        GameConfig::load().get_int_in(GameConfig::SECTION, "render_scale", DEFAULT_SCALE, SCALES_64));
}

int Graphics::load_fps() {
    return static_cast<int>(GameConfig::load().get_int_in(GameConfig::SECTION, "max_fps", DEFAULT_FPS, FPS_CAPS_64));
}

bool Graphics::save(int scale, int fps) {
    return GameConfig::update({{"render_scale", static_cast<int64_t>(scale)}, {"max_fps", static_cast<int64_t>(fps)}});
}

void Graphics::apply() {
    if (DisplaySettings* display = DisplaySettings::current()) apply(*display);
}

void Graphics::apply(DisplaySettings& display) {
    // One read for both keys, so they come from the same file state.
    const SettingsFile file = GameConfig::load();
    const int fps = static_cast<int>(file.get_int_in(GameConfig::SECTION, "max_fps", DEFAULT_FPS, FPS_CAPS_64));
    const int scale = static_cast<int>(file.get_int_in(GameConfig::SECTION, "render_scale", DEFAULT_SCALE, SCALES_64));
    display.set_frame_cap(fps);

    Applied& a = applied();
    a.scale = scale;
    a.scaled = scale < 100 && display.has_display();
    // At 100 percent, or without a display, no size is passed instead of one equal to the
    // window's.
    display.set_render_size(a.scaled ? std::optional(scaled_size(display.window_size(), scale)) : std::nullopt);

    // A display that went away disconnected us; one at the same address is new.
    if (a.display != &display || !a.resize.connected()) {
        a.display = &display;
        // The handler reads the scale from Applied at each resize, so later calls for the same
        // display keep this connection.
        a.resize = display.resized.connect([&display] { follow_resize(display); });
    }
}

Vec2i Graphics::scaled_size(Vec2i window, int percent) {
    const auto side = [percent](int n) {
        // Adding 50 before the division rounds to nearest: 1365 at 75 percent is 102425 / 100,
        // giving 1024. The product is 64-bit so large sides cannot overflow, and a zero or
        // negative side ends as 1.
        const int64_t scaled = (static_cast<int64_t>(std::max(n, 0)) * percent + 50) / 100;
        return static_cast<int>(std::clamp<int64_t>(scaled, 1, INT32_MAX));
    };
    return {side(window.x), side(window.y)};
}

}  // namespace quill
