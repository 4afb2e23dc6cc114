#include "engine/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    EXPECT_EQ(img[64 * 10 + 5], 0.158495694f);
    EXPECT_EQ(img[64 * 64 - 1], 0.17129007f);
}

TEST(Noise, SettingsAndSeedsMatter) {
    Noise a(5), b(5), c(6);
    b.set_seed(9);
    b.set_seed(5);
    EXPECT_EQ(a.get(10.5f, 3.25f), b.get(10.5f, 3.25f));
    EXPECT_NE(a.get(10.5f, 3.25f), c.get(10.5f, 3.25f));
    float base = a.get(10.5f, 3.25f);
    a.set_octaves(2);
    EXPECT_NE(a.get(10.5f, 3.25f), base);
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
        float lo = 1.0f, hi = -1.0f, jump = 0.0f, small_jump = 0.0f;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                float v = n.get(x * 1.37f, y * 1.19f);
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
                float dx = std::fabs(at((x + 1) % c.w, y) - at(x, y));
                float dy = std::fabs(at(x, (y + 1) % c.h) - at(x, y));
                if (x + 1 < c.w) inner = std::max(inner, dx);
                else seam = std::max(seam, dx);
                if (y + 1 < c.h) inner = std::max(inner, dy);
                else seam = std::max(seam, dy);
            }
        }
        EXPECT_GT(inner, 0.0f) << c.w << "x" << c.h;
        EXPECT_LE(seam, inner) << c.w << "x" << c.h;
    }
    Noise n(1);
    EXPECT_TRUE(n.tileable(0, 10).empty());
    EXPECT_TRUE(n.tileable(10, -1).empty());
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
    EXPECT_EQ(flat, std::vector<float>(5, 0.5f));
}

}  // namespace
