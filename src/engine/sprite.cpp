/*
 * Picks the source rectangle from the region or the frame grid, then gives the quad that same
 * size, so one texture pixel covers one local unit before xf applies.
 */
#include "engine/sprite.h"

#include <algorithm>

#include "engine/canvas_batch.h"

namespace quill {

void Sprite::set_frames(int hframes, int vframes) {
    _hframes = std::clamp(hframes, 1, 4096);
    _vframes = std::clamp(vframes, 1, 4096);
    // Clamps the kept frame again: going from a 4x2 grid to 2x2 turns frame 7 into 3.
    set_frame(_frame);
}

void Sprite::set_frame(int frame) { _frame = std::clamp(frame, 0, _hframes * _vframes - 1); }

Rect2 Sprite::source_rect() const {
    if (!_texture) return {};
    if (_region) return *_region;
    float fw = static_cast<float>(_texture->width()) / static_cast<float>(_hframes);
    float fh = static_cast<float>(_texture->height()) / static_cast<float>(_vframes);
    // Frames count row by row: frame 5 of a 4x2 grid on a 64x32 texture is column 1, row 1, giving
    // {16, 16, 16, 16}.
    return {fw * static_cast<float>(_frame % _hframes), fh * static_cast<float>(_frame / _hframes), fw, fh};
}

Rect2 Sprite::rect() const {
    Rect2 src = source_rect();
    Vec2 tl = _offset;
    if (_centered) tl -= Vec2{src.w, src.h} * 0.5f;
    return {tl.x, tl.y, src.w, src.h};
}

void Sprite::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    if (!_texture) return;
    Rect2 src = source_rect();
    if (src.w <= 0.0f || src.h <= 0.0f) return;
    batch.add_texture_rect(*_texture, xf, rect(), src, modulate, _flip_h, _flip_v);
}

}  // namespace quill
