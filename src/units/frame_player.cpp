/*
 * Steps through one row of an animation record by elapsed time and draws the current frame, with
 * frames_in bounding the index so that empty rows draw nothing.
 */
#include "units/frame_player.h"

#include <algorithm>

#include "engine/sprite.h"

namespace quill {

int FramePlayer::frames_in(int row) const {
    if (row < 0 || row >= rows()) return 0;
    const int held = int(_anim.frames[row].size());
    return _anim.fpa > 0 ? std::min(_anim.fpa, held) : held;
}

void FramePlayer::set_frame(int frame) { _frame = std::max(0, frame); }

bool FramePlayer::tick(double dt, int row) {
    const int n = frames_in(row);
    if (n <= 0) return false;
    // A record with no positive duration stays on its frame.
    if (_anim.dur <= 0.0) return true;
    _t += dt;
    // Bounded: a huge step cannot spin here.
    for (int i = 0; _t >= _anim.dur && i < n; ++i) {
        // With dur 0.5 and a clock of 1.2, two rounds leave 0.2 and move two frames.
        _t -= _anim.dur;
        _frame = (_frame + 1) % n;
    }
    if (_t >= _anim.dur) _t = 0.0;
    return true;
}

void FramePlayer::show(Sprite& sprite, int row, bool mirror) const {
    const int n = frames_in(row);
    if (n <= 0) return;
    const int k = std::clamp(_frame, 0, n - 1);
    const ResourceArt::Frame& f = _anim.frames[row][k];
    sprite.set_texture(_anim.tex);
    sprite.set_centered(false);
    sprite.set_region(
        Rect2{float(k * _anim.cw + _anim.pad), float(row * _anim.ch + _anim.pad), float(f.w), float(f.h)});
    sprite.set_flip_h(mirror);
    // Mirrored, the hot spot lies f.w - f.hx from the left: width 30 and hx 10 give -20.
    sprite.set_offset({mirror ? -float(f.w - f.hx) : -float(f.hx), -float(f.hy)});
}

int FramePlayer::row_for(int facing, int rows, bool& mirror) {
    // Facing -1 wraps to 7, which is row 1 mirrored.
    facing = ((facing % 8) + 8) % 8;
    mirror = facing > 4 && rows > 1;
    const int row = facing > 4 ? 8 - facing : facing;
    return std::clamp(row, 0, std::max(0, rows - 1));
}

}  // namespace quill
