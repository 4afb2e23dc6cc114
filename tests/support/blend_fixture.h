#pragma once
#include <cstdint>
#include <vector>

#include "formats/blendomatic_writer.h"

namespace quill::test {

using Bytes = std::vector<uint8_t>;

// Tile `tile` of mode `mode`: bands across the diamond, 0 left of
// x = 20 + tile, then 64 up to x = 60 + mode, 128 up to 80, then 200.
inline uint8_t mask_value(int mode, int tile, int x, int) {
    if (x < 20 + tile) return 0;
    if (x < 60 + mode) return 64;
    if (x < 80) return 128;
    return 200;
}

inline Bytes blend_bytes(int modes, int tiles) {
    BlendomaticWriter w;
    for (int m = 0; m < modes; ++m) {
        std::vector<BlendomaticWriter::Values> mode;
        for (int k = 0; k < tiles; ++k)
            mode.push_back(BlendomaticWriter::tile([&](int x, int y) { return mask_value(m, k, x, y); }));
        w.add_mode(std::move(mode));
    }
    return w.bytes();
}

}  // namespace quill::test
