/*
 * Checks Inflate::raw, which decodes raw DEFLATE data, in two ways. BitWriter assembles streams
 * bit by bit, so hand_cases can pin down corner cases and malformed streams that an ordinary
 * compressor does not emit. The later tests compress generated inputs with zlib, and use zlib's
 * own inflate to judge cut or mutated streams. Failure shows as an empty result, so a stream that
 * must be accepted proves little unless it has some output. Many streams are decoded both with and
 * without a size hint, because the hint must not change the result.
 */
#include "formats/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/log_sink.h"

namespace quill {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Entry i describes length symbol 257 + i: the shortest length it stands for, to which the value
// of its extra bits is added. Length 20, say, falls in entry 12 (base 19), so it is symbol 269
// with the value 1 in two extra bits.
constexpr unsigned LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr unsigned LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The same scheme for the distance symbols, which start at 0: distance 20 is symbol 8 (base 17)
// with the value 3 in three extra bits. The last symbol reaches 24577 + 8191 = 32768.
constexpr unsigned DIST_BASE[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr unsigned DIST_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// A dynamic header sends the lengths of the code-length code in this order, not by symbol.
// dynamic_header maps through it, so its callers can list them by symbol.
constexpr unsigned CL_ORDER[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Canonical codes of a set of code lengths (0: no code).
std::vector<unsigned> canonical(const std::vector<unsigned>& lengths) {
    // Lengths {2, 1, 3, 3} give the first codes 0, 2 and 6 for one, two and three bits, and so the
    // codes 10, 0, 110 and 111. Symbols of equal length get consecutive codes in symbol order.
    // Lengths must stay below 16. An over-subscribed set is not rejected, which one of the invalid
    // streams relies on.
    unsigned count[16] = {};
    for (unsigned l : lengths) ++count[l];
    // Symbols without a code must not count, or the one-bit codes would no longer start at 0.
    count[0] = 0;
    unsigned next[16] = {};
    unsigned code = 0;
    for (unsigned l = 1; l < 16; ++l) {
        code = (code + count[l - 1]) << 1;
        next[l] = code;
    }
    std::vector<unsigned> codes(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        if (lengths[s]) codes[s] = next[lengths[s]]++;
    }
    return codes;
}

// Writes DEFLATE bit streams by hand: values least significant bit first,
// Huffman codes most significant bit first.
struct BitWriter {
    // out holds the finished bytes and acc the n bits of the byte in progress; n is below 8
    // between calls. Appending to out directly is correct only while n is 0, which is why
    // raw_bytes aligns first.
    Bytes out;
    uint64_t acc = 0;
    unsigned n = 0;

    BitWriter& bits(uint32_t v, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            acc |= uint64_t((v >> i) & 1) << n;
            if (++n == 8) flush_byte();
        }
        return *this;
    }
    // Goes from the top bit down, one bit per call, because bits() alone would send the lowest
    // first: the code 0b110 goes out as 1, 1, 0.
    BitWriter& code(uint32_t c, unsigned len) {
        for (unsigned i = len; i-- > 0;) bits((c >> i) & 1, 1);
        return *this;
    }
    void flush_byte() {
        out.push_back(static_cast<uint8_t>(acc));
        acc = 0;
        n = 0;
    }
    // Does nothing on a byte boundary, so no stray zero byte is added there. Otherwise the unused
    // high bits of the last byte are zero.
    BitWriter& align() {
        if (n) flush_byte();
        return *this;
    }
    BitWriter& header(bool final, unsigned type) { return bits(final, 1).bits(type, 2); }
    BitWriter& raw_bytes(const Bytes& b) {
        align();
        out.insert(out.end(), b.begin(), b.end());
        return *this;
    }
    // Stored data is preceded by its length and the complement of that, both 16 bits with the low
    // byte first: five bytes of data give 05 00 FA FF. More than 65535 bytes cannot be described,
    // as the upper bits of len are dropped.
    BitWriter& stored(bool final, const Bytes& data) {
        header(final, 0).align();
        const unsigned len = static_cast<unsigned>(data.size());
        return raw_bytes({uint8_t(len), uint8_t(len >> 8), uint8_t(~len), uint8_t(~len >> 8)}).raw_bytes(data);
    }
    // Fixed-code literal/length symbol.
    BitWriter& fixed(unsigned sym) {
        // Symbols 286 and 287 get codes here too (0xC6 and 0xC7), although they name no length,
        // which lets the invalid cases send them.
        if (sym < 144) return code(0x30 + sym, 8);
        if (sym < 256) return code(0x190 + sym - 144, 9);
        if (sym < 280) return code(sym - 256, 7);
        return code(0xC0 + sym - 280, 8);
    }
    BitWriter& fixed_text(std::string_view s) {
        // unsigned char matters: a negative char would convert to a huge symbol number.
        for (unsigned char c : s) fixed(c);
        return *this;
    }
    BitWriter& fixed_match(unsigned length, unsigned distance) {
        // Needs a length of at least 3 and a distance of at least 1, or the searches run below
        // index 0. Entry 27 could reach 258 as well, with 31 in its extra bits, but 258 has a
        // symbol of its own without any. fixed_match(227, 20) sends symbol 284 with five zero
        // bits, then distance code 8 with the value 3 in three bits.
        unsigned ls = length == 258 ? 28 : 27;
        while (LENGTH_BASE[ls] > length) --ls;
        fixed(257 + ls).bits(length - LENGTH_BASE[ls], LENGTH_EXTRA[ls]);
        unsigned ds = 29;
        while (DIST_BASE[ds] > distance) --ds;
        return code(ds, 5).bits(distance - DIST_BASE[ds], DIST_EXTRA[ds]);
    }
    // Dynamic header: code-length code lengths, then code-length symbols
    // with their extra bits, exactly as given.
    BitWriter& dynamic_header(bool final, unsigned hlit, unsigned hdist, const std::vector<unsigned>& cl_lengths,
                              const std::vector<std::pair<unsigned, unsigned>>& ops) {
        // hlit and hdist are the real numbers of lengths; the format stores them less 257 and less
        // 1. All 19 code-length lengths are sent, so the count field is 15, and each length has to
        // fit in three bits.
        header(final, 2).bits(hlit - 257, 5).bits(hdist - 1, 5).bits(19 - 4, 4);
        for (unsigned i = 0; i < 19; ++i) bits(cl_lengths[CL_ORDER[i]], 3);
        const auto codes = canonical(cl_lengths);
        for (auto [sym, extra] : ops) {
            // extra is the raw field, not the repeat count: 16 repeats 3 + extra times, 17 gives 3
            // + extra zeros and 18 gives 11 + extra, hence {18, 97 - 11} for 97 zeros. Nothing
            // checks that the ops add up to hlit + hdist, so malformed headers can be written too.
            code(codes[sym], cl_lengths[sym]);
            if (sym == 16) bits(extra, 2);
            if (sym == 17) bits(extra, 3);
            if (sym == 18) bits(extra, 7);
        }
        return *this;
    }
    Bytes done() {
        align();
        return out;
    }
};

// Code-length code: 0..15 four bits each, no repeat codes.
const std::vector<unsigned> PLAIN_CL = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0};

// Each length is sent as the symbol of the same number, so it must be at most 15. The sixteen
// four-bit codes of PLAIN_CL fill the code space, which makes every symbol's code equal to its
// value.
std::vector<std::pair<unsigned, unsigned>> plain_ops(const std::vector<unsigned>& lengths) {
    std::vector<std::pair<unsigned, unsigned>> ops;
    for (unsigned l : lengths) ops.push_back({l, 0});
    return ops;
}

// A small dynamic code: 'a', 'b', end, length 3 at two bits each; one
// one-bit distance code for distance 1.
struct SmallDynamic {
    std::vector<unsigned> lit = std::vector<unsigned>(258, 0);
    std::vector<unsigned> dist = {1};
    std::vector<unsigned> lit_codes;
    SmallDynamic() {
        // Canonical order gives 'a' 00, 'b' 01, end 10 and symbol 257 (length 3) 11, which uses up
        // the two-bit codes.
        lit['a'] = lit['b'] = lit[256] = lit[257] = 2;
        lit_codes = canonical(lit);
    }
    void header(BitWriter& w, bool final) const {
        std::vector<unsigned> all = lit;
        // The format sends both sets of lengths as one sequence, literal/length first, here 258 +
        // 1.
        all.insert(all.end(), dist.begin(), dist.end());
        w.dynamic_header(final, 258, 1, PLAIN_CL, plain_ops(all));
    }
    void sym(BitWriter& w, unsigned s) const { w.code(lit_codes[s], lit[s]); }
};

Bytes small_dynamic_then_stored() {
    BitWriter w;
    SmallDynamic d;
    d.header(w, false);
    d.sym(w, 'a');
    d.sym(w, 257);
    w.code(0, 1);  // length 3, distance 1
    d.sym(w, 'b');
    d.sym(w, 256);
    // The dynamic block and the three header bits of the stored one end at bit 1122, two bits into
    // a byte, so the decoder has to skip six bits to find the stored length.
    return w.stored(true, bytes_of("tail")).done();
}

// What a literal start and a list of (length, distance) matches decode to.
std::string lz77(std::string s, const std::vector<std::pair<std::size_t, std::size_t>>& matches) {
    for (auto [length, distance] : matches) {
        // Copies one byte at a time, so a match may run into its own output: "ab" with length 5
        // and distance 2 becomes "abababa". The distance must not exceed the size of s.
        for (std::size_t i = 0; i < length; ++i) s.push_back(s[s.size() - distance]);
    }
    return s;
}

struct Case {
    const char* name;
    Bytes stream;
    std::optional<std::string> expected;  // nullopt: invalid
};

std::vector<Case> hand_cases() {
    std::vector<Case> c;
    c.push_back({"stored first block", BitWriter().stored(true, bytes_of("hello world")).done(), "hello world"});
    // Two headers of three bits, two 8-bit literals and the 7-bit end code come to 29 bits, so
    // three bits of padding precede the stored length.
    c.push_back({"stored after fixed starts at byte boundary",
                 BitWriter().header(false, 1).fixed_text("AB").fixed(256).stored(true, bytes_of("xyz")).done(),
                 "ABxyz"});
    c.push_back({"stored after dynamic starts at byte boundary", small_dynamic_then_stored(), "aaaabtail"});
    // An empty block is legal and must not be taken for the end of the data; the "Q" shows that
    // decoding went on.
    c.push_back({"stored length 0 continues",
                 BitWriter().stored(false, {}).header(true, 1).fixed_text("Q").fixed(256).done(), "Q"});
    c.push_back({"distance 1 length 258",
                 BitWriter().header(true, 1).fixed_text("z").fixed_match(258, 1).fixed(256).done(),
                 std::string(259, 'z')});
    // The last match goes back 8 bytes from the end of "abcdcdce" and so reaches the first byte of
    // the first block, two blocks earlier.
    c.push_back({"several fixed blocks, matches across them",
                 BitWriter()
                     .header(false, 1)
                     .fixed_text("ab")
                     .fixed(256)
                     .header(false, 1)
                     .fixed_text("cd")
                     .fixed_match(3, 2)
                     .fixed(256)
                     .header(true, 1)
                     .fixed_text("e")
                     .fixed_match(4, 8)
                     .fixed(256)
                     .done(),
                 "abcdcdceabcd"});
    // Length 227 sends five zero extra bits, and 257 the value 30 in the same five. The last match
    // starts after 10 + 10 + 227 = 247 bytes, so it reaches back to the very first byte and, being
    // longer than its distance, runs ten bytes into its own output.
    c.push_back({"every length and distance extra bits",
                 BitWriter()
                     .header(true, 1)
                     .fixed_text("0123456789")
                     .fixed_match(10, 10)
                     .fixed_match(227, 20)
                     .fixed_match(257, 247)
                     .fixed(256)
                     .done(),
                 lz77("0123456789", {{10, 10}, {227, 20}, {257, 247}})});
    // Input after the final block is ignored, not treated as an error.
    c.push_back({"trailing bytes after the final block",
                 BitWriter().stored(true, bytes_of("ok")).raw_bytes({0xFF, 0x13, 0x77}).done(), "ok"});
    {
        // 17 and 18 give zeros, 16 repeats the previous length; the last
        // repeat runs past HLIT + HDIST and its surplus is dropped.
        std::vector<unsigned> cl = {0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 2};
        // Symbol 17 is not sent; its code only completes the set, as three two-bit and two
        // three-bit codes come to 3/4 + 2/8 = 1. The entries yield 97 + 1 + 1 + 138 + 19 + 1 + 1 +
        // 6 = 264 lengths for 259 places.
        std::vector<std::pair<unsigned, unsigned>> seq = {
            {18, 97 - 11},   // 0..96 zero
            {1, 0},          // 'a' (97): 1 bit
            {2, 0},          // 'b' (98): 2 bits
            {18, 138 - 11},  // 99..236
            {18, 19 - 11},   // 237..255
            {2, 0},          // 256: 2 bits
            {1, 0},          // distance 0: 1 bit
            {16, 3},         // six times 1: distance 1, then five past HLIT + HDIST = 259
        };
        BitWriter w;
        w.dynamic_header(true, 257, 2, cl, seq);
        // Distance lengths are {1, 1}: codes 0 and 1 for distances 1 and 2.
        std::vector<unsigned> lit(257, 0);
        lit['a'] = 1;
        lit['b'] = 2;
        lit[256] = 2;
        const auto codes = canonical(lit);
        w.code(codes['a'], 1).code(codes['b'], 2).code(codes['a'], 1).code(codes[256], 2);
        c.push_back({"repeat codes, surplus past the last length dropped", w.done(), "aba"});
    }

    // Invalid streams.
    c.push_back({"empty input", {}, std::nullopt});
    // The three bytes already decoded must be given up: without a final block the stream is a
    // failure, not a short result.
    c.push_back({"no final block", BitWriter().stored(false, bytes_of("abc")).done(), std::nullopt});
    c.push_back({"stored block past the end",
                 [] {
                     Bytes b = BitWriter().stored(true, bytes_of("0123456789")).done();
                     b.resize(b.size() - 1);
                     return b;
                 }(),
                 std::nullopt});
    c.push_back({"stored header cut", Bytes{0x01, 0x05, 0x00, 0xFA}, std::nullopt});
    c.push_back({"fixed block cut before its end code",
                 [] {
                     // The end code takes bits 67 to 73, and dropping the last byte keeps only
                     // five of its seven bits. It is all zeros, so a decoder that made up missing
                     // input from zero bits would accept this stream.
                     Bytes b = BitWriter().header(true, 1).fixed_text("abcdefgh").fixed(256).done();
                     b.pop_back();
                     return b;
                 }(),
                 std::nullopt});
    c.push_back({"distance before the start",
                 BitWriter().header(true, 1).fixed_text("a").fixed_match(3, 2).fixed(256).done(), std::nullopt});
    // Long enough for the word-sized path: the first byte is the farthest reach.
    c.push_back({"distance to the first byte",
                 BitWriter()
                     .header(true, 1)
                     .fixed_text(std::string(40, 'p') + "q")
                     .fixed_match(3, 41)
                     .fixed_text(std::string(40, 'r'))
                     .fixed(256)
                     .done(),
                 std::string(40, 'p') + "qppp" + std::string(40, 'r')});
    // 41 bytes precede the match, so 42 is the first distance out of range. The 40 literals after
    // it keep the end of the input away from the match, as in the case above.
    c.push_back({"distance one before the first byte",
                 BitWriter()
                     .header(true, 1)
                     .fixed_text(std::string(40, 'p') + "q")
                     .fixed_match(3, 42)
                     .fixed_text(std::string(40, 'r'))
                     .fixed(256)
                     .done(),
                 std::nullopt});
    c.push_back(
        {"match with no output yet", BitWriter().header(true, 1).fixed_match(3, 1).fixed(256).done(), std::nullopt});
    c.push_back({"distance far before the start",
                 BitWriter().header(true, 1).fixed_text("abc").fixed_match(258, 32768).fixed(256).done(),
                 std::nullopt});
    c.push_back(
        {"length symbol 286", BitWriter().header(true, 1).fixed_text("a").fixed(286).fixed(256).done(), std::nullopt});
    c.push_back(
        {"length symbol 287", BitWriter().header(true, 1).fixed_text("a").fixed(287).fixed(256).done(), std::nullopt});
    // A five-bit distance code can hold 0 to 31, but 30 and 31 name no distance.
    c.push_back({"distance symbol 30",
                 BitWriter().header(true, 1).fixed_text("abcd").fixed(257).code(30, 5).fixed(256).done(),
                 std::nullopt});
    c.push_back({"distance symbol 31",
                 BitWriter().header(true, 1).fixed_text("abcd").fixed(257).code(31, 5).fixed(256).done(),
                 std::nullopt});
    // Symbol 16 comes first, so there is no length to repeat. The other entries are chosen so that
    // three zeros in its place would fit exactly: 3 + 94 = 97 before 'a', 138 + 20 = 158 after it,
    // then the end code and one distance length.
    c.push_back({"repeat of the previous length with none",
                 // Read as three zeros this would be a valid stream of "a".
                 BitWriter()
                     .dynamic_header(true, 257, 1, {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1},
                                     {{16, 0}, {18, 94 - 11}, {1, 0}, {18, 138 - 11}, {18, 20 - 11}, {1, 0}, {1, 0}})
                     .code(0, 1)
                     .code(1, 1)
                     .done(),
                 std::nullopt});
    c.push_back({"over-subscribed literal/length code",
                 [] {
                     std::vector<unsigned> lens(258, 0);
                     lens['a'] = lens['b'] = lens[256] = 1;  // three one-bit codes
                     lens.push_back(1);                      // distance
                     BitWriter w;
                     w.dynamic_header(true, 258, 1, PLAIN_CL, plain_ops(lens));
                     return w.code(1, 1).code(0, 1).done();
                 }(),
                 std::nullopt});
    c.push_back(
        {"over-subscribed code-length code",
         BitWriter().dynamic_header(true, 257, 1, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}).done(),
         std::nullopt});
    c.push_back({"lookup on an index no code fills",
                 [] {
                     // 'a' and end have two-bit codes 00 and 01; 10 and 11 are unused.
                     std::vector<unsigned> lens(257, 0);
                     lens['a'] = lens[256] = 2;
                     lens.push_back(0);
                     BitWriter w;
                     w.dynamic_header(true, 257, 1, PLAIN_CL, plain_ops(lens));
                     // Sends 'a', the unassigned 11, then the end code. A decoder that merely
                     // skipped the bad code would return "a".
                     return w.code(0, 2).code(3, 2).code(1, 2).done();
                 }(),
                 std::nullopt});
    // Only symbol 8 has a code, 00, and the stream offers 11 where the first length should be.
    c.push_back({"code-length lookup on an index no code fills",
                 BitWriter()
                     .dynamic_header(true, 257, 1, {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {})
                     .code(3, 2)
                     .done(),
                 std::nullopt});
    c.push_back({"distance code with no lengths",
                 [] {
                     std::vector<unsigned> lens(258, 0);
                     lens['a'] = 1;
                     lens[256] = lens[257] = 2;
                     // A single distance length of 0 is how the format marks a block without
                     // matches; this block sends length symbol 257 all the same.
                     lens.push_back(0);
                     BitWriter w;
                     w.dynamic_header(true, 258, 1, PLAIN_CL, plain_ops(lens));
                     const auto codes = canonical(std::vector<unsigned>(lens.begin(), lens.end() - 1));
                     return w.code(codes['a'], 1).code(codes[257], 2).code(0, 1).code(codes[256], 2).done();
                 }(),
                 std::nullopt});
    return c;
}

TEST(InflateTest, HandBuiltStreams) {
    for (const Case& c : hand_cases()) {
        SCOPED_TRACE(c.name);
        const Bytes got = Inflate::raw(c.stream);
        const Bytes hinted = Inflate::raw(c.stream, c.expected ? c.expected->size() : 100);
        if (c.expected) {
            EXPECT_EQ(std::string(got.begin(), got.end()), *c.expected);
            EXPECT_EQ(hinted, got);
        } else {
            EXPECT_TRUE(got.empty());
            EXPECT_TRUE(hinted.empty());
        }
    }
}

TEST(InflateTest, ReservedBlockTypeIsLogged) {
    std::vector<std::string> errors;
    // The listener writes into a local vector, so it has to be removed before the function
    // returns. The sink is shared through instance(), so echo is put back to the value found here,
    // not simply switched on.
    const int id = LogSink::instance().add_listener([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    const bool echo = LogSink::instance().echo();
    LogSink::instance().set_echo(false);
    const Bytes after_a_block = BitWriter().stored(false, bytes_of("abc")).header(true, 3).done();
    const Bytes first = BitWriter().header(true, 3).done();
    const Bytes r1 = Inflate::raw(first);
    // The first block is valid and decodes to three bytes, the very size of the hint, yet they
    // must not be returned once the second block fails.
    const Bytes r2 = Inflate::raw(after_a_block, 3);
    LogSink::instance().set_echo(echo);
    LogSink::instance().remove_listener(id);
    EXPECT_TRUE(r1.empty());
    EXPECT_TRUE(r2.empty());
    EXPECT_EQ(errors, (std::vector<std::string>{"inflate: bad block", "inflate: bad block"}));
}

// --- zlib as the reference ---------------------------------------------------

struct Prng {
    uint64_t s;
    // The additions and products wrap as unsigned arithmetic, so the sequence depends on the
    // starting s alone. An extra draw anywhere changes the inputs that the rest of a test sees.
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must not be 0; the result lies in 0..n-1.
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
};

Bytes zlib_deflate(const Bytes& in, int level, int strategy) {
    z_stream z{};
    // Negative window bits select raw DEFLATE, without zlib's header and checksum, which is what
    // Inflate::raw reads. 15 gives the 32 KB window.
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    // deflateBound covers the whole result, so the single Z_FINISH call below can end the stream.
    Bytes out(deflateBound(&z, in.size()) + 16);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Segments with their own level, strategy and flush, so one stream mixes
// stored, fixed and dynamic blocks and the empty blocks of the flushes.
Bytes zlib_deflate_mixed(const Bytes& in, Prng& rng) {
    static constexpr int FLUSHES[] = {Z_NO_FLUSH, Z_SYNC_FLUSH, Z_FULL_FLUSH, Z_PARTIAL_FLUSH, Z_BLOCK};
    static constexpr int STRATEGIES[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // Flushes and changes of level add blocks beyond what the bound allows for, hence the generous
    // buffer, which the loop never extends.
    Bytes out(deflateBound(&z, in.size()) * 2 + 4096);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    std::size_t pos = 0;
    while (pos < in.size()) {
        const std::size_t len = std::min<std::size_t>(in.size() - pos, 1 + rng.below(9000));
        deflateParams(&z, static_cast<int>(rng.below(10)), STRATEGIES[rng.below(5)]);
        z.next_in = const_cast<Bytef*>(in.data() + pos);
        z.avail_in = static_cast<uInt>(len);
        const int rc = deflate(&z, FLUSHES[rng.below(5)]);
        EXPECT_TRUE(rc == Z_OK || rc == Z_BUF_ERROR);
        // The next pass points next_in at a new segment, so input left over here would be lost
        // from the stream.
        EXPECT_EQ(z.avail_in, 0u);
        pos += len;
    }
    z.avail_in = 0;
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// zlib's own reading: the output when the stream ends within the input.
std::optional<Bytes> zlib_inflate(const uint8_t* data, std::size_t size, std::size_t cap = 1 << 24) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    Bytes out(1024);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    int rc = Z_OK;
    for (;;) {
        // The buffer grows only when it is full. Stopping at cap leaves rc at Z_OK, so output that
        // is too long comes back as nullopt, just as a damaged or cut stream does.
        if (z.total_out == out.size()) {
            if (out.size() >= cap) break;
            out.resize(out.size() * 2);
        }
        // Set on each pass, because resize may have moved the buffer.
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK) break;
    }
    out.resize(z.total_out);
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// Deterministic inputs of the kinds the importer and the benchmarks see.
Bytes make_input(unsigned kind, std::size_t size, Prng& rng) {
    static const char* WORDS[] = {"the", "unit", "building", "cost",  "wood",   "gold",  "stone", "food",
                                  "VER", "5.7",  "attack",   "armor", "range",  "speed", "los",   "hit",
                                  "\n",  "\t",   "Castle",   "Age",   "Feudal", "-1",    "0",     "100"};
    Bytes b;
    b.reserve(size);
    switch (kind % 8) {
        case 0:  // all the same byte
            b.assign(size, static_cast<uint8_t>(rng.below(256)));
            break;
        case 1:  // text-like
            while (b.size() < size) {
                const char* w = WORDS[rng.below(24)];
                b.insert(b.end(), w, w + std::strlen(w));
                b.push_back(rng.below(7) ? ' ' : ',');
            }
            break;
        case 2:  // random
            while (b.size() < size) b.push_back(static_cast<uint8_t>(rng.next()));
            break;
        case 3:  // long repeats of earlier data, near and far
            while (b.size() < size) {
                if (b.size() < 64 || rng.below(4) == 0) {
                    // The bound is drawn afresh on each pass, so the run ends as soon as a drawn
                    // bound is not above i.
                    for (unsigned i = 0; i < 1 + rng.below(40); ++i) b.push_back(static_cast<uint8_t>(rng.next()));
                } else {
                    // The range is up to 300 or up to 40000 bytes back, the latter beyond the
                    // 32768 that DEFLATE can reach, but never more than has been written.
                    const std::size_t dist = 1 +
                                             rng.next() % std::min<std::size_t>(b.size(), rng.below(2) ? 40000 : 300);
                    const std::size_t len = 3 + rng.below(rng.below(3) ? 300 : 3000);
                    const std::size_t from = b.size() - dist;
                    // Reads by index, as push_back may move the buffer. from + i stays below the
                    // size even when len exceeds dist, since each step adds a byte.
                    for (std::size_t i = 0; i < len; ++i) b.push_back(b[from + i]);
                }
            }
            break;
        case 4:  // binary records: little-endian ints, floats and short names
            while (b.size() < size) {
                // Records are 18 to 25 bytes long, so neighbours can share an id while it still
                // grows with the position: sizes 0, 20 and 40 give 0, 0 and 1.
                const uint32_t id = static_cast<uint32_t>(b.size() / 37);
                const float f = static_cast<float>(rng.below(1000)) * 0.25f;
                uint8_t rec[16];
                std::memcpy(rec, &id, 4);
                std::memcpy(rec + 4, &f, 4);
                const uint32_t small = rng.below(8);
                std::memcpy(rec + 8, &small, 4);
                std::memset(rec + 12, 0xFF, 4);
                b.insert(b.end(), rec, rec + 16);
                const char* w = WORDS[rng.below(24)];
                b.insert(b.end(), w, w + std::strlen(w));
                b.push_back(0);
            }
            break;
        case 5:  // few symbols: many short matches at distances 1..7
        {
            const unsigned alphabet = 2 + rng.below(3);
            while (b.size() < size) b.push_back(static_cast<uint8_t>('a' + rng.below(alphabet)));
        } break;
        case 6:  // periodic with a short period
        {
            const unsigned period = 1 + rng.below(20);
            Bytes unit;
            for (unsigned i = 0; i < period; ++i) unit.push_back(static_cast<uint8_t>(rng.next()));
            while (b.size() < size) b.push_back(unit[b.size() % period]);
        } break;
        default:  // a mix of the above
            while (b.size() < size) {
                // Asks for kinds 0 to 6 only, so the recursion goes one level deep.
                const Bytes part = make_input(rng.below(7), 1 + rng.below(5000), rng);
                b.insert(b.end(), part.begin(), part.end());
            }
            break;
    }
    // Several loops append whole words, records or copies and may overshoot; the excess is cut
    // here.
    b.resize(size);
    return b;
}

// Gives the sizes and the first differing index instead of two large dumps. When one buffer is a
// prefix of the other, the index is the shorter size.
std::string describe(const Bytes& a, const Bytes& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
           std::to_string(i);
}

void expect_round_trip(const Bytes& stream, const Bytes& input) {
    const Bytes plain = Inflate::raw(stream);
    // Comparing inside ASSERT_TRUE keeps gtest from printing both vectors. A failure leaves only
    // this helper, and the caller's loop goes on.
    ASSERT_TRUE(plain == input) << describe(plain, input);
    const Bytes hinted = Inflate::raw(stream, input.size());
    ASSERT_TRUE(hinted == input) << "with the size: " << describe(hinted, input);
}

TEST(InflateTest, MatchesZlibOnEveryLevelAndStrategy) {
    static constexpr int STRATEGIES[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    // 258 is the longest match and 259 one byte more; 70000 exceeds both the 32768-byte window and
    // the 65535 bytes that one stored block can hold.
    static constexpr std::size_t SIZES[] = {0, 1, 2, 3, 17, 258, 259, 1000, 4096, 20000, 70000};
    Prng rng{1};
    int streams = 0;
    for (unsigned kind = 0; kind < 8; ++kind) {
        for (std::size_t size : SIZES) {
            if (size == 70000 && kind % 2) continue;
            const Bytes input = make_input(kind, size, rng);
            for (int level = 0; level <= 9; ++level) {
                for (int strategy : STRATEGIES) {
                    SCOPED_TRACE("kind " + std::to_string(kind) + " size " + std::to_string(size) + " level " +
                                 std::to_string(level) + " strategy " + std::to_string(strategy));
                    expect_round_trip(zlib_deflate(input, level, strategy), input);
                    ++streams;
                }
            }
        }
    }
    // 8 kinds by 11 sizes, less the 4 skipped, are 84 inputs; 10 levels and 5 strategies make 4200
    // streams of them.
    EXPECT_GT(streams, 4000);
}

TEST(InflateTest, MatchesZlibOnMixedBlocksAndWrongSizes) {
    Prng rng{2};
    for (int i = 0; i < 150; ++i) {
        const std::size_t size = i % 10 == 0 ? 150000 : rng.below(30000);
        const Bytes input = make_input(rng.below(8), size, rng);
        const Bytes stream = zlib_deflate_mixed(input, rng);
        SCOPED_TRACE("mixed stream " + std::to_string(i));
        expect_round_trip(stream, input);
        // A hint that is too small must not cut the output, and one that is too large must not pad
        // it.
        EXPECT_TRUE(Inflate::raw(stream, input.size() / 2 + 1) == input);
        EXPECT_TRUE(Inflate::raw(stream, input.size() * 2 + 7) == input);
    }
}

TEST(InflateTest, EveryTruncationPointFailsOrMatchesZlib) {
    Prng rng{3};
    std::vector<Bytes> streams;
    const Bytes text = make_input(1, 3000, rng);
    streams.push_back(zlib_deflate(text, 9, Z_DEFAULT_STRATEGY));
    streams.push_back(zlib_deflate(text, 0, Z_DEFAULT_STRATEGY));
    streams.push_back(zlib_deflate(make_input(3, 3000, rng), 6, Z_FIXED));
    streams.push_back(zlib_deflate_mixed(make_input(7, 6000, rng), rng));
    streams.push_back(small_dynamic_then_stored());
    for (const Bytes& s : streams) {
        for (std::size_t cut = 0; cut < s.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(s.size()));
            const Bytes prefix(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(cut));
            // zlib decides whether the prefix still holds a complete stream, so the test needs no
            // knowledge of where the blocks end.
            const std::optional<Bytes> ref = zlib_inflate(prefix.data(), prefix.size());
            const Bytes got = Inflate::raw(prefix);
            const Bytes hinted = Inflate::raw(prefix, 3000);
            if (ref) {
                EXPECT_TRUE(got == *ref);
                EXPECT_TRUE(hinted == *ref);
            } else {
                EXPECT_TRUE(got.empty());
                EXPECT_TRUE(hinted.empty());
            }
        }
    }
}

// Random and mutated streams: never a crash (see the sanitizer build), and
// whatever zlib accepts decodes to zlib's bytes. Inflate is more lenient in
// a few places (unchecked NLEN, incomplete codes, surplus repeats), so a
// stream zlib refuses may still decode.
TEST(InflateTest, GarbageNeverCrashesAndAgreesWithZlib) {
    Prng rng{4};
    std::vector<Bytes> valid;
    for (unsigned kind = 0; kind < 8; ++kind) {
        valid.push_back(zlib_deflate(make_input(kind, 2000, rng), static_cast<int>(rng.below(10)), Z_DEFAULT_STRATEGY));
    }
    valid.push_back(zlib_deflate_mixed(make_input(7, 5000, rng), rng));
    int agreed = 0;
    const bool echo = LogSink::instance().echo();
    LogSink::instance().set_echo(false);  // reserved block types are common here
    for (int i = 0; i < 20000; ++i) {
        Bytes b;
        if (i % 2) {
            b.resize(rng.below(i % 10 == 1 ? 4000 : 64));
            for (auto& x : b) x = static_cast<uint8_t>(rng.next());
            // Bits 1 and 2 of the first byte are the type of the first block. Setting them to 0, 1
            // or 2 keeps it from being refused as reserved at once, so more of the decoder is
            // exercised.
            if (!b.empty()) b[0] = static_cast<uint8_t>((b[0] & ~6u) | (rng.below(3) << 1));
        } else {
            b = valid[rng.below(static_cast<unsigned>(valid.size()))];
            for (unsigned flips = 1 + rng.below(3); flips > 0; --flips)
                b[rng.below(static_cast<unsigned>(b.size()))] ^= static_cast<uint8_t>(1u << rng.below(8));
        }
        const Bytes got = Inflate::raw(b, 0, 1 << 20);
        // Both decoders get the same limit of 1 << 20 bytes, and only outputs below it are
        // compared.
        if (const auto ref = zlib_inflate(b.data(), b.size(), 1 << 20); ref && ref->size() < (1u << 20)) {
            ASSERT_TRUE(got == *ref) << "case " << i << ": " << describe(got, *ref);
            ++agreed;
        }
    }
    LogSink::instance().set_echo(echo);
    // Catches a run in which zlib refused nearly everything, so that hardly any bytes were
    // compared.
    EXPECT_GT(agreed, 100);
}

// A hand-made bomb: one literal, then matches of 258 at distance 1, 13 bits each.
Bytes zero_bomb(std::size_t matches) {
    BitWriter w;
    w.header(true, 1).fixed_text("x");
    // The symbol for length 258 takes eight bits and has no extra bits, and distance 1 is a
    // five-bit code without any either.
    for (std::size_t i = 0; i < matches; ++i) w.fixed_match(258, 1);
    return w.fixed(256).done();
}

TEST(InflateTest, OutputCap) {
    Prng rng{5};
    const Bytes random = make_input(2, 50000, rng);
    const Bytes text = make_input(1, 50000, rng);
    const Bytes runs = make_input(0, 50000, rng);
    struct Stream {
        const char* name;
        Bytes stream;
        std::size_t size;
    };
    // Literals, matches and stored data each produce output in their own way, and the cap has to
    // hold for all of them.
    const std::vector<Stream> streams = {
        {"literals", zlib_deflate(text, 9, Z_HUFFMAN_ONLY), 50000},
        {"matches", zlib_deflate(runs, 9, Z_DEFAULT_STRATEGY), 50000},
        {"stored", zlib_deflate(random, 0, Z_DEFAULT_STRATEGY), 50000},
        {"bomb", zero_bomb(2000), 1 + 2000 * 258},
    };
    for (const Stream& s : streams) {
        SCOPED_TRACE(s.name);
        // The cap is inclusive: exactly s.size bytes pass, while a cap one byte lower refuses the
        // whole stream and does not return a shortened result.
        EXPECT_EQ(Inflate::raw(s.stream, 0, s.size).size(), s.size);
        EXPECT_EQ(Inflate::raw(s.stream, s.size, s.size).size(), s.size);
        EXPECT_TRUE(Inflate::raw(s.stream, 0, s.size - 1).empty());
        EXPECT_TRUE(Inflate::raw(s.stream, s.size, s.size - 1).empty());
        EXPECT_TRUE(Inflate::raw(s.stream, 1000, s.size / 3).empty());
        // A hint beyond the cap does not allocate past it.
        EXPECT_EQ(Inflate::raw(s.stream, std::size_t(1) << 60, s.size).size(), s.size);
    }
    // About 160 MB from 100 kB: refused at the cap, quickly.
    EXPECT_TRUE(Inflate::raw(zero_bomb(60000), 0, 1 << 20).empty());
    // Without a cap argument the same stream decodes in full, to 1 + 60000 * 258 = 15480001 bytes,
    // so a default cap must not be lower than that.
    EXPECT_EQ(Inflate::raw(zero_bomb(60000)).size(), 1 + 60000u * 258);
}

}  // namespace
}  // namespace quill
