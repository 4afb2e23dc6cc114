/*
 * Pins down the output of Noise in two ways: exact comparison with recorded samples and hashes,
 * and checks of general properties such as range, continuity, finite results and seamless
 * wrapping. The exact tests compare floats bit for bit or nearly so, which makes them sensitive to
 * any change in arithmetic or in the order of operations. The property tests would still hold for
 * a different but well-behaved noise function. Point samples from get() and whole images from
 * tileable() are both covered.
 */
#include "engine/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using quill::Noise;

namespace {

// Recorded values: a change here changes every generated map.
TEST(Noise, GoldenValues) {
    struct Case {
        uint64_t seed;
        float want[4];
    };
    const float at[4][2] = {{0.0f, 0.0f}, {13.5f, -7.25f}, {100.0f, 200.0f}, {-1234.5f, 987.25f}};
    const Case cases[] = {
        {0, {-0.0130241401f, -0.54716152f, 0.354410052f, 0.342478484f}},
        {1, {-0.388133645f, -0.327494621f, 0.107686095f, 0.23301667f}},
        {12345, {0.558391929f, 0.249143884f, -0.402062118f, -0.222569376f}},
    };
    for (const Case& c : cases) {
        Noise n(c.seed);
        // Compared without tolerance on purpose of the recording: nine significant digits are
        // enough to identify a float exactly.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(n.get(at[i][0], at[i][1]), c.want[i]) << "seed " << c.seed;
    }
    Noise lake(77);
    lake.set_frequency(0.017f);
    lake.set_octaves(4);
    EXPECT_EQ(lake.get(40, 50), 0.428708315f);
    EXPECT_EQ(lake.get(119, 3), -0.434286833f);

    Noise fog(11);
    fog.set_frequency(0.12f);
    fog.set_octaves(1);
    std::vector<float> img = fog.tileable(64, 64);
    EXPECT_EQ(img[0], 0.250988722f);
    // Images are stored row by row, so this is the sample at x = 5, y = 10.
    EXPECT_EQ(img[64 * 10 + 5], 0.158495694f);
    EXPECT_EQ(img[64 * 64 - 1], 0.17129007f);
}

TEST(Noise, SettingsAndSeedsMatter) {
    Noise a(5), b(5), c(6);
    b.set_seed(9);
    // Going to another seed and back must leave no trace of the first change, so b has to match a,
    // which was never reseeded.
    b.set_seed(5);
    EXPECT_EQ(a.get(10.5f, 3.25f), b.get(10.5f, 3.25f));
    EXPECT_NE(a.get(10.5f, 3.25f), c.get(10.5f, 3.25f));
    float base = a.get(10.5f, 3.25f);
    a.set_octaves(2);
    EXPECT_NE(a.get(10.5f, 3.25f), base);
    // Octave counts are clamped instead of rejected: 0 becomes 1, and 100 becomes MAX_OCTAVES.
    a.set_octaves(0);
    EXPECT_EQ(a.octaves(), 1);
    a.set_octaves(100);
    EXPECT_EQ(a.octaves(), Noise::MAX_OCTAVES);
}

TEST(Noise, StaysInRangeAndVaries) {
    for (int octaves : {1, 4}) {
        Noise n(42);
        n.set_octaves(octaves);
        n.set_frequency(0.05f);
        // lo and hi start at the opposite ends of the range, so the samples themselves pull them
        // apart.
        float lo = 1.0f, hi = -1.0f, jump = 0.0f, small_jump = 0.0f;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                float v = n.get(x * 1.37f, y * 1.19f);
                // ASSERT stops at the first bad sample; the loop visits 160,000 points for each
                // octave count.
                ASSERT_GE(v, -1.0f);
                ASSERT_LE(v, 1.0f);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                jump = std::max(jump, std::fabs(n.get(x * 1.37f + 0.2f, y * 1.19f) - v));
                small_jump = std::max(small_jump, std::fabs(n.get(x * 1.37f + 0.02f, y * 1.19f) - v));
            }
        }
        EXPECT_LT(lo, -0.6f);
        EXPECT_GT(hi, 0.6f);
        // Continuous: a tenth of the step moves the value about a tenth as far.
        EXPECT_LT(small_jump, 0.15f * jump);
    }
}

TEST(Noise, OutlandishInputGivesAFiniteValue) {
    Noise n(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {n.get(nan, 0.0f), n.get(inf, -inf), n.get(3e38f, 1.0f), n.get(-1e20f, 1e20f)}) {
        EXPECT_TRUE(std::isfinite(v));
    }
    // A NaN frequency would spread into every coordinate if it were used as it is, so the setter
    // or the sampling has to cope with it.
    n.set_frequency(nan);
    EXPECT_TRUE(std::isfinite(n.get(1.0f, 1.0f)));
    for (float v : n.tileable(4, 4)) EXPECT_TRUE(std::isfinite(v));
}

// The step across the wrap must look like any step inside the image.
TEST(Noise, TileableImagesAreSeamless) {
    struct Case {
        int w, h, octaves;
        float frequency;
    };
    const Case cases[] = {{64, 64, 1, 0.12f}, {192, 192, 4, 0.018f}, {256, 12, 3, 0.05f}, {37, 53, 5, 0.2f}};
    for (const Case& c : cases) {
        Noise n(29);
        n.set_octaves(c.octaves);
        n.set_frequency(c.frequency);
        std::vector<float> img = n.tileable(c.w, c.h);
        ASSERT_EQ(img.size(), size_t(c.w) * c.h);
        auto at = [&](int x, int y) { return img[size_t(y) * c.w + x]; };
        float inner = 0.0f, seam = 0.0f;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                ASSERT_GE(at(x, y), -1.0f);
                ASSERT_LE(at(x, y), 1.0f);
                // The modulo makes the last column's right neighbour column 0: for w = 64, x = 63
                // is compared with x = 0. Such pairs count towards seam, the others towards inner.
                float dx = std::fabs(at((x + 1) % c.w, y) - at(x, y));
                float dy = std::fabs(at(x, (y + 1) % c.h) - at(x, y));
                if (x + 1 < c.w) inner = std::max(inner, dx);
                else seam = std::max(seam, dx);
                if (y + 1 < c.h) inner = std::max(inner, dy);
                else seam = std::max(seam, dy);
            }
        }
        // A constant image would pass the seam check trivially, with 0 on both sides, so some
        // variation is required first.
        EXPECT_GT(inner, 0.0f) << c.w << "x" << c.h;
        EXPECT_LE(seam, inner) << c.w << "x" << c.h;
    }
    Noise n(1);
    EXPECT_TRUE(n.tileable(0, 10).empty());
    EXPECT_TRUE(n.tileable(10, -1).empty());
    // 8192 by 4096 is 33,554,432 samples; a request that large gives an empty image, just like a
    // size that is zero or negative.
    EXPECT_TRUE(n.tileable(1 << 13, 1 << 12).empty());
}

TEST(Noise, NormalizeSpansZeroToOne) {
    Noise n(3);
    n.set_frequency(0.05f);
    std::vector<float> img = n.tileable(48, 48);
    Noise::normalize(img);
    auto [lo, hi] = std::minmax_element(img.begin(), img.end());
    EXPECT_EQ(*lo, 0.0f);
    EXPECT_EQ(*hi, 1.0f);
    std::vector<float> flat(5, 0.3f);
    Noise::normalize(flat);
    // A flat image has no spread to divide by, so its values become 0.5.
    EXPECT_EQ(flat, std::vector<float>(5, 0.5f));
}

}  // namespace

namespace golden {

// FNV-1a over the bit patterns of many samples.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    // Takes the bytes from the lowest up by shifting, so the result does not depend on the
    // machine's byte order. For 1.0f, 0x3f800000, the order is 00, 00, 80, 3f. Hashing bits also
    // tells 0.0f from -0.0f, which compare equal as floats.
    void mix(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
};

// The table of cases fills these fields by position, so their order must match it.
struct Setting {
    uint64_t seed;
    float frequency;
    int octaves;
    float lacunarity;
    float gain;
};

Noise made(const Setting& s) {
    Noise n(s.seed);
    n.set_frequency(s.frequency);
    n.set_octaves(s.octaves);
    n.set_lacunarity(s.lacunarity);
    n.set_gain(s.gain);
    return n;
}

}  // namespace golden

// Samples over a grid of fractional points and whole tileable images, for
// several seeds, frequencies and octave counts (the terrain's, the forests',
// the fog's grain among them). A build that contracts any multiply-add on
// the noise's path fails here.
TEST(Noise, GoldenHashesOfManySamplesAndTileableImages) {
    struct Case {
        golden::Setting setting;
        uint64_t points;
        uint64_t image;
    };
    const Case cases[] = {
        {{0, 0.01f, 5, 2.0f, 0.5f}, 0xbaa6d566785bb6d6ull, 0x7740d1c1acfc9fb7ull},
        {{7, 0.04f, 3, 2.0f, 0.5f}, 0xef40e5f48f40ea4cull, 0xd68e85a0a6994409ull},
        {{14, 0.02f, 1, 2.0f, 0.5f}, 0x3d229bd58bb60a6cull, 0x77bef0415b4ea363ull},
        {{11, 0.12f, 2, 2.0f, 0.5f}, 0xc6daf0fa24a54941ull, 0x0941c50c8b718372ull},
        {{77, 0.017f, 4, 2.0f, 0.5f}, 0xba9ddbd3dd4d7eb7ull, 0x03e7166c25bf1747ull},
        {{12345, 0.3f, 6, 1.87f, 0.61f}, 0xa9940f3c8712c1aeull, 0x3171e3a23b20e743ull},
        {{0xfeedfacef00dull, 0.0731f, 8, 2.31f, 0.43f}, 0x873e9b25661dc792ull, 0x7f59b79da5e0bd35ull},
    };
    for (const Case& c : cases) {
        const Noise n = golden::made(c.setting);
        golden::Fnv points;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                // Both samples go into one hash, 4608 in total for the 48 by 48 grid. The hash
                // depends on order, so swapping these lines or the loops would invalidate the
                // recorded values.
                points.mix(n.get(x * 3.37f - 61.0f, y * 2.91f + 17.25f));
                points.mix(n.get(x * 41.7f + 1000.5f, -y * 13.3f));
            }
        }
        golden::Fnv image;
        for (float v : n.tileable(40, 28)) image.mix(v);
        // Points and image have separate hashes, so a failure shows whether get() or tileable()
        // changed. The seed is printed before std::hex takes effect and stays decimal, while the
        // hash appears in the table's notation.
        EXPECT_EQ(points.h, c.points) << "seed " << c.setting.seed << std::hex << " points 0x" << points.h;
        EXPECT_EQ(image.h, c.image) << "seed " << c.setting.seed << std::hex << " image 0x" << image.h;
    }
}
