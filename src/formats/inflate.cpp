#include "formats/inflate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "engine/log_sink.h"

namespace quill {

namespace {

// A table entry is a value << 4 | code length. For code lengths the value
// is the symbol. For literals/lengths it is the literal byte, END for the
// end of the block, or for a length LENGTH_FLAG with the extra bit count and
// the base minus 3. For distances it is the symbol << 4 | extra bit count.
// So the bits a symbol takes are known from its entry alone. Symbols that
// may not occur and indices no code fills hold INVALID.
constexpr uint16_t INVALID = 0xFFF0;
constexpr unsigned LITERAL_END = 0x1000;  // entries below this are literals
constexpr unsigned END = 0x1000;
constexpr unsigned LENGTH_FLAG = 0x8000;
constexpr unsigned INVALID_FROM = 0xF000;  // lit/len entries from here are invalid
constexpr unsigned DISTANCE_SYMBOLS = 30;
constexpr unsigned CODE_LENGTH_SYMBOLS = 19;

constexpr unsigned LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr unsigned LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

constexpr unsigned DISTANCE_BASE[DISTANCE_SYMBOLS] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                      33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr unsigned DISTANCE_EXTRA[DISTANCE_SYMBOLS] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr auto LIT_VALUES = [] {
    std::array<uint16_t, 288> v{};
    for (unsigned s = 0; s < 256; ++s) v[s] = static_cast<uint16_t>(s << 4);
    v[256] = END;
    for (unsigned s = 257; s < 286; ++s) {
        v[s] = static_cast<uint16_t>(LENGTH_FLAG | LENGTH_EXTRA[s - 257] << 12 | (LENGTH_BASE[s - 257] - 3) << 4);
    }
    v[286] = v[287] = INVALID;
    return v;
}();

constexpr auto DIST_VALUES = [] {
    std::array<uint16_t, 32> v{};
    for (unsigned s = 0; s < 32; ++s) {
        v[s] = s < DISTANCE_SYMBOLS ? static_cast<uint16_t>(s << 8 | DISTANCE_EXTRA[s] << 4) : INVALID;
    }
    return v;
}();

constexpr auto CODE_LENGTH_VALUES = [] {
    std::array<uint16_t, CODE_LENGTH_SYMBOLS> v{};
    for (unsigned s = 0; s < CODE_LENGTH_SYMBOLS; ++s) v[s] = static_cast<uint16_t>(s << 4);
    return v;
}();

constexpr uint8_t CODE_LENGTH_ORDER[CODE_LENGTH_SYMBOLS] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                            11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr auto REVERSED_BYTE = [] {
    std::array<uint8_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = 0;
        for (unsigned b = 0; b < 8; ++b) r |= ((i >> b) & 1u) << (7 - b);
        t[i] = static_cast<uint8_t>(r);
    }
    return t;
}();

inline unsigned reverse_bits(unsigned code, unsigned len) {
    unsigned r = static_cast<unsigned>(REVERSED_BYTE[code & 0xFF]) << 8 | REVERSED_BYTE[(code >> 8) & 0xFF];
    return r >> (16 - len);
}

inline uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

// Through a register, so an overlapping source is read before it is written.
inline void copy8(uint8_t* dst, const uint8_t* src) {
    uint64_t v;
    std::memcpy(&v, src, 8);
    std::memcpy(dst, &v, 8);
}

inline void copy16(uint8_t* dst, const uint8_t* src) {
    uint8_t v[16];
    std::memcpy(v, src, 16);
    std::memcpy(dst, v, 16);
}

// Room the fast loop keeps at the end of the output: one longest match
// plus what its word-sized copies may write past it.
constexpr std::size_t FAST_OUT_ROOM = 258 + 32;

// Copies a match in whole words; may write up to 32 bytes past its end.
inline void copy_match(uint8_t* out, std::size_t distance, std::size_t length) {
    uint8_t* dst = out;
    const uint8_t* src = out - distance;
    uint8_t* const end = out + length;
    if (distance >= 16) {
        do {
            copy16(dst, src);
            dst += 16;
            src += 16;
        } while (dst < end);
    } else if (distance == 1) {
        const uint64_t v = 0x0101010101010101ull * *src;
        do {
            std::memcpy(dst, &v, 8);
            std::memcpy(dst + 8, &v, 8);
            dst += 16;
        } while (dst < end);
    } else {
        // A short period is widened by doubling until word copies no longer
        // read bytes they have not written yet.
        while (static_cast<std::size_t>(dst - src) < 8) {
            copy8(dst, src);
            dst += dst - src;
        }
        while (dst < end) {
            copy8(dst, src);
            dst += 8;
            src += 8;
        }
    }
}

}  // namespace

std::vector<uint8_t> Inflate::raw(std::span<const uint8_t> data, std::size_t expected_size, std::size_t max_output) {
    try {
        Inflate inflate(data, expected_size, max_output);
        if (!inflate.run()) return {};
        inflate._buf.resize(inflate.out_pos());
        return std::move(inflate._buf);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

Inflate::Inflate(std::span<const uint8_t> data, std::size_t expected_size, std::size_t max_output)
    : _in(data.data()), _end(data.data() + data.size()), _max_output(max_output) {
    if (expected_size > 0) resize_output(std::min(expected_size, max_output));
}

bool Inflate::run() {
    for (;;) {
        if (!refill()) return false;
        const bool final = take(1) != 0;
        bool ok = false;
        switch (take(2)) {
            case 0: ok = stored_block(); break;
            case 1: ok = fixed_block(); break;
            case 2: ok = dynamic_block(); break;
            default: log_error("inflate: bad block"); return false;
        }
        if (!ok) return false;
        if (final) return !consumed_past_end();
    }
}

// Tops the buffer up a byte at a time to 49..56 bits (a whole match), with
// zero bytes past the end of the input; fails once bits past the end were
// consumed.
bool Inflate::refill() {
    if (consumed_past_end()) return false;
    while (_count <= 48) {
        uint64_t byte = 0;
        if (_in != _end) {
            byte = *_in++;
        } else {
            ++_overrun;
        }
        _bits |= byte << _count;
        _count += 8;
    }
    return true;
}

uint32_t Inflate::take(unsigned n) {
    const uint32_t v = static_cast<uint32_t>(_bits & ((uint64_t(1) << n) - 1));
    _bits >>= n;
    _count -= n;
    return v;
}

// Capacity at least doubles, so growing to exact sizes stays linear.
void Inflate::resize_output(std::size_t size) {
    const std::size_t pos = out_pos();
    if (size > _buf.capacity()) _buf.reserve(std::min(std::max(size, 2 * _buf.capacity()), _max_output));
    _buf.resize(size);
    _out_begin = _buf.data();
    _out = _out_begin + pos;
    _out_end = _out_begin + _buf.size();
}

bool Inflate::stored_block() {
    if (consumed_past_end()) return false;
    // The partial byte is dropped; whole bytes in the buffer go back to the input.
    const std::size_t back = _count / 8 - _overrun;
    _in -= back;
    _bits = 0;
    _count = 0;
    _overrun = 0;
    if (_end - _in < 4) return false;
    const std::size_t len = static_cast<std::size_t>(_in[0]) | static_cast<std::size_t>(_in[1]) << 8;
    _in += 4;  // NLEN is not checked
    if (static_cast<std::size_t>(_end - _in) < len) return false;
    // Grows to exactly the needed size but never shrinks: shrinking here and
    // doubling again at the next literal would refill the buffer on every
    // stored block.
    const std::size_t needed = out_pos() + len;
    if (needed > _buf.size()) {
        if (needed > _max_output) return false;
        resize_output(needed);
    }
    if (len > 0) std::memcpy(_out, _in, len);
    _out += len;
    _in += len;
    return true;
}

bool Inflate::fixed_block() {
    if (!_fixed_built) {
        uint8_t lengths[288];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        uint8_t dist_lengths[DISTANCE_SYMBOLS];
        std::fill(dist_lengths, dist_lengths + DISTANCE_SYMBOLS, 5);
        build_table(lengths, 288, LIT_VALUES.data(), _fixed_lit.data(), _fixed_lit_bits);
        build_table(dist_lengths, DISTANCE_SYMBOLS, DIST_VALUES.data(), _fixed_dist.data(), _fixed_dist_bits);
        _fixed_built = true;
    }
    return huffman_block(_fixed_lit.data(), _fixed_lit_bits, _fixed_dist.data(), _fixed_dist_bits);
}

bool Inflate::dynamic_block() {
    if (!refill()) return false;
    const unsigned hlit = take(5) + 257;
    const unsigned hdist = take(5) + 1;
    const unsigned hclen = take(4) + 4;

    uint8_t cl_lengths[CODE_LENGTH_SYMBOLS] = {};
    for (unsigned i = 0; i < hclen; ++i) {
        if (_count < 3 && !refill()) return false;
        cl_lengths[CODE_LENGTH_ORDER[i]] = static_cast<uint8_t>(take(3));
    }
    uint16_t cl_table[1 << 7];
    unsigned cl_bits = 0;
    if (!build_table(cl_lengths, CODE_LENGTH_SYMBOLS, CODE_LENGTH_VALUES.data(), cl_table, cl_bits)) return false;
    const uint64_t cl_mask = (uint64_t(1) << cl_bits) - 1;

    uint8_t lengths[32 + 288];
    const unsigned total = hlit + hdist;
    unsigned i = 0;
    while (i < total) {
        if (_count < 7 + 7 && !refill()) return false;
        const unsigned e = cl_table[_bits & cl_mask];
        const unsigned sym = e >> 4;
        if (sym >= CODE_LENGTH_SYMBOLS) return false;
        take(e & 15);
        if (sym < 16) {
            lengths[i++] = static_cast<uint8_t>(sym);
            continue;
        }
        uint8_t value = 0;
        unsigned repeat;
        if (sym == 16) {
            if (i == 0) return false;
            value = lengths[i - 1];
            repeat = 3 + take(2);
        } else if (sym == 17) {
            repeat = 3 + take(3);
        } else {
            repeat = 11 + take(7);
        }
        // A repeat past the last length is accepted; the surplus is dropped.
        const unsigned stop = std::min(total, i + repeat);
        while (i < stop) lengths[i++] = value;
    }

    if (!_lit) {
        // Left unset: a table is filled before it is read.
        _lit.reset(new uint16_t[std::size_t(1) << MAX_CODE_BITS]);
        _dist.reset(new uint16_t[std::size_t(1) << MAX_CODE_BITS]);
    }
    unsigned lit_bits = 0;
    unsigned dist_bits = 0;
    if (!build_table(lengths, hlit, LIT_VALUES.data(), _lit.get(), lit_bits)) return false;
    if (!build_table(lengths + hlit, hdist, DIST_VALUES.data(), _dist.get(), dist_bits)) return false;
    return huffman_block(_lit.get(), lit_bits, _dist.get(), dist_bits);
}

// One table of 2^maxlen entries; an index whose low l bits are a symbol's
// l-bit code reversed holds that symbol. Built by doubling: the table for
// codes up to l bits is copied to fill the one for l + 1 bits. An
// over-subscribed code cannot be a prefix code and is refused.
bool Inflate::build_table(const uint8_t* lengths, unsigned count, const uint16_t* values, uint16_t* table,
                          unsigned& bits) {
    unsigned counts[MAX_CODE_BITS + 1] = {};
    for (unsigned s = 0; s < count; ++s) ++counts[lengths[s]];
    counts[0] = 0;
    int left = 1;
    for (unsigned l = 1; l <= MAX_CODE_BITS; ++l) {
        left = 2 * left - static_cast<int>(counts[l]);
        if (left < 0) return false;
    }
    unsigned maxlen = MAX_CODE_BITS;
    while (maxlen > 1 && counts[maxlen] == 0) --maxlen;

    unsigned offsets[MAX_CODE_BITS + 2] = {};
    for (unsigned l = 1; l <= MAX_CODE_BITS; ++l) offsets[l + 1] = offsets[l] + counts[l];
    uint16_t sorted[288];
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] != 0) sorted[offsets[lengths[s]]++] = static_cast<uint16_t>(s);
    }

    table[0] = INVALID;
    table[1] = INVALID;
    unsigned code = 0;
    unsigned k = 0;
    for (unsigned l = 1; l <= maxlen; ++l) {
        const std::size_t half = std::size_t(1) << (l - 1);
        if (l > 1) std::memcpy(table + half, table, half * sizeof(uint16_t));
        for (unsigned j = 0; j < counts[l]; ++j, ++code) {
            const unsigned s = sorted[k++];
            table[reverse_bits(code, l)] = static_cast<uint16_t>(values[s] | l);
        }
        code <<= 1;
    }
    bits = maxlen;
    return true;
}

bool Inflate::huffman_block(const uint16_t* lit, unsigned lit_bits, const uint16_t* dist, unsigned dist_bits) {
    const uint64_t lit_mask = (uint64_t(1) << lit_bits) - 1;
    const uint64_t dist_mask = (uint64_t(1) << dist_bits) - 1;
    for (;;) {
        const int fast = fast_loop(lit, lit_bits, dist, dist_bits);
        if (fast > 0) return true;
        if (fast < 0) return false;

        // Near either end: one symbol at a time, every access checked.
        if (!refill()) return false;
        const unsigned e = lit[_bits & lit_mask];
        if (e >= INVALID_FROM) return false;
        take(e & 15);
        if (e < LITERAL_END) {
            if (_out == _out_end) {
                if (out_pos() >= _max_output) return false;
                resize_output(std::min(std::max<std::size_t>(2 * _buf.size(), 1024), _max_output));
            }
            *_out++ = static_cast<uint8_t>(e >> 4);
            continue;
        }
        if (e < LENGTH_FLAG) return true;  // end of block; bits past the end are caught by the caller
        const std::size_t length = 3 + ((e >> 4) & 0xFF) + take((e >> 12) & 7);
        const unsigned de = dist[_bits & dist_mask];
        if ((de >> 8) >= DISTANCE_SYMBOLS) return false;
        take(de & 15);
        const std::size_t distance = DISTANCE_BASE[de >> 8] + take((de >> 4) & 15);
        if (distance > out_pos()) return false;
        if (static_cast<std::size_t>(_out_end - _out) < length) {
            const std::size_t needed = out_pos() + length;
            if (needed > _max_output) return false;
            resize_output(std::min(std::max(2 * _buf.size(), needed), _max_output));
        }
        const uint8_t* src = _out - distance;
        for (std::size_t n = 0; n < length; ++n) _out[n] = src[n];
        _out += length;
    }
}

// The bulk of a block, while at least 8 input bytes and FAST_OUT_ROOM
// output bytes remain: word-sized refills and copies, no per-byte checks.
// Returns 1 at the end of the block, -1 on an invalid stream, 0 when it
// leaves the rest to the checked path.
int Inflate::fast_loop(const uint16_t* lit, unsigned lit_bits, const uint16_t* dist, unsigned dist_bits) {
    if (static_cast<std::size_t>(_end - _in) < 8 || static_cast<std::size_t>(_out_end - _out) < FAST_OUT_ROOM) return 0;
    const uint64_t lit_mask = (uint64_t(1) << lit_bits) - 1;
    const uint64_t dist_mask = (uint64_t(1) << dist_bits) - 1;
    const uint8_t* const in_last = _end - 8;
    uint8_t* const out_last = _out_end - FAST_OUT_ROOM;
    const uint8_t* const out_begin = _out_begin;
    uint64_t bits = _bits;
    unsigned count = _count;
    const uint8_t* in = _in;
    uint8_t* out = _out;
    int status = 0;
    while (in <= in_last && out <= out_last) {
        // Whole bytes up to 56..63 bits; bits above the count are the
        // following input bits, so or-ing them in again changes nothing.
        bits |= load64(in) << count;
        in += (63 - count) >> 3;
        count |= 56;

        unsigned e = lit[bits & lit_mask];
        if (e < LITERAL_END) {
            // 56 bits hold three literal codes.
            bits >>= e & 15;
            count -= e & 15;
            *out++ = static_cast<uint8_t>(e >> 4);
            e = lit[bits & lit_mask];
            if (e < LITERAL_END) {
                bits >>= e & 15;
                count -= e & 15;
                *out++ = static_cast<uint8_t>(e >> 4);
                e = lit[bits & lit_mask];
                if (e < LITERAL_END) {
                    bits >>= e & 15;
                    count -= e & 15;
                    *out++ = static_cast<uint8_t>(e >> 4);
                }
            }
            continue;
        }
        if (e >= INVALID_FROM) {
            status = -1;
            break;
        }
        if (e < LENGTH_FLAG) {
            bits >>= e & 15;
            count -= e & 15;
            status = 1;
            break;
        }
        // 15 + 5 + 15 + 13 bits: a whole match from one refill. Code and
        // extra bits are taken in one shift each.
        unsigned code_bits = e & 15;
        unsigned extra = (e >> 12) & 7;
        const std::size_t length = 3 + ((e >> 4) & 0xFF) + ((bits >> code_bits) & ((uint64_t(1) << extra) - 1));
        bits >>= code_bits + extra;
        count -= code_bits + extra;
        e = dist[bits & dist_mask];
        if ((e >> 8) >= DISTANCE_SYMBOLS) {
            status = -1;
            break;
        }
        code_bits = e & 15;
        extra = (e >> 4) & 15;
        const std::size_t distance = DISTANCE_BASE[e >> 8] + ((bits >> code_bits) & ((uint64_t(1) << extra) - 1));
        bits >>= code_bits + extra;
        count -= code_bits + extra;
        if (distance > static_cast<std::size_t>(out - out_begin)) {
            status = -1;
            break;
        }
        copy_match(out, distance, length);
        out += length;
    }
    // The checked path expects nothing above the count.
    _bits = bits & ((uint64_t(1) << count) - 1);
    _count = count;
    _in = in;
    _out = out;
    return status;
}

}  // namespace quill
