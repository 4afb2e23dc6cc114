#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quill {

// Decoder of an LZMA1 stream held in memory: a properties byte, a 4-byte
// dictionary size (unused: the whole output is the window), then the range
// coded data. The stream carries no size, so decoding runs until its end
// marker, until the input is used up, or until the output cap.
class Lzma {
public:
    // Far above the installer blocks it decodes; a crafted stream that would
    // expand past it stops there instead of exhausting memory.
    static constexpr std::size_t DEFAULT_MAX_OUTPUT = std::size_t(64) << 20;

    enum class End {
        Marker,     // the end marker
        InputUsed,  // the input ran out; the symbol being decoded was dropped
        Invalid,    // a repeat before any output, or a distance before the start
        Cap,        // the output reached max_output
        NoStream,   // fewer than 13 bytes, or a properties byte of 225 or more
    };

    struct Outcome {
        std::vector<uint8_t> bytes;
        End end = End::NoStream;
    };

    // The bytes decoded from buffer[start, end) whatever the stream's end;
    // the caller judges them.
    static std::vector<uint8_t> decode(std::span<const uint8_t> buffer, std::size_t start, std::size_t end,
                                       std::size_t max_output = DEFAULT_MAX_OUTPUT);
    // As decode, saying how decoding ended.
    static Outcome decode_ended(std::span<const uint8_t> buffer, std::size_t start, std::size_t end,
                                std::size_t max_output = DEFAULT_MAX_OUTPUT);
};

}  // namespace quill
