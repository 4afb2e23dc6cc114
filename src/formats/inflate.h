#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quill {

// Decoder of a raw DEFLATE stream (RFC 1951, no zlib or gzip wrapper) held
// wholly in memory.
class Inflate {
public:
    // Far above any file the import reads; a crafted stream that expands
    // past it is refused instead of exhausting memory.
    static constexpr std::size_t DEFAULT_MAX_OUTPUT = std::size_t(256) << 20;

    // The decoded bytes, or an empty result when the stream is invalid or
    // would decode to more than max_output bytes. expected_size only
    // pre-sizes the output buffer (0: no hint).
    static std::vector<uint8_t> raw(std::span<const uint8_t> data, std::size_t expected_size = 0,
                                    std::size_t max_output = DEFAULT_MAX_OUTPUT);

private:
    static constexpr unsigned MAX_CODE_BITS = 15;

    Inflate(std::span<const uint8_t> data, std::size_t expected_size, std::size_t max_output);

    bool run();
    bool refill();
    uint32_t take(unsigned n);
    bool consumed_past_end() const { return _count < 8 * _overrun; }

    bool stored_block();
    bool fixed_block();
    bool dynamic_block();
    bool huffman_block(const uint16_t* lit, unsigned lit_bits, const uint16_t* dist, unsigned dist_bits);
    int fast_loop(const uint16_t* lit, unsigned lit_bits, const uint16_t* dist, unsigned dist_bits);

    static bool build_table(const uint8_t* lengths, unsigned count, const uint16_t* values, uint16_t* table,
                            unsigned& bits);

    void resize_output(std::size_t size);
    std::size_t out_pos() const { return static_cast<std::size_t>(_out - _out_begin); }

    const uint8_t* _in;
    const uint8_t* _end;
    std::size_t _overrun = 0;  // zero bytes supplied past the end of the input
    uint64_t _bits = 0;
    unsigned _count = 0;

    std::vector<uint8_t> _buf;
    uint8_t* _out_begin = nullptr;
    uint8_t* _out = nullptr;
    uint8_t* _out_end = nullptr;
    std::size_t _max_output;

    std::unique_ptr<uint16_t[]> _lit;
    std::unique_ptr<uint16_t[]> _dist;
    std::array<uint16_t, 512> _fixed_lit{};
    std::array<uint16_t, 32> _fixed_dist{};
    unsigned _fixed_lit_bits = 0;
    unsigned _fixed_dist_bits = 0;
    bool _fixed_built = false;
};

}  // namespace quill
