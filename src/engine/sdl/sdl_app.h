#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app_options.h"
#include "engine/display_settings.h"
#include "engine/result.h"
#include "engine/script_runner.h"
#include "engine/text_input_host.h"

struct SDL_Window;

namespace quill {

class CanvasRenderer;
class CurlHttp;
class ManualClock;
class SceneRegistry;
class SceneTree;
class SdlAudioDevice;
class SdlFontSource;
class SdlInput;
class SdlRenderer;
class TextCache;

// The app loop: SDL, a window (or an off-screen picture when headless), the
// renderer, fonts, the scene tree and the clock; then frames until a quit,
// the end of the script or --frames. Everything is made in run() and torn
// down before it returns, scene tree first, so nodes release their textures
// while the renderer still exists. During run() it is the process's
// DisplaySettings.
class SdlApp : public DisplaySettings, public TextInputHost {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;  // a script command failed, or start-up did
    static constexpr int EXIT_USAGE = 2;   // e.g. an unknown --scene
    static constexpr double MAX_REAL_DT = 0.25;
    // Until the game applies its own setting.
    static constexpr int DEFAULT_FRAME_CAP = 60;

    SdlApp(AppOptions options, const SceneRegistry& registry);
    ~SdlApp() override;
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Commands added here (before run) join the script language.
    ScriptRunner& script() { return _script; }
    // Runs once everything is made, before the first frame.
    void set_on_start(std::function<void(SdlApp&)> fn) { _on_start = std::move(fn); }

    int run();

    // Valid during run().
    SceneTree* tree() const { return _tree.get(); }
    SdlRenderer* renderer() const { return _renderer.get(); }
    CanvasRenderer* canvas() const { return _canvas.get(); }
    TextCache* text_cache() const { return _text.get(); }

    const AppOptions& options() const { return _options; }
    int64_t frames_run() const { return _frames_run; }
    // Clock time passed over the frames run (exact under --fixed-dt).
    int64_t elapsed_us() const { return _elapsed_us; }

    // The cap paces only a window running on real time; headless and
    // --fixed-dt runs go as fast as they can.
    void set_frame_cap(int fps) override;
    int frame_cap() const override { return _frame_cap; }
    // Ignored headless, where there is no window to stretch to.
    void set_render_size(std::optional<Vec2i> size) override;
    std::optional<Vec2i> render_size() const override;
    Vec2i window_size() const override;
    bool has_display() const override { return _window != nullptr; }
    int draw_calls() const override;
    int64_t video_bytes() const override;

    // SDL's text input (the on-screen keyboard on a phone) while a field edits.
    void start_text_input(Rect2 screen_area) override;
    void stop_text_input() override;

private:
    // Everything the loop needs; the first failure stops it.
    Status start();
    int loop();
    void pump_events(bool& quit);
    void note_background(bool away);
    void update_sizes();
    void pace_frame(int64_t& next_due_us);
    Status save_screenshot(const std::string& path);
    void shut_down();
    // The app's mixer on the sound output; a run without one goes on silent.
    void open_audio();

    AppOptions _options;
    const SceneRegistry& _registry;
    ScriptRunner _script;
    std::function<void(SdlApp&)> _on_start;

    bool _sdl_started = false;
    bool _away = false;  // the app is in the background
    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<SdlFontSource> _fonts;
    std::unique_ptr<TextCache> _text;
    std::unique_ptr<CurlHttp> _http;
    std::unique_ptr<CanvasRenderer> _canvas;
    std::unique_ptr<ManualClock> _manual_clock;
    std::unique_ptr<SdlInput> _input;
    std::unique_ptr<SdlAudioDevice> _audio;
    std::unique_ptr<SceneTree> _tree;
    int64_t _frames_run = 0;
    int64_t _elapsed_us = 0;
    int _frame_cap = DEFAULT_FRAME_CAP;
};

}  // namespace quill
