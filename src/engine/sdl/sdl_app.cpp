/*
 * Runs the game from start-up to exit code. run() checks the scene name, start() builds SDL, the
 * renderer, fonts, input, HTTP and the scene tree in order of dependency, loop() steps the frames,
 * and shut_down() takes everything apart. Within a frame, window events and script input reach the
 * tree first, then time advances, HTTP is polled, and the tree runs and may be drawn. Several
 * objects are also published as process-wide current instances, so their pointers are withdrawn
 * before the objects are freed.
 */
#include "engine/sdl/sdl_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "engine/audio_mixer.h"
#include "engine/canvas_renderer.h"
#include "engine/clock.h"
#include "engine/game_log.h"
#include "engine/image.h"
#include "engine/log_sink.h"
#include "engine/manual_clock.h"
#include "engine/node.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "engine/sdl/curl_http.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_font_source.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/text_cache.h"

namespace quill {

// The registry is kept by reference and must outlive the app.
SdlApp::SdlApp(AppOptions options, const SceneRegistry& registry) : _options(std::move(options)), _registry(registry) {}

SdlApp::~SdlApp() { shut_down(); }

int SdlApp::run() {
    int status = EXIT_FAILED;
    // Checked first: a mistyped scene or script should not open a window.
    const bool scene_known = _registry.has(_options.scene);
    // A missing scene is let through only when it is "boot" and was not given explicitly; start()
    // then puts an empty root in its place.
    if (!scene_known && (_options.scene_given || _options.scene != "boot")) {
        std::cerr << "quillmarsh: unknown scene '" << _options.scene << "'\n";
        status = EXIT_USAGE;
    } else if (Status started = start(); !started) {
        std::cerr << "quillmarsh: " << started.error() << "\n";
    } else {
        status = loop();
    }
    // Also runs after a failed start(), which returns early and leaves whatever it had already
    // made.
    shut_down();
    return status;
}

Status SdlApp::start() {
    _frames_run = 0;
    _elapsed_us = 0;
    if (!_options.script.empty()) {
        if (Status loaded = _script.load_file(_options.script); !loaded) return loaded;
    }

    if (_options.headless) {
        // Both variables must be set before SDL_InitSubSystem(), which picks the drivers. The 1
        // replaces a value already in the environment; the 0 keeps it.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // A driver named in the environment wins, so a test can capture the mix.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // Touches arrive as finger events only; the mouse is finger 0 on its own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The Android back key must reach us as a key, not end the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start SDL: ") + SDL_GetError());
    // Recorded only after success, so shut_down() gives back exactly the subsystems that were
    // taken.
    _sdl_started = true;
    open_audio();

    if (!_options.headless) {
        _window = SDL_CreateWindow("Quillmarsh", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.size.x,
                                   _options.size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    }
    Result<std::unique_ptr<SdlRenderer>> renderer = _options.headless ? SdlRenderer::create_offscreen(_options.size)
                                                                      : SdlRenderer::create_for_window(_window);
    if (!renderer) return renderer.failure();
    _renderer = std::move(*renderer);

    Result<std::unique_ptr<SdlFontSource>> fonts = SdlFontSource::create();
    if (!fonts) return fonts.failure();
    _fonts = std::move(*fonts);
    // The cache gets a bare pointer to the fonts, and the canvas gets one to the cache, so
    // shut_down() must free them in the opposite order.
    _text = std::make_unique<TextCache>(_fonts.get());
    TextCache::set_current(_text.get());
    _canvas = std::make_unique<CanvasRenderer>(*_renderer, _text.get());

    // The manual clock becomes current before the first scene is made and before loop() takes its
    // starting time, so both already see stepped time.
    if (_options.fixed_dt) {
        _manual_clock = std::make_unique<ManualClock>();
        Clock::set_current(_manual_clock.get());
    }
    _input = std::make_unique<SdlInput>();
    _http = std::make_unique<CurlHttp>();
    Http::set_current(_http.get());
    _tree = std::make_unique<SceneTree>();
    _tree->set_registry(&_registry);
    // Needs the renderer, the input and the tree, so it cannot run any earlier.
    update_sizes();
    DisplaySettings::set_current(this);
    // SDL starts text input on desktops by itself; a text field asks for it.
    SDL_StopTextInput();
    TextInputHost::set_current(this);

    // Without any scene registered under "boot" an empty root still runs,
    // so a bare build opens a window.
    if (_registry.has(_options.scene)) {
        _tree->change_scene(_options.scene);
    } else {
        _tree->change_scene(std::make_unique<Node>("boot"));
    }
    // A frame of no time puts the first scene in place, so the script's
    // first command already meets it.
    _tree->frame(0.0);
    if (_on_start) _on_start(*this);
    return {};
}

// Window size is in points and output size in pixels; on a high-density screen 1280x720 points may
// be 2560x1440 pixels. Input is given both, while the tree works in pixels alone. Headless, the
// two are equal.
void SdlApp::update_sizes() {
    if (_window) _renderer->handle_resize();
    Vec2i pixels = _renderer->output_size();
    Vec2i points = pixels;
    if (_window) SDL_GetWindowSize(_window, &points.x, &points.y);
    _input->set_sizes(points, pixels);
    _tree->set_viewport_size({static_cast<float>(pixels.x), static_cast<float>(pixels.y)});
}

// Drains the whole SDL queue before passing any input on, so the tree learns of a resize or a move
// to the background before it gets input from the same batch. A quit event sets the flag but does
// not stop the draining.
void SdlApp::pump_events(bool& quit) {
    std::vector<InputEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            if (GameLog* log = GameLog::current()) log->line("[session] closed by the user");
            quit = true;
        } else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                update_sizes();
                resized.emit();
            }
            // Given the same list as translate(), so whatever it adds comes after the input that
            // arrived before focus was lost.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _input->release_all(events);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // Losing focus and being minimised can arrive as two events, so the tree may be
                // notified twice; note_background() merges only the log lines.
                _tree->notify_background();
                note_background(true);
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                note_background(false);
            }
        } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
            _tree->notify_background();
            note_background(true);
        } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
            note_background(false);
        } else {
            _input->translate(e, events);
        }
    }
    for (const InputEvent& ev : events) _tree->push_input(ev);
}

void SdlApp::note_background(bool away) {
    // Focus and minimise events come in pairs and repeats: one line per change.
    if (away == _away) return;
    _away = away;
    if (GameLog* log = GameLog::current()) {
        log->line(away ? "[session] app went to the background" : "[session] app is back");
    }
}

// Reads what the renderer last drew, so the frame must be rendered first. An error from creating
// the folder is not reported by itself: save_png() then fails and gives the message.
Status SdlApp::save_screenshot(const std::string& path) {
    Image shot = _renderer->read_pixels();
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (shot.empty() || !shot.save_png(path)) return fail("screenshot: cannot write " + path);
    return {};
}

int SdlApp::loop() {
    const bool scripted = !_options.script.empty();
    // Time is counted in whole microseconds, so a step of 1/60 second becomes 16667 and the total
    // adds up without floating-point drift.
    const int64_t fixed_us = _options.fixed_dt ? std::llround(*_options.fixed_dt * 1e6) : 0;
    const int64_t max_real_us = std::llround(MAX_REAL_DT * 1e6);
    const bool paced = _window && !_options.fixed_dt;
    int64_t last_us = Clock::current().now_us();
    int64_t next_due_us = last_us;

    while (!_options.frames || _frames_run < *_options.frames) {
        int64_t dt_us = fixed_us;
        if (!_options.fixed_dt) {
            int64_t now = Clock::current().now_us();
            // After a stall of three seconds the scene is given 250000 microseconds, not 3000000,
            // and a clock that steps back gives 0.
            dt_us = std::clamp<int64_t>(now - last_us, 0, max_real_us);
            last_us = now;
        }

        bool quit = false;
        pump_events(quit);
        // A resize or a new render scale changes what the scene sees.
        Vec2i out = _renderer->output_size();
        // Compared every frame because set_render_size() and the window system can both change the
        // output without passing through this loop.
        if (_tree->viewport_size() != Vec2{static_cast<float>(out.x), static_cast<float>(out.y)}) update_sizes();
        if (quit) return EXIT_OK;

        ScriptFrame step;
        if (scripted) {
            step = _script.next_frame(dt_us);
            if (step.failure) {
                std::cerr << _options.script << ": line " << step.line << ": " << *step.failure << "\n";
                return EXIT_FAILED;
            }
            if (step.quit || step.done) return EXIT_OK;
            for (const InputEvent& ev : step.events) _tree->push_input(ev);
        }

        // Advanced before the poll and the frame, so code run by either reads the time at the end
        // of this step.
        if (_manual_clock) _manual_clock->advance_us(dt_us);
        _elapsed_us += dt_us;
        // Replies are handed over on the main thread, before the frame that reads them.
        _http->poll();
        _tree->frame(static_cast<double>(dt_us) / 1e6);
        ++_frames_run;
        // The count has already gone up, so with draw_every 3 the frames drawn are 3, 6, 9 and so
        // on. A screenshot forces a draw, or it would show an older frame.
        if (step.screenshot || _frames_run % _options.draw_every == 0) _canvas->render_frame(*_tree);

        if (step.screenshot) {
            if (Status saved = save_screenshot(*step.screenshot); !saved) {
                std::cerr << _options.script << ": line " << step.line << ": " << saved.error() << "\n";
                return EXIT_FAILED;
            }
        }
        if (_tree->quit_requested()) return _tree->exit_status();
        if (paced) pace_frame(next_due_us);
    }
    return EXIT_OK;
}

// Sleeps until a running deadline instead of for a fixed time, so a late frame shortens the next
// wait. At a cap of 60 the period is 16666: with a deadline of 100000 and the time at 105000, the
// next deadline is 116666 and the sleep 11666.
void SdlApp::pace_frame(int64_t& next_due_us) {
    const int64_t now = Clock::current().now_us();
    if (_frame_cap <= 0) {
        // The deadline follows the clock while uncapped, so a cap set later does not start from an
        // old one.
        next_due_us = now;
        return;
    }
    const int64_t period = 1'000'000 / _frame_cap;
    next_due_us += period;
    // After a stall start afresh instead of racing to catch up.
    if (next_due_us < now - period) next_due_us = now;
    if (next_due_us > now) std::this_thread::sleep_for(std::chrono::microseconds(next_due_us - now));
}

// Zero means no cap, and negative values are treated the same way.
void SdlApp::set_frame_cap(int fps) { _frame_cap = std::max(0, fps); }

void SdlApp::set_render_size(std::optional<Vec2i> size) {
    if (!_window || !_renderer) return;
    _renderer->set_render_size(size);
    // Skipped until start() has made both objects, since update_sizes() uses them without
    // checking.
    if (_tree && _input) update_sizes();
}

std::optional<Vec2i> SdlApp::render_size() const {
    return _window && _renderer ? _renderer->render_size() : std::nullopt;
}

// Without a renderer, before start-up or after shutdown, the requested size stands in.
Vec2i SdlApp::window_size() const {
    if (_renderer) return _renderer->window_pixels();
    return _options.size;
}

void SdlApp::open_audio() {
    AudioMixer* mixer = AudioMixer::current();
    if (!mixer) return;
    _audio = std::make_unique<SdlAudioDevice>();
    if (Status opened = _audio->open(*mixer); !opened) {
        log_warning("[audio] " + opened.error());
        _audio.reset();
    }
}

// Can be called repeatedly and after a partial start: run() calls it and so does the destructor,
// and each step copes with what is absent. The order matters: audio stops first, users go before
// what they point to, and the renderer goes before its window, which goes before SDL.
void SdlApp::shut_down() {
    _audio.reset();
    // Withdrawn only if still this app, so another object that has since taken the role is left in
    // place.
    if (DisplaySettings::current() == this) DisplaySettings::set_current(nullptr);
    if (TextInputHost::current() == this) TextInputHost::set_current(nullptr);
    // The scene goes first: its requests are cancelled while the client exists.
    _tree.reset();
    if (Http::current() == _http.get()) Http::set_current(nullptr);
    _http.reset();
    _input.reset();
    // The clock is reset only when this app installed one, which leaves a clock set by a caller
    // untouched.
    if (_manual_clock) Clock::set_current(nullptr);
    _manual_clock.reset();
    _canvas.reset();
    if (_text) TextCache::set_current(nullptr);
    _text.reset();
    _fonts.reset();
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    // Counted per subsystem, so an app inside a test leaves the test's SDL alone.
    if (_sdl_started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _sdl_started = false;
}

// Does nothing while SDL is not running. The area is set before input starts, so an on-screen
// keyboard or input method knows where the field is when it opens.
void SdlApp::start_text_input(Rect2 screen_area) {
    if (!_sdl_started) return;
    SDL_Rect r{static_cast<int>(screen_area.x), static_cast<int>(screen_area.y), static_cast<int>(screen_area.w),
               static_cast<int>(screen_area.h)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SdlApp::stop_text_input() {
    if (_sdl_started) SDL_StopTextInput();
}

int SdlApp::draw_calls() const { return _renderer ? _renderer->draw_calls() : 0; }
int64_t SdlApp::video_bytes() const { return _renderer ? _renderer->texture_bytes() : 0; }

}  // namespace quill
