#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/renderer.h"
#include "engine/result.h"

namespace quill {

// The SDL backend of Renderer. In a window it uses a hardware renderer
// (software when there is none) drawing into a target texture that is
// stretched to the window: that keeps the last frame readable after
// presenting and lets the picture be drawn at a lower resolution
// (set_render_scale). Headless it renders in software into an off-screen
// surface, so tests and scripted runs need no display.
class SdlRenderer : public Renderer {
public:
    // Fails when SDL cannot make a renderer.
    static Result<std::unique_ptr<SdlRenderer>> create_for_window(SDL_Window* window);
    static Result<std::unique_ptr<SdlRenderer>> create_offscreen(Vec2i size);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureId create_texture(const Image& image) override;
    void update_texture(TextureId id, const Image& image) override;
    void destroy_texture(TextureId id) override;
    int max_texture_size() const override { return _max_texture_size; }

    Vec2i output_size() const override { return _output_size; }

    void begin_frame(Color clear) override;
    void set_clip(std::optional<Recti> clip) override;
    void draw_geometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void end_frame() override;

    Image read_pixels() override;
    int draw_calls() const override { return _last_draw_calls; }

    // Window only: draw at 1/scale of the window's pixels (0.25..4) and
    // stretch the result; output_size() reports the smaller picture.
    // Drops a size set by set_render_size.
    void set_render_scale(float scale);
    float render_scale() const { return _scale; }
    // Window only: draw at this many pixels whatever the window's size and
    // stretch the result; nullopt draws at the window's own pixels. The
    // caller follows window resizes.
    void set_render_size(std::optional<Vec2i> size);
    std::optional<Vec2i> render_size() const { return _fixed_size; }
    // The window's drawable pixels (the picture's size when headless).
    Vec2i window_pixels() const;
    // Window only: picks up a new window size.
    void handle_resize();

    bool headless() const { return _surface != nullptr; }
    SDL_Renderer* sdl_renderer() const { return _renderer; }
    SDL_Texture* sdl_texture(TextureId id) const;

private:
    SdlRenderer() = default;
    void init_common();
    bool ensure_target();

    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;  // headless target
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _target = nullptr;  // window: the frame before stretching
    bool _targets_supported = false;
    std::vector<SDL_Texture*> _textures;  // by id - 1; null where freed
    std::vector<TextureId> _free_ids;
    int _max_texture_size = 0;
    Vec2i _output_size;
    float _scale = 1.0f;
    std::optional<Vec2i> _fixed_size;
    bool _clip_empty = false;
    int _draw_calls = 0;
    int _last_draw_calls = 0;
    static constexpr float CLIP_MARGIN = 2.0f;
    std::vector<Vertex> _clip_vertices;  // scratch of draw_geometry
    std::vector<int> _clip_indices;
};

}  // namespace quill
