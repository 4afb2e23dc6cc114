#pragma once
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/color.h"
#include "engine/mesh.h"
#include "engine/rect2.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/transform_2d.h"

namespace quill {

class TextCache;

// Collects screen-space triangles for one frame and hands them to the
// Renderer, one draw_geometry per run of geometry sharing a texture. Items
// emit into it from CanvasItem::draw. The buffers live as long as the batch,
// so a frame allocates nothing once they have grown.
class CanvasBatch {
public:
    struct Stats {
        int draw_calls = 0;
        int vertices = 0;
        int indices = 0;
        int quads = 0;
    };

    // Null text means TextCache::current(), looked up at each use.
    CanvasBatch(Renderer& renderer, std::shared_ptr<Texture::Link> link, TextCache* text = nullptr);

    // `local` is mapped through `xf`; `src` is in texture pixels. Pictures
    // cut into pieces are drawn piece by piece.
    void add_texture_rect(Texture& texture, const Transform2D& xf, Rect2 local, Rect2 src, Color color,
                          bool flip_h = false, bool flip_v = false);
    // A textured quad of any shape: `local` corners mapped through `xf`,
    // `texels` the picture's pixels at those corners. Quads that share
    // corners meet with no gap. False, with nothing drawn, when the texels
    // do not lie within one piece of the picture.
    bool add_texture_quad(Texture& texture, const Transform2D& xf, const Vec2 local[4], const Vec2 texels[4],
                          Color color);
    void add_rect(const Transform2D& xf, Rect2 local, Color color);
    // Mesh vertices are local; their colours are multiplied by `modulate`.
    // A texture's uv are its pixels; only its first piece is sampled.
    void add_mesh(const Mesh& mesh, const Transform2D& xf, Color modulate, Texture* texture = nullptr);
    // Screen-space triangles as given (uv normalised to the texture id).
    void add_triangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices);

    TextCache& text_cache();
    // Screen rectangle that can show anything (clip or output), for items
    // that cull their own parts.
    Rect2 visible_screen_rect() const { return _visible; }

    // Used by CanvasRenderer.
    void begin(Rect2 visible);
    void set_clip(std::optional<Recti> clip);
    void flush();
    const Stats& stats() const { return _stats; }

private:
    void use_texture(TextureId id);
    void quad(TextureId id, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color color, bool flip_h, bool flip_v);

    Renderer& _renderer;
    std::shared_ptr<Texture::Link> _link;
    TextCache* _text;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    TextureId _texture = NO_TEXTURE;
    std::optional<Recti> _clip;
    Rect2 _visible;
    Stats _stats;
};

}  // namespace quill
