/*
 * Decodes an LZMA1 stream in one loop whose history window is the output buffer itself. Each pass
 * reads one symbol through the range decoder: a literal byte, a new match, or a repeat of one of
 * the last four distances. The probabilities lie in one flat array, and each modelled bit adjusts
 * the entry it used, so symbols must be read strictly in stream order. Overrun is tested before a
 * symbol touches the output, and every way out of the loop keeps the bytes decoded so far.
 */
#include "formats/lzma.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace quill {

namespace {

constexpr uint32_t TOP = 1u << 24;
constexpr unsigned PROB_BITS = 11;
constexpr uint16_t PROB_ONE = 1u << PROB_BITS;
constexpr unsigned MOVE_BITS = 5;

// Offsets into the one flat probability array.
constexpr unsigned IS_MATCH = 0;
// Each base is the previous one plus that table's size: 12 states by 16 position states give 192
// for IS_MATCH, then 12 entries per table indexed by state alone. Resizing one table moves all the
// bases after it.
constexpr unsigned IS_REP = 192;
constexpr unsigned IS_REP_G0 = 204;
constexpr unsigned IS_REP_G1 = 216;
constexpr unsigned IS_REP_G2 = 228;
constexpr unsigned IS_REP0_LONG = 240;
constexpr unsigned POS_SLOT = 432;
// Slots 4 to 13 share these 128 entries; the highest index used is 96 - 13 + 31 = 114.
constexpr unsigned SPEC_POS = 688;
constexpr unsigned ALIGN = 816;
constexpr unsigned MATCH_LEN = 832;
constexpr unsigned REP_LEN = 1346;
constexpr unsigned LITERAL = 1860;

// Offsets within one length coder, which takes 2 + 16 * 8 + 16 * 8 + 256 = 514 entries; hence
// REP_LEN is 832 + 514.
constexpr unsigned LEN_CHOICE = 0;
constexpr unsigned LEN_CHOICE2 = 1;
constexpr unsigned LEN_LOW = 2;
constexpr unsigned LEN_MID = 130;
constexpr unsigned LEN_HIGH = 258;

constexpr unsigned END_POS_MODEL = 14;
// The highest length code is 16 + 255 = 271, and the decode loop adds 2.
constexpr unsigned MAX_MATCH = 273;

// The range decoder lives in locals of the decode loop; past the end of the
// input it shifts in zeros and notes the overrun, which ends decoding after
// the symbol in hand.
struct RangeDecoder {
    uint32_t range = 0xFFFFFFFFu;
    uint32_t code = 0;
    const uint8_t* in;
    const uint8_t* end;
    bool overrun = false;

    // One byte per call is enough: a decoding step leaves a range of at least 31 * 2^13, which is
    // above 2^16, so a single shift brings it back over TOP.
    [[gnu::always_inline]] inline void normalize() {
        if (range < TOP) {
            range <<= 8;
            if (in < end) {
                code = (code << 8) | *in++;
            } else {
                code <<= 8;
                overrun = true;
            }
        }
    }

    // p is the chance of a 0 in units of 1/2048 and moves 1/32 of the way towards the bit seen:
    // 1024 becomes 1056 after a 0 and 992 after a 1. Rounding in the shifts keeps it within 31 to
    // 2017, so neither bit's share of the range is ever empty.
    [[gnu::always_inline]] inline unsigned bit(uint16_t& p) {
        normalize();
        const uint32_t bound = (range >> PROB_BITS) * p;
        if (code < bound) {
            range = bound;
            p = static_cast<uint16_t>(p + ((PROB_ONE - p) >> MOVE_BITS));
            return 0;
        }
        range -= bound;
        code -= bound;
        p = static_cast<uint16_t>(p - (p >> MOVE_BITS));
        return 1;
    }

    // The leading 1 in m gives each bit prefix its own index and leaves entry 0 unused. For 3 bits
    // m ends at 8 to 15, and the subtraction gives 0 to 7.
    [[gnu::always_inline]] inline unsigned tree(uint16_t* probs, unsigned bits) {
        unsigned m = 1;
        for (unsigned i = 0; i < bits; ++i) m = (m << 1) | bit(probs[m]);
        return m - (1u << bits);
    }

    // The first bit read is the lowest of the result: bits 1, 0, 0 give 1, where tree() would give
    // 4.
    [[gnu::always_inline]] inline unsigned reverse_tree(uint16_t* probs, unsigned bits) {
        unsigned m = 1;
        unsigned symbol = 0;
        for (unsigned i = 0; i < bits; ++i) {
            const unsigned b = bit(probs[m]);
            m = (m << 1) | b;
            symbol |= b << i;
        }
        return symbol;
    }

    [[gnu::always_inline]] inline uint32_t direct(unsigned bits) {
        uint32_t res = 0;
        for (unsigned i = 0; i < bits; ++i) {
            normalize();
            range >>= 1;
            code -= range;
            // t is all ones if the subtraction went below zero: the next line then undoes it and a
            // 0 is appended. Otherwise t is 0 and a 1 is appended.
            const uint32_t t = 0u - (code >> 31);
            code += range & t;
            res = (res << 1) + (t + 1);
        }
        return res;
    }

    // Returns 0 to 7, 8 to 15 or 16 to 271; the high tree is shared by all position states.
    [[gnu::always_inline]] inline unsigned length(uint16_t* probs, unsigned pos_state) {
        if (bit(probs[LEN_CHOICE]) == 0) return tree(probs + LEN_LOW + pos_state * 8, 3);
        if (bit(probs[LEN_CHOICE2]) == 0) return 8 + tree(probs + LEN_MID + pos_state * 8, 3);
        return 16 + tree(probs + LEN_HIGH, 8);
    }
};

// The output grows by doubling up to the cap, keeping room for one whole
// match so the copy loop needs no bound check per byte.
class Output {
public:
    explicit Output(std::size_t cap) : _cap(cap) {}

    // Room for n more bytes below the cap; false when the cap is reached.
    [[gnu::always_inline]] inline bool room(std::size_t n) {
        if (_pos + n <= _buf.size()) return true;
        return grow(n);
    }
    std::size_t pos() const { return _pos; }
    std::size_t cap_left() const { return _cap - _pos; }
    uint8_t* data() { return _buf.data(); }
    void put(uint8_t b) { _buf[_pos++] = b; }
    void advance(std::size_t n) { _pos += n; }
    std::vector<uint8_t> take() {
        _buf.resize(_pos);
        return std::move(_buf);
    }

private:
    // Resizing may move the buffer, so pointers from data() have to be fetched after the room()
    // call, as the decode loop does.
    bool grow(std::size_t n) {
        if (_pos + n > _cap) return false;
        std::size_t size = std::max<std::size_t>(_buf.size() * 2, 1u << 16);
        size = std::min(std::max(size, _pos + n), _cap);
        _buf.resize(size);
        return true;
    }

    std::vector<uint8_t> _buf;
    std::size_t _pos = 0;
    std::size_t _cap;
};

}  // namespace

std::vector<uint8_t> Lzma::decode(std::span<const uint8_t> buffer, std::size_t start, std::size_t end,
                                  std::size_t max_output) {
    return decode_ended(buffer, start, end, max_output).bytes;
}

Lzma::Outcome Lzma::decode_ended(std::span<const uint8_t> buffer, std::size_t start, std::size_t end,
                                 std::size_t max_output) {
    Outcome outcome;
    // Clamped before the checks below, so the size test also covers an end beyond the buffer.
    end = std::min(end, buffer.size());
    if (start > end || end - start < 13) return outcome;
    const uint8_t* data = buffer.data() + start;
    unsigned props = data[0];
    if (props >= 225) return outcome;
    // The byte packs (pb * 5 + lp) * 9 + lc: 93 gives lc 3, lp 0 and pb 2.
    const unsigned lc = props % 9;
    props /= 9;
    const unsigned lp = props % 5;
    const unsigned pb = props / 5;

    const std::size_t literal_probs = std::size_t(0x300) << (lc + lp);
    const std::size_t prob_count = LITERAL + literal_probs;
    std::unique_ptr<uint16_t[]> probs(new uint16_t[prob_count]);
    std::fill(probs.get(), probs.get() + prob_count, static_cast<uint16_t>(PROB_ONE / 2));
    uint16_t* const p = probs.get();

    RangeDecoder rc;
    // The range coder starts at data[5]; that first byte is skipped, the next four fill code, and
    // input goes on at data[10].
    rc.in = data + 10;
    rc.end = buffer.data() + end;
    rc.code = (uint32_t(data[6]) << 24) | (uint32_t(data[7]) << 16) | (uint32_t(data[8]) << 8) | data[9];

    Output out(max_output);
    const uint32_t pb_mask = (1u << pb) - 1;
    const uint32_t lp_mask = (1u << lp) - 1;
    unsigned state = 0;
    uint32_t rep0 = 0, rep1 = 0, rep2 = 0, rep3 = 0;

    for (;;) {
        const std::size_t pos = out.pos();
        const unsigned pos_state = static_cast<unsigned>(pos) & pb_mask;
        if (rc.bit(p[IS_MATCH + (state << 4) + pos_state]) == 0) {
            const unsigned prev = pos > 0 ? out.data()[pos - 1] : 0;
            // The literal table is chosen by the low lp bits of the position and the top lc bits
            // of the previous byte; with lc 0 the shift by 8 leaves no bits.
            uint16_t* lit = p + LITERAL + 0x300 * (((static_cast<uint32_t>(pos) & lp_mask) << lc) + (prev >> (8 - lc)));
            unsigned symbol = 1;
            if (state < 7) {
                do {
                    symbol = (symbol << 1) | rc.bit(lit[symbol]);
                } while (symbol < 0x100);
            } else {
                // State 7 or more means the last symbol was a match or repeat. The distances stay
                // below pos once there is output, since each was checked when stored and pos only
                // grows, so this index is in range.
                unsigned match_byte = out.data()[pos - rep0 - 1];
                do {
                    const unsigned match_bit = (match_byte >> 7) & 1;
                    match_byte <<= 1;
                    const unsigned b = rc.bit(lit[0x100 + (match_bit << 8) + symbol]);
                    symbol = (symbol << 1) | b;
                    // The byte at the last distance steers the choice of probabilities only until
                    // the first differing bit; the plain table finishes the symbol.
                    if (match_bit != b) break;
                } while (symbol < 0x100);
                while (symbol < 0x100) symbol = (symbol << 1) | rc.bit(lit[symbol]);
            }
            if (rc.overrun) {
                outcome.end = End::InputUsed;
                break;
            }
            if (!out.room(1)) {
                outcome.end = End::Cap;
                break;
            }
            out.put(static_cast<uint8_t>(symbol));
            // Literals lead back to state 0 step by step: 7 goes to 4, then 1, then 0.
            state = state < 4 ? 0 : (state < 10 ? state - 3 : state - 6);
            continue;
        }

        unsigned len;
        if (rc.bit(p[IS_REP + state]) == 0) {
            len = rc.length(p + MATCH_LEN, pos_state);
            const unsigned len_state = std::min(len, 3u);
            const unsigned slot = rc.tree(p + POS_SLOT + (len_state << 6), 6);
            uint32_t dist;
            if (slot < 4) {
                dist = slot;
            } else {
                const unsigned direct = (slot >> 1) - 1;
                // The slot gives the top two bits and the count of lower ones: slot 5 starts at 6
                // and reads one bit, for 6 or 7. Slot 14 starts at 128 and reads two direct bits
                // and four align bits, up to 191.
                dist = (2u | (slot & 1)) << direct;
                if (slot < END_POS_MODEL) {
                    dist += rc.reverse_tree(p + SPEC_POS + dist - slot, direct);
                } else {
                    dist += rc.direct(direct - 4) << 4;
                    dist += rc.reverse_tree(p + ALIGN, 4);
                }
            }
            if (rc.overrun) {
                outcome.end = End::InputUsed;
                break;
            }
            // Must come before the range check, which would report the marker as an invalid
            // distance.
            if (dist == 0xFFFFFFFFu) {
                outcome.end = End::Marker;
                break;
            }
            // Distances are stored less one: 0 is the previous byte, so pos - 1 is the furthest
            // allowed.
            if (dist >= pos) {
                outcome.end = End::Invalid;
                break;
            }
            rep3 = rep2;
            rep2 = rep1;
            rep1 = rep0;
            rep0 = dist;
            state = state < 7 ? 7 : 10;
        } else {
            if (pos == 0) {
                outcome.end = End::Invalid;
                break;
            }
            if (rc.bit(p[IS_REP_G0 + state]) == 0) {
                if (rc.bit(p[IS_REP0_LONG + (state << 4) + pos_state]) == 0) {
                    if (rc.overrun) {
                        outcome.end = End::InputUsed;
                        break;
                    }
                    if (!out.room(1)) {
                        outcome.end = End::Cap;
                        break;
                    }
                    out.put(out.data()[pos - rep0 - 1]);
                    state = state < 7 ? 9 : 11;
                    continue;
                }
            } else {
                uint32_t dist;
                // The chosen distance moves to the front and those before it shift down: picking
                // rep2 turns a, b, c, d into c, a, b, d.
                if (rc.bit(p[IS_REP_G1 + state]) == 0) {
                    dist = rep1;
                } else {
                    if (rc.bit(p[IS_REP_G2 + state]) == 0) {
                        dist = rep2;
                    } else {
                        dist = rep3;
                        rep3 = rep2;
                    }
                    rep2 = rep1;
                }
                rep1 = rep0;
                rep0 = dist;
            }
            len = rc.length(p + REP_LEN, pos_state);
            if (rc.overrun) {
                outcome.end = End::InputUsed;
                break;
            }
            state = state < 7 ? 8 : 11;
        }

        // Byte by byte where the match overlaps what it writes.
        std::size_t n = len + 2;
        // Near the cap a match may still fit whole. With 100 bytes left, a match of 5 is copied
        // and decoding goes on; with 3 left, 3 bytes are copied and decoding ends. Filling the cap
        // exactly does not end it, so a marker can still follow.
        bool capped = false;
        if (!out.room(MAX_MATCH)) {
            n = std::min(n, out.cap_left());
            capped = !out.room(n) || n < len + 2;
        }
        uint8_t* dst = out.data() + pos;
        const uint8_t* src = dst - rep0 - 1;
        // With a distance shorter than the match, the source includes bytes this copy has just
        // written: distance 1 and length 5 repeat the last byte five times, which memcpy would not
        // guarantee.
        if (rep0 + 1 >= n) {
            std::memcpy(dst, src, n);
        } else {
            for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];
        }
        out.advance(n);
        if (capped) {
            outcome.end = End::Cap;
            break;
        }
    }
    outcome.bytes = out.take();
    return outcome;
}

}  // namespace quill
