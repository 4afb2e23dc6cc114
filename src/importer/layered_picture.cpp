/*
 * Works out the box that a stack of frames would cover and lets the real composition go ahead only
 * when that box is within the caps.
 */
#include "importer/layered_picture.h"

#include <algorithm>
#include <limits>

#include "importer/sheets.h"

namespace quill {

namespace {

struct Box {
    int64_t w = 0;
    int64_t h = 0;
};

// The same box Sheets::compose makes: each frame's hotspot on its offset.
Box box_of(std::span<const SheetPiece> pieces) {
    constexpr int64_t BIG = std::numeric_limits<int64_t>::max();
    int64_t x0 = BIG, y0 = BIG, x1 = -BIG, y1 = -BIG;
    for (const SheetPiece& p : pieces) {
        if (!p.frame) continue;
        // A piece with offset 10, hotspot 4 and width 20 covers x from 6 to 26.
        const int64_t left = int64_t{p.offset.x} - p.frame->hotspot_x;
        const int64_t top = int64_t{p.offset.y} - p.frame->hotspot_y;
        x0 = std::min(x0, left);
        y0 = std::min(y0, top);
        x1 = std::max(x1, left + std::max(p.frame->width, 0));
        y1 = std::max(y1, top + std::max(p.frame->height, 0));
    }
    if (x0 == BIG) return {};
    // At least 1 by 1 once some piece has a frame, even one of no size, so compose can read width
    // 0 as no frame at all.
    return {std::max<int64_t>(x1 - x0, 1), std::max<int64_t>(y1 - y0, 1)};
}

}  // namespace

int64_t LayeredPicture::area(std::span<const SheetPiece> pieces) {
    const Box b = box_of(pieces);
    return b.w * b.h;
}

Result<SlpFrame> LayeredPicture::compose(std::span<const SheetPiece> pieces) {
    const Box b = box_of(pieces);
    if (b.w == 0) return fail("no layer has a picture");
    if (b.w > MAX_SIDE || b.h > MAX_SIDE || b.w * b.h > MAX_PIXELS) {
        return fail("its layers would span " + std::to_string(b.w) + " by " + std::to_string(b.h) + " pixels");
    }
    return Sheets::compose(pieces);
}

}  // namespace quill
