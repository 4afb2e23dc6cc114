// The blend-mask reader over any bytes, raw and as patches (offset, value)
// over a small well-formed file, so mutations reach the mode blocks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/blendomatic.h"
#include "formats/blendomatic_writer.h"

namespace {

using namespace quill;

void read(const std::vector<uint8_t>& bytes) {
    auto modes = Blendomatic::read(bytes);
    if (!modes) return;
    for (const auto& mode : *modes)
        for (const Blendomatic::Tile& t : mode)
            for (int16_t v : t)
                if (v < Blendomatic::OUTSIDE || v > 255) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::vector<uint8_t> base = [] {
        BlendomaticWriter w;
        for (int m = 0; m < 2; ++m)
            w.add_mode({BlendomaticWriter::tile([m](int x, int y) { return uint8_t(x + y + m); }),
                        BlendomaticWriter::tile([](int x, int) { return uint8_t(x * 2); })});
        return w.bytes();
    }();
    read(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> patched = base;
    for (std::size_t i = 0; i + 2 < size; i += 3) patched[(data[i] | data[i + 1] << 8) % patched.size()] = data[i + 2];
    read(patched);
    return 0;
}
