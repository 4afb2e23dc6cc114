#pragma once
#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/canvas_renderer.h"
#include "engine/sdl/sdl_font_source.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/text_cache.h"
#include "engine/vec2.h"

namespace quill::bench {

// The headless app's drawing: SDL's software renderer into an off-screen
// picture, with the real fonts; `ok` false when either is missing.
struct OffscreenBackend {
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlFontSource> fonts;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<CanvasRenderer> canvas;
    bool ok = false;

    explicit OffscreenBackend(Vec2i view) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        auto made = SdlRenderer::create_offscreen(view);
        auto found = SdlFontSource::create();
        if (!made || !found) return;
        renderer = std::move(*made);
        fonts = std::move(*found);
        fresh_cache();
        ok = true;
    }
    // A cold text cache: nothing measured or drawn yet.
    void fresh_cache() {
        canvas.reset();
        text = std::make_unique<TextCache>(fonts.get());
        TextCache::set_current(text.get());
        canvas = std::make_unique<CanvasRenderer>(*renderer, text.get());
    }
    ~OffscreenBackend() {
        TextCache::set_current(nullptr);
        canvas.reset();
        text.reset();
        fonts.reset();
        renderer.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

}  // namespace quill::bench
