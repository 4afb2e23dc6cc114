/*
 * Measures each row first, because the canvas needs its full size before a frame can be blended,
 * then blends the frames left to right and enlarges the result. Rows are copied in by add_row and
 * drawn in the order they were added.
 */
#include "sample_art/contact_sheet.h"

#include <algorithm>

namespace quill {

void ContactSheet::add_row(const std::vector<ArtFrame>& frames) { _rows.push_back(frames); }

Image ContactSheet::image() const {
    constexpr int GAP = 4;
    struct RowSize {
        int above = 0, below = 0, width = 0;
    };
    std::vector<RowSize> sizes;
    int width = GAP, height = GAP;
    for (const auto& row : _rows) {
        RowSize r;
        r.width = GAP;
        for (const ArtFrame& f : row) {
            r.above = std::max(r.above, f.hotspot_y);
            // The parts above and below the hotspot are maximised separately: frames 20 high with
            // hotspots at 15 and 5 need 15 + 15 = 30 pixels.
            r.below = std::max(r.below, f.picture.height() - f.hotspot_y);
            r.width += f.picture.width() + GAP;
        }
        sizes.push_back(r);
        width = std::max(width, r.width);
        height += r.above + r.below + GAP;
    }
    Image small(width, height, _ground);
    int y = GAP;
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        int x = GAP;
        for (const ArtFrame& f : _rows[i]) {
            small.blend(f.picture, x, y + sizes[i].above - f.hotspot_y);
            x += f.picture.width() + GAP;
        }
        y += sizes[i].above + sizes[i].below + GAP;
    }
    Image big(width * _scale, height * _scale);
    for (int yy = 0; yy < big.height(); ++yy)
        for (int xx = 0; xx < big.width(); ++xx) big.set_pixel(xx, yy, small.pixel(xx / _scale, yy / _scale));
    return big;
}

}  // namespace quill
