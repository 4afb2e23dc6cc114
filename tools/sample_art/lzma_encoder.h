#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace quill {

// Raw LZMA1 streams made by liblzma, in the layout the installer's blocks
// use: the properties byte, the 4-byte dictionary size, then the range
// coded data ending with the end marker. For the sample copy's disc and the
// tests; the game only decodes.
class LzmaEncoder {
public:
    struct Options {
        unsigned lc = 3;
        unsigned lp = 0;
        unsigned pb = 2;
        uint32_t dict_size = 1u << 20;
        unsigned preset = 6;
    };

    // Empty when liblzma refuses the options (it takes lc + lp up to 4).
    static std::vector<uint8_t> encode(std::span<const uint8_t> data, const Options& options);
    static std::vector<uint8_t> encode(std::span<const uint8_t> data) { return encode(data, Options{}); }
};

}  // namespace quill
