#pragma once
#include <memory>
#include <optional>

#include "engine/canvas_item.h"
#include "engine/rect2.h"
#include "engine/texture.h"

namespace quill {

// A textured quad. The drawn part of the texture is the region when one is
// set, else frame `frame` of an hframes x vframes grid (the whole texture by
// default). The quad's top-left is at `offset`, less half its size when
// centered. Flips mirror the picture inside that same rectangle; anchoring
// a mirrored frame (hot spot on the foot) is the caller's offset to choose.
class Sprite : public CanvasItem {
public:
    using CanvasItem::CanvasItem;

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void set_texture(std::shared_ptr<Texture> t) { _texture = std::move(t); }

    const std::optional<Rect2>& region() const { return _region; }
    void set_region(std::optional<Rect2> r) { _region = r; }

    Vec2 offset() const { return _offset; }
    void set_offset(Vec2 o) { _offset = o; }
    bool centered() const { return _centered; }
    void set_centered(bool v) { _centered = v; }
    bool flip_h() const { return _flip_h; }
    void set_flip_h(bool v) { _flip_h = v; }
    bool flip_v() const { return _flip_v; }
    void set_flip_v(bool v) { _flip_v = v; }

    int hframes() const { return _hframes; }
    int vframes() const { return _vframes; }
    void set_frames(int hframes, int vframes);
    int frame() const { return _frame; }
    // Clamped to the grid.
    void set_frame(int frame);

    // Texture pixels drawn (region or frame cell); empty without a texture.
    Rect2 source_rect() const;
    // The quad in local space.
    Rect2 rect() const;

    std::optional<Rect2> local_bounds() const override { return rect(); }
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

private:
    std::shared_ptr<Texture> _texture;
    std::optional<Rect2> _region;
    Vec2 _offset;
    bool _centered = true;
    bool _flip_h = false;
    bool _flip_v = false;
    int _hframes = 1;
    int _vframes = 1;
    int _frame = 0;
};

}  // namespace quill
