#include "engine/rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using quill::Rng;

namespace {

// The reference PCG32 stream for our increment; changing any of these breaks
// every saved seed and online match.
TEST(Rng, GoldenStreams) {
    struct Case {
        uint64_t seed;
        uint32_t first[6];
    };
    const Case cases[] = {
        {0, {0xe823a24e, 0x7a7ecbd9, 0x89fd6c06, 0xae646aa8, 0xcd3cf945, 0x6204b303}},
        {1, {0x54352d7f, 0x6ac20236, 0x0768dd4c, 0x75560a43, 0x4065d452, 0x99b2e260}},
        {12345, {0x5421840f, 0xbca9019b, 0xc8519e77, 0x9105380b, 0x257c177c, 0xe139577e}},
    };
    for (const Case& c : cases) {
        Rng a(c.seed);
        Rng b(99);
        b.seed(c.seed);
        for (uint32_t want : c.first) {
            EXPECT_EQ(a.next_u32(), want) << "seed " << c.seed;
            EXPECT_EQ(b.randi(), want) << "seed " << c.seed;
        }
    }
}

TEST(Rng, GoldenDraws) {
    Rng r(12345);
    for (int64_t want : {-10, -4, -10, 9}) EXPECT_EQ(r.randi_range(-10, 10), want);
    EXPECT_EQ(r.randi_range(INT64_MIN, INT64_MAX), -6522312335217305730);
    EXPECT_EQ(r.randi_range(INT64_MIN, INT64_MAX), 1215680071751931390);
    EXPECT_EQ(r.randf(), 0.25989108835346997);
    EXPECT_EQ(r.randf(), 0.70165851549245417);
    // Bit-exact: normal draws decide scatter cells.
    EXPECT_EQ(r.randfn(2.0, 3.0), 0.61301228825508236);
    EXPECT_EQ(r.randfn(2.0, 3.0), 3.0941033900189772);
    EXPECT_EQ(r.randfn(2.0, 3.0), 0.77211670679222832);
    EXPECT_EQ(r.state(), 2256893026599319623u);
}

TEST(Rng, SavedStateResumesTheStream) {
    Rng a(7);
    a.randfn();
    a.randi_range(0, 5);
    Rng b;
    b.set_state(a.state());
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(a.randfn(1.0, 2.0), b.randfn(1.0, 2.0));
        ASSERT_EQ(a.randi_range(-3, 1000), b.randi_range(-3, 1000));
    }
}

TEST(Rng, RangeIsInclusiveAndOrderInsensitive) {
    Rng a(3), b(3);
    int seen[7] = {};
    for (int i = 0; i < 2000; ++i) {
        int64_t v = a.randi_range(4, 10);
        ASSERT_EQ(v, b.randi_range(10, 4));
        ASSERT_GE(v, 4);
        ASSERT_LE(v, 10);
        ++seen[v - 4];
    }
    for (int n : seen) EXPECT_GT(n, 200);
    EXPECT_EQ(a.randi_range(-5, -5), -5);

    struct Span {
        int64_t lo, hi;
    };
    const Span spans[] = {{INT64_MIN, INT64_MAX},
                          {INT64_MIN, INT64_MIN + 1},
                          {INT64_MAX - 2, INT64_MAX},
                          {-(int64_t{1} << 40), int64_t{1} << 40},
                          {0, 0xFFFFFFFF},
                          {-1, 0xFFFFFFFF}};
    for (const Span& s : spans) {
        for (int i = 0; i < 200; ++i) {
            int64_t v = a.randi_range(s.lo, s.hi);
            ASSERT_GE(v, s.lo);
            ASSERT_LE(v, s.hi);
        }
    }
}

// With 3 * 2^30 values a plain modulo would put half the draws below 2^30.
TEST(Rng, RangeIsUnbiased) {
    const int64_t count = int64_t{3} << 30;
    for (int64_t lo : {int64_t{0}, int64_t{1} << 40}) {
        Rng r(11);
        int low = 0;
        const int n = 30000;
        for (int i = 0; i < n; ++i) low += r.randi_range(lo, lo + count - 1) - lo < (int64_t{1} << 30);
        EXPECT_NEAR(low / double(n), 1.0 / 3.0, 0.015);
    }
    // Same in the 64-bit branch: 3 * 2^62 values.
    Rng r(12);
    int low = 0;
    for (int i = 0; i < 30000; ++i)
        low += r.randi_range(INT64_MIN, (int64_t{1} << 62) - 1) < INT64_MIN + (int64_t{1} << 62);
    EXPECT_NEAR(low / 30000.0, 1.0 / 3.0, 0.015);
}

TEST(Rng, RealDraws) {
    Rng r(5);
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i) {
        double f = r.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        double g = r.randf_range(0.94, 1.06);
        ASSERT_GE(g, 0.94);
        ASSERT_LT(g, 1.06);
        sum += f;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(Rng, NormalDrawsMatchTheirDistribution) {
    Rng r(8);
    const int n = 200000;
    double sum = 0.0, sq = 0.0;
    int within1 = 0;
    for (int i = 0; i < n; ++i) {
        double v = r.randfn(2.5, 1.5);
        sum += v;
        sq += v * v;
        within1 += std::fabs(v - 2.5) < 1.5;
    }
    double mean = sum / n;
    EXPECT_NEAR(mean, 2.5, 0.01);
    EXPECT_NEAR(std::sqrt(sq / n - mean * mean), 1.5, 0.01);
    EXPECT_NEAR(within1 / double(n), 0.6827, 0.005);
}

// Our own logarithm against libm's, through the same draws.
TEST(Rng, NormalDrawsAreAccurate) {
    Rng a(21), b(21);
    for (int i = 0; i < 5000; ++i) {
        double got = a.randfn();
        double want = 0.0;
        for (;;) {
            double u = 2.0 * b.randf() - 1.0, v = 2.0 * b.randf() - 1.0, s = u * u + v * v;
            if (s > 0.0 && s < 1.0) {
                want = u * std::sqrt(-2.0 * std::log(s) / s);
                break;
            }
        }
        ASSERT_NEAR(got, want, 1e-13 * (1.0 + std::fabs(want)));
    }
}

}  // namespace

namespace golden {

// FNV-1a over the bit patterns of a long run of draws, so a difference in
// any last bit anywhere shows.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void mix(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    void mix_real(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        mix(bits);
    }
};

uint64_t draw_hash(uint64_t seed, int rounds) {
    Rng r(seed);
    Fnv f;
    const int64_t ranges[][2] = {{0, 1}, {-10, 10}, {6, 193}, {-1000000007, 999999937}, {INT64_MIN, INT64_MAX}};
    for (int i = 0; i < rounds; ++i) {
        f.mix(r.next_u32());
        const auto& range = ranges[i % 5];
        f.mix(static_cast<uint64_t>(r.randi_range(range[0], range[1])));
        f.mix_real(r.randf());
        // a + (b - a) * t and the normal draw's series, products and root
        // are where a contracting build would differ.
        f.mix_real(r.randf_range(-3.7 + i * 0.01, 11.3 - i * 0.003));
        f.mix_real(r.randfn(0.0, 1.0));
        f.mix_real(r.randfn(-2.5 + (i % 7), 0.3 + (i % 11) * 0.7));
    }
    f.mix(r.state());
    return f.h;
}

}  // namespace golden

// Thousands of draws of every kind for a few seeds. A build whose compiler
// fuses multiply-adds (-ffp-contract not off) or changes the draw order fails
// here, before any map differs between two devices.
TEST(Rng, GoldenHashesOfLongRunsOfEveryDraw) {
    struct Case {
        uint64_t seed;
        uint64_t want;
    };
    const Case cases[] = {
        {0, 0x84484473c063fe56ull},
        {1, 0xbd5b5725316b5dd9ull},
        {42, 0xafd2979a1e64e50eull},
        {20240611, 0x949edf13e75b2065ull},
        {0xdeadbeefcafef00dull, 0x2ab1e3d6540f328cull},
    };
    for (const Case& c : cases) {
        const uint64_t h = golden::draw_hash(c.seed, 2000);
        EXPECT_EQ(h, c.want) << "seed " << c.seed << std::hex << " hash 0x" << h;
    }
}
