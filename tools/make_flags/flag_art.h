#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.h"
#include "engine/result.h"

namespace quill {

// Our own drawing of the country flags that the lobby shows: each flag is a
// short list of layers (stripes, crosses, saltires, discs, stars, triangles,
// rhombi, rectangles) painted in order and sampled four times a pixel
// per side, so edges stay smooth at the small size they are shown at.
//
// A design is layers separated by ';', each an operation and its numbers,
// colours as six hex digits, positions as shares of the width (x) and the
// height (y, radii too):
//   h C*w C*w ...    horizontal stripes, weights optional (1)
//   v C*w ...        vertical stripes
//   n C T X          Nordic cross of thickness T (share of height), upright at X
//   c C T            centred cross
//   s C T            saltire
//   d C X Y R        disc
//   r C X Y R        five-pointed star, points at radius R
//   t C D            triangle at the hoist, D deep (share of width)
//   q C M            rhombus, M in from each edge
//   b C X0 Y0 X1 Y1  rectangle
class FlagArt {
public:
    struct Entry {
        std::string_view code;
        std::string_view design;
    };
    static const std::vector<Entry>& table();

    static Result<Image> draw(std::string_view design, int width, int height);

    // The atlas of every flag in the table, cell by cell, row by row, and its index.
    struct Atlas {
        Image picture;
        std::string index;  // JSON: codes, cols, cw, ch
    };
    static Result<Atlas> atlas(int cell_w, int cell_h, int cols);
};

}  // namespace quill
