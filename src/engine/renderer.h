#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "engine/color.h"
#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

class Image;

// Layout matches the backend's vertex so batches are handed over unconverted.
struct Vertex {
    Vec2 pos;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Vec2 uv;
};

// 0 is "no texture": the geometry is drawn in its vertex colours.
using TextureId = uint32_t;
inline constexpr TextureId NO_TEXTURE = 0;

// What the engine asks of a graphics backend. The engine builds triangle
// batches (tessellation, culling, sorting, tinting and atlas splitting all
// happen above this line); a backend only uploads pictures and submits
// geometry. Every draw_geometry call is one draw call.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Image is RGBA8; its sides must not exceed max_texture_size().
    virtual TextureId create_texture(const Image& image) = 0;
    virtual void update_texture(TextureId id, const Image& image) = 0;
    virtual void destroy_texture(TextureId id) = 0;
    virtual int max_texture_size() const = 0;

    // Pixels of the current target (the window, or the off-screen image).
    virtual Vec2i output_size() const = 0;

    virtual void begin_frame(Color clear) = 0;
    virtual void set_clip(std::optional<Recti> clip) = 0;
    virtual void draw_geometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) = 0;
    virtual void end_frame() = 0;

    // The last finished frame as RGBA8.
    virtual Image read_pixels() = 0;
    // Draw calls submitted in the last finished frame.
    virtual int draw_calls() const = 0;
};

}  // namespace quill
