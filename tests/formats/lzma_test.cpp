/*
 * Checks Lzma against streams from two sources: LzmaEncoder for ordinary data, and HandEncoder, a
 * small LZMA encoder defined here, for exact symbol sequences. HandEncoder turns literal, match
 * and rep0 calls into range-coded bits and mirrors the decoded bytes in _hist, which expected
 * returns. Its probabilities, state, recent distances and position carry over from symbol to
 * symbol, so the order of calls shapes the stream, and finish comes once, at the end. The tests
 * compare the decoded bytes, the End value that tells why decoding stopped, or both.
 */
#include "formats/lzma.h"

#include <gtest/gtest.h>
#include <lzma.h>

#include <random>
#include <string>
#include <vector>

#include "sample_art/lzma_encoder.h"

namespace quill {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes decode(const Bytes& s, std::size_t cap = Lzma::DEFAULT_MAX_OUTPUT) { return Lzma::decode(s, 0, s.size(), cap); }

// The output of mt19937 is fixed by the C++ standard, so a seed gives the same bytes on every
// platform and a failure can be repeated.
Bytes random_bytes(std::size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (uint8_t& c : b) c = static_cast<uint8_t>(rng());
    return b;
}

// Words and numbers with long repeats and short ones, like a file list.
Bytes text_like(std::size_t n, uint32_t seed) {
    static const char* const WORDS[] = {"{app}\\Data\\",    "graphics", ".drs", "sounds",
                                        "Bin\\en\\",        "language", ".dll", "slp",
                                        "\x01\x00\x00\x00", "music",    " "};
    std::mt19937 rng(seed);
    Bytes b;
    while (b.size() < n) {
        // The modulus is the number of entries in WORDS; a word added to the table is not picked
        // until it is raised too.
        const std::string w = WORDS[rng() % 11];
        b.insert(b.end(), w.begin(), w.end());
        // About one word in four is followed by a random byte, which breaks up the repeats so that
        // literals and matches mix.
        if (rng() % 4 == 0) b.push_back(static_cast<uint8_t>(rng()));
    }
    b.resize(n);
    return b;
}

// Writes LZMA streams symbol by symbol, for the streams liblzma never makes:
// literal contexts beyond lc + lp = 4 and invalid matches.
class HandEncoder {
public:
    // All probabilities share one array at fixed offsets. The match flags of 12 states times 16
    // positions fill 0 to 191, the two length coders start at 832 and 1346 with 514 entries each,
    // and the literals begin at 1346 + 514 = 1860. Each literal context takes 0x300 entries, so lc
    // 8 with lp 4 needs 4096 of them. The start value 1024 of 2048 means even odds, and a decoder
    // has to start from the same.
    HandEncoder(unsigned lc, unsigned lp, unsigned pb)
        : _lc(lc), _lp(lp), _pb(pb), _probs(1860 + (std::size_t(0x300) << (lc + lp)), 1024) {
        // Packs the three properties into one byte: lc 3, lp 0, pb 2 gives 3 + 9 * (0 + 5 * 2) =
        // 93.
        _out.push_back(static_cast<uint8_t>(lc + 9 * (lp + 5 * pb)));
        // The dictionary size, little-endian: 00 00 01 00 is 65536.
        for (int i = 0; i < 4; ++i) _out.push_back(i == 2 ? 1 : 0);
    }

    void literal(uint8_t b) {
        bit(_probs[(_state << 4) + pos_state()], 0);
        const unsigned prev = _hist.empty() ? 0 : _hist.back();
        // The context joins the low lp bits of the position with the top lc bits of the previous
        // byte. With lc 3 and lp 0, a previous 'a' (0x61) selects context 3.
        uint16_t* lit = &_probs[1860 + 0x300 * (((_hist.size() & ((1u << _lp) - 1)) << _lc) + (prev >> (8 - _lc)))];
        unsigned m = 1;
        // A state of 7 or more means the last symbol was a match or a repeat; any literal brings
        // it back below 7.
        if (_state < 7) {
            for (int i = 7; i >= 0; --i) {
                const unsigned v = (b >> i) & 1;
                bit(lit[m], v);
                m = (m << 1) | v;
            }
        } else {
            // The byte at the latest distance steers the coding until the first bit that differs
            // from it, then the plain table takes over. This reads _hist, so a literal must not
            // directly follow a match whose distance lies outside the history.
            unsigned match_byte = _hist[_hist.size() - _rep[0] - 1];
            bool same = true;
            for (int i = 7; i >= 0; --i) {
                const unsigned v = (b >> i) & 1;
                const unsigned mb = (match_byte >> i) & 1;
                bit(same ? lit[0x100 + (mb << 8) + m] : lit[m], v);
                if (mb != v) same = false;
                m = (m << 1) | v;
            }
        }
        _hist.push_back(b);
        _state = _state < 4 ? 0 : (_state < 10 ? _state - 3 : _state - 6);
    }

    // A new match; dist 0 is the byte just before. Copies into the history
    // only when it is valid.
    void match(uint32_t dist, unsigned len) {
        bit(_probs[(_state << 4) + pos_state()], 1);
        bit(_probs[192 + _state], 0);
        length(832, len - 2);
        // Lengths 2, 3 and 4 each have their own slot tree, and all longer ones share the fourth.
        const unsigned len_state = std::min(len - 2, 3u);
        unsigned slot;
        if (dist < 4) {
            slot = dist;
        } else {
            unsigned n = 32 - static_cast<unsigned>(__builtin_clz(dist));
            // The slot holds the bit count and the second highest bit. For dist 99 (1100011 in
            // binary) n is 7 and the slot 13; below, direct is 5, base 96 and reduced 3.
            slot = 2 * (n - 1) + ((dist >> (n - 2)) & 1);
        }
        tree(&_probs[432 + (len_state << 6)], slot, 6);
        if (slot >= 4) {
            const unsigned direct = (slot >> 1) - 1;
            const uint32_t base = (2u | (slot & 1)) << direct;
            const uint32_t reduced = dist - base;
            if (slot < 14) {
                reverse_tree(&_probs[688 + base - slot], reduced, direct);
            } else {
                // From slot 14 on, only the lowest four bits are modelled; those above them go out
                // at even odds.
                direct_bits(reduced >> 4, direct - 4);
                reverse_tree(&_probs[816], reduced & 15, 4);
            }
        }
        _rep[3] = _rep[2];
        _rep[2] = _rep[1];
        _rep[1] = _rep[0];
        _rep[0] = dist;
        _state = _state < 7 ? 7 : 10;
        // Copying comes last because it moves pos_state, and the flags and the length must be
        // coded for the position where the match starts.
        copy(len);
    }

    // A repeat of the latest distance.
    void rep0(unsigned len) {
        bit(_probs[(_state << 4) + pos_state()], 1);
        bit(_probs[192 + _state], 1);
        // The 0 here picks the latest distance and the 1 below a full length rather than a single
        // byte. The stored distances keep their order.
        bit(_probs[204 + _state], 0);
        bit(_probs[240 + (_state << 4) + pos_state()], 1);
        length(1346, len - 2);
        _state = _state < 7 ? 8 : 11;
        copy(len);
    }

    // LZMA reserves this distance for the end of the stream. It codes as slot 63, 26 direct bits
    // and four modelled ones, and copy leaves the history alone since the distance reaches past
    // it.
    void end_marker() { match(0xFFFFFFFFu, 2); }

    // The stream flushed; `expected` is what a decoder gives.
    Bytes finish() {
        // Five shifts push out the held byte and the four bytes of _low; with fewer, the decoder
        // would lack the last bits.
        for (int i = 0; i < 5; ++i) shift_low();
        return _out;
    }
    const Bytes& expected() const { return _hist; }

private:
    unsigned pos_state() const { return static_cast<unsigned>(_hist.size()) & ((1u << _pb) - 1); }

    void copy(unsigned len) {
        if (_rep[0] >= _hist.size()) return;
        // One byte at a time, since source and target may overlap: distance 0 repeats the last
        // byte len times.
        for (unsigned i = 0; i < len; ++i) _hist.push_back(_hist[_hist.size() - _rep[0] - 1]);
    }

    void shift_low() {
        // A later carry can still change a top byte of 0xFF and the byte held before it, so such
        // bytes are only counted in _cache_size. Once the top byte is lower, or bit 32 shows a
        // carry, the held byte and the counted 0xFF bytes go out with the carry added.
        if (static_cast<uint32_t>(_low) < 0xFF000000u || (_low >> 32) != 0) {
            uint8_t temp = _cache;
            do {
                _out.push_back(static_cast<uint8_t>(temp + static_cast<uint8_t>(_low >> 32)));
                temp = 0xFF;
            } while (--_cache_size != 0);
            _cache = static_cast<uint8_t>(static_cast<uint32_t>(_low) >> 24);
        }
        ++_cache_size;
        _low = static_cast<uint32_t>(static_cast<uint32_t>(_low) << 8);
    }

    void bit(uint16_t& p, unsigned v) {
        // p is the chance of a 0 in 2048ths. Each bit moves it by 1/32 of the remaining way, so
        // from 1024 it goes to 1056 after a 0 and to 992 after a 1. The shift stops it at 31 and
        // 2017, which keeps both parts of the range above zero.
        const uint32_t bound = (_range >> 11) * p;
        if (v == 0) {
            _range = bound;
            p = static_cast<uint16_t>(p + ((2048 - p) >> 5));
        } else {
            _low += bound;
            _range -= bound;
            p = static_cast<uint16_t>(p - (p >> 5));
        }
        // Keeps _range at 2^24 or more between bits, so that the shift by 11 above leaves enough
        // precision.
        while (_range < (1u << 24)) {
            _range <<= 8;
            shift_low();
        }
    }

    void direct_bits(uint32_t v, unsigned n) {
        for (int i = static_cast<int>(n) - 1; i >= 0; --i) {
            _range >>= 1;
            if ((v >> i) & 1) _low += _range;
            while (_range < (1u << 24)) {
                _range <<= 8;
                shift_low();
            }
        }
    }

    void tree(uint16_t* probs, unsigned symbol, unsigned bits) {
        unsigned m = 1;
        for (int i = static_cast<int>(bits) - 1; i >= 0; --i) {
            const unsigned v = (symbol >> i) & 1;
            bit(probs[m], v);
            m = (m << 1) | v;
        }
    }

    // Codes the lowest bit first, unlike tree; the decoder has to walk the same way.
    void reverse_tree(uint16_t* probs, unsigned symbol, unsigned bits) {
        unsigned m = 1;
        for (unsigned i = 0; i < bits; ++i) {
            const unsigned v = (symbol >> i) & 1;
            bit(probs[m], v);
            m = (m << 1) | v;
        }
    }

    void length(unsigned base, unsigned len) {
        uint16_t* p = &_probs[base];
        // len is the real length minus 2. The longest match, 273, arrives as 271 and leaves 255
        // for the last tree, just what eight bits hold.
        if (len < 8) {
            bit(p[0], 0);
            tree(p + 2 + pos_state() * 8, len, 3);
        } else if (len < 16) {
            bit(p[0], 1);
            bit(p[1], 0);
            tree(p + 130 + pos_state() * 8, len - 8, 3);
        } else {
            bit(p[0], 1);
            bit(p[1], 1);
            tree(p + 258, len - 16, 8);
        }
    }

    unsigned _lc, _lp, _pb;
    std::vector<uint16_t> _probs;
    Bytes _out;
    Bytes _hist;
    unsigned _state = 0;
    uint32_t _rep[4] = {0, 0, 0, 0};
    uint64_t _low = 0;
    uint32_t _range = 0xFFFFFFFFu;
    uint8_t _cache = 0;
    uint64_t _cache_size = 1;
};

TEST(Lzma, DecodesLiblzmaStreamsOfEveryPropertyCombination) {
    const Bytes text = text_like(12000, 7);
    int streams = 0;
    for (unsigned pb = 0; pb <= 4; ++pb) {
        for (unsigned lp = 0; lp <= 4; ++lp) {
            // liblzma accepts lc + lp up to 4, which leaves 15 pairs; times 5 values of pb that
            // makes the 75 streams counted below.
            for (unsigned lc = 0; lc + lp <= 4; ++lc) {
                const Bytes s = LzmaEncoder::encode(text, {lc, lp, pb, 1u << 16, 6});
                ASSERT_FALSE(s.empty());
                EXPECT_EQ(decode(s), text) << "lc " << lc << " lp " << lp << " pb " << pb;
                ++streams;
            }
        }
    }
    EXPECT_EQ(streams, 75);
}

TEST(Lzma, DecodesInputsOfEveryShapeAndDictionarySize) {
    struct Case {
        const char* name;
        Bytes data;
        uint32_t dict;
        unsigned preset = 6;
    };
    Bytes runs;
    for (int i = 0; i < 2000; ++i) runs.insert(runs.end(), 1 + i % 300, static_cast<uint8_t>(i % 3));
    // Far repeats: a second copy of random bytes 1 MB back needs the big dictionary.
    Bytes far = random_bytes(1 << 20, 3);
    far.insert(far.end(), far.begin(), far.begin() + 300000);
    const Case cases[] = {
        {"empty", {}, 1u << 16},
        {"one byte", {0x5A}, 1u << 16},
        {"incompressible", random_bytes(300000, 1), 1u << 16},
        {"runs", runs, 1u << 12},
        {"far repeats", far, 1u << 24},
        {"ten megabytes of one byte", Bytes(10u << 20, 0x41), 1u << 26, 1},
        {"text, small dictionary", text_like(200000, 2), 1u << 12},
    };
    for (const Case& c : cases) {
        const Bytes s = LzmaEncoder::encode(c.data, {3, 0, 2, c.dict, c.preset});
        ASSERT_FALSE(s.empty()) << c.name;
        // Called without a cap, so the default must leave room for the ten megabyte case to reach
        // its marker.
        const Lzma::Outcome o = Lzma::decode_ended(s, 0, s.size());
        EXPECT_EQ(o.end, Lzma::End::Marker) << c.name;
        EXPECT_TRUE(o.bytes == c.data) << c.name << ": " << o.bytes.size() << " of " << c.data.size() << " bytes";
    }
}

TEST(Lzma, EndMarkerStopsWhateverFollowsAndIndicesFrameTheStream) {
    const Bytes text = text_like(5000, 4);
    Bytes s = LzmaEncoder::encode(text);
    const std::size_t len = s.size();
    s.insert(s.end(), 64, 0xC3);
    EXPECT_EQ(Lzma::decode(s, 0, s.size()), text);
    Bytes framed(17, 0xEE);
    framed.insert(framed.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(len));
    framed.insert(framed.end(), 9, 0xEE);
    // Both indices are absolute positions in the buffer, so the end is 17 + len and not len.
    EXPECT_EQ(Lzma::decode(framed, 17, 17 + len), text);
    // An end past the buffer is the buffer's end; a start past the end is nothing.
    EXPECT_EQ(Lzma::decode(framed, 17, framed.size() + 100), text);
    EXPECT_TRUE(Lzma::decode(framed, 40, 20).empty());
}

TEST(Lzma, StreamsTooShortOrWithBadPropertiesGiveNothing) {
    Bytes s = LzmaEncoder::encode(text_like(1000, 5));
    EXPECT_TRUE(Lzma::decode(s, 0, 12).empty());
    EXPECT_EQ(Lzma::decode_ended(s, 0, 12).end, Lzma::End::NoStream);
    // The largest valid byte is 8 + 9 * (4 + 5 * 4) = 224, so 225 is the first that must be
    // refused.
    s[0] = 225;
    EXPECT_TRUE(decode(s).empty());
    s[0] = 224;  // lc 8, lp 4, pb 4: a valid header, whatever the data gives
    EXPECT_NE(Lzma::decode_ended(s, 0, s.size()).end, Lzma::End::NoStream);
}

TEST(Lzma, CutStreamsGiveEveryWholeSymbolAndNothingMore) {
    const Bytes text = text_like(20000, 6);
    const Bytes s = LzmaEncoder::encode(text);
    std::size_t last = 0;
    // Starts at 13 because 12 bytes already count as no stream. Each cut must give a prefix of the
    // text, and a longer cut never a shorter one.
    for (std::size_t cut = 13; cut < s.size(); cut += 7) {
        const Lzma::Outcome o = Lzma::decode_ended(s, 0, cut);
        ASSERT_EQ(o.end, Lzma::End::InputUsed) << cut;
        ASSERT_LE(o.bytes.size(), text.size());
        ASSERT_TRUE(std::equal(o.bytes.begin(), o.bytes.end(), text.begin())) << cut;
        EXPECT_GE(o.bytes.size(), last);
        last = o.bytes.size();
    }
    EXPECT_GT(last, text.size() * 9 / 10);
}

TEST(Lzma, BitFlipsStopCleanlyWithinTheCap) {
    const Bytes s = LzmaEncoder::encode(text_like(30000, 8));
    std::mt19937 rng(19);
    for (int i = 0; i < 400; ++i) {
        Bytes b = s;
        // The first five bytes, properties and dictionary size, stay intact so that the damage
        // lands in the coded data.
        b[5 + rng() % (b.size() - 5)] ^= static_cast<uint8_t>(1u << (rng() % 8));
        EXPECT_LE(decode(b, 100000).size(), 100000u);
    }
}

TEST(Lzma, HandMadeStreamsOfTheWidestLiteralContext) {
    HandEncoder e(8, 4, 4);
    for (int i = 0; i < 3000; ++i) e.literal(static_cast<uint8_t>((i * 37) ^ (i >> 3)));
    e.match(99, 40);
    // A literal right after a match takes the branch that is steered by the match byte.
    e.literal('x');
    e.rep0(273);
    e.end_marker();
    const Bytes s = e.finish();
    const Lzma::Outcome o = Lzma::decode_ended(s, 0, s.size());
    EXPECT_EQ(o.end, Lzma::End::Marker);
    EXPECT_EQ(o.bytes, e.expected());
    EXPECT_EQ(o.bytes.size(), 3000u + 40 + 1 + 273);
}

TEST(Lzma, InvalidMatchesStopWithTheOutputSoFar) {
    {
        HandEncoder e(3, 0, 2);
        e.rep0(5);  // a repeat before any output
        Bytes s = e.finish();
        // One symbol and the flush come to fewer than 13 bytes; the added zeros keep the stream
        // from being refused as too short before the repeat is looked at.
        s.resize(20);
        const Lzma::Outcome o = Lzma::decode_ended(s, 0, s.size());
        EXPECT_EQ(o.end, Lzma::End::Invalid);
        EXPECT_TRUE(o.bytes.empty());
    }
    {
        HandEncoder e(3, 0, 2);
        for (char c : std::string("abcd")) e.literal(static_cast<uint8_t>(c));
        e.match(4, 10);  // five back from four bytes
        const Bytes s = e.finish();
        const Lzma::Outcome o = Lzma::decode_ended(s, 0, s.size());
        EXPECT_EQ(o.end, Lzma::End::Invalid);
        EXPECT_EQ(o.bytes, Bytes({'a', 'b', 'c', 'd'}));
    }
}

TEST(Lzma, EndlessRepeatsStopAtTheCap) {
    HandEncoder e(3, 0, 2);
    e.literal('q');
    e.match(0, 273);
    for (int i = 0; i < 200000; ++i) e.rep0(273);
    const Bytes s = e.finish();
    // A few kilobytes that would expand to over 50 MB.
    EXPECT_LT(s.size(), 100000u);
    // A cap of 0 must also report Cap, with no bytes. The others end inside a repeat, so the
    // decoder has to cut a symbol short.
    for (std::size_t cap : {std::size_t(0), std::size_t(1), std::size_t(1000), std::size_t(1) << 20}) {
        const Lzma::Outcome o = Lzma::decode_ended(s, 0, s.size(), cap);
        EXPECT_EQ(o.end, Lzma::End::Cap) << cap;
        EXPECT_EQ(o.bytes.size(), cap);
        EXPECT_TRUE(std::all_of(o.bytes.begin(), o.bytes.end(), [](uint8_t b) { return b == 'q'; }));
    }
}

}  // namespace
}  // namespace quill
