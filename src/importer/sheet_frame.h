#pragma once
#include "engine/image.h"

namespace quill {

// A sprite frame as the sheet packer takes it: its stated size, its hotspot
// (from the frame's top-left corner) and its picture. A decoded frame of
// stated size 0 (or less) carries a 1 by 1 transparent picture, so the
// stated size, not the picture's, decides its cell; composed frames state
// their picture's size.
struct SheetFrame {
    int w = 0;
    int h = 0;
    int hx = 0;
    int hy = 0;
    Image pic;
};

}  // namespace quill
