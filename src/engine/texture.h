#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/image.h"
#include "engine/rect2.h"
#include "engine/renderer.h"
#include "engine/vec2.h"

namespace quill {

// A picture for drawing: the CPU Image plus the backend textures made from
// it on first draw. A picture larger than the backend's max_texture_size()
// is cut into a grid of pieces, each its own backend texture; drawing code
// maps regions onto the pieces. Backend textures are released when the
// Texture goes, unless the renderer went first (the Link tells).
class Texture {
public:
    // Shared by the CanvasRenderer that made the backend textures; cleared
    // when that renderer goes, so late Textures skip destroy_texture.
    struct Link {
        Renderer* renderer = nullptr;
    };
    struct Piece {
        Recti rect;  // pixels of the whole picture this piece covers
        TextureId id = NO_TEXTURE;
    };

    explicit Texture(Image image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> make(Image image) { return std::make_shared<Texture>(std::move(image)); }

    // Unique for the process: a key for caches that outlives reused addresses.
    uint64_t serial() const { return _serial; }
    Vec2i size() const { return _image.size(); }
    int width() const { return _image.width(); }
    int height() const { return _image.height(); }
    const Image& image() const { return _image; }

    // Replaces the picture (a streamed texture such as the fog veil); same
    // size updates the backend textures in place on next draw.
    void set_image(Image image);
    // For edits in place; call mark_dirty() after.
    Image& edit_image() { return _image; }
    void mark_dirty() {
        _dirty = true;
        count_bytes();
    }

    // Bytes of every live Texture's picture, for the status line.
    static int64_t live_bytes();

    // Backend pieces, made or refreshed as needed; empty for an empty picture
    // or when the backend refused.
    std::span<const Piece> pieces(const std::shared_ptr<Link>& link);
    // Frees the backend textures; the next draw makes them again.
    void release();

private:
    void upload(Renderer& r);
    void count_bytes();

    uint64_t _serial;
    Image _image;
    std::vector<Piece> _pieces;
    std::weak_ptr<Link> _link;
    int _piece_side = 0;
    bool _dirty = false;
    bool _failed = false;  // the backend refused; retried after set_image
    int64_t _counted = 0;  // this picture's share of live_bytes()
};

}  // namespace quill
