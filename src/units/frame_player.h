#pragma once
#include "core/resource_art.h"

namespace quill {

class Sprite;

// Plays one animation record's frames on a sprite, in game time: the
// resource objects that animate or show a single frame of a sheet (fish
// schools, carcasses, relics). The record is copied, so a catalogue reload
// cannot leave it dangling.
class FramePlayer {
public:
    FramePlayer() = default;
    explicit FramePlayer(ResourceArt::Anim anim) : _anim(std::move(anim)) {}

    bool empty() const { return _anim.frames.empty() || !_anim.tex; }
    int rows() const { return int(_anim.frames.size()); }
    // Frames in a row (the record's fpa, bounded by what the row holds).
    int frames_in(int row) const;
    int frame() const { return _frame; }
    // Shown clamped to the row's frames.
    void set_frame(int frame);

    // Gains dt; each time the clock reaches the record's dur the frame moves
    // on, wrapping after the last. False when nothing is to be shown.
    bool tick(double dt, int row = 0);
    // Shows the current frame of `row` with its hot spot at the sprite's
    // position, mirrored left to right when asked.
    void show(Sprite& sprite, int row, bool mirror = false) const;

    // The stored row and mirroring for facing 0..7: rows hold facings 0 to 4,
    // facings 5 to 7 mirror rows 3 to 1; a facing past the last row uses the
    // last, and a one-row sheet is never mirrored.
    static int row_for(int facing, int rows, bool& mirror);

private:
    ResourceArt::Anim _anim;
    int _frame = 0;
    double _t = 0.0;
};

}  // namespace quill
