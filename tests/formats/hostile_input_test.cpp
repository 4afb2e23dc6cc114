// Damaged copies of small archives, sprites and palettes: every cut length
// and a fixed run of random bit flips must give a clean result (an error,
// absent resources, fewer frames), never a crash or a read out of bounds.
// These earn their keep under the sanitizer build.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/drs.h"
#include "formats/drs_writer.h"
#include "formats/pal_writer.h"
#include "formats/slp.h"
#include "formats/slp_writer.h"
#include "support/sprite_fixtures.h"

namespace quill {
namespace {

using Bytes = std::vector<uint8_t>;

// The flips are reproducible: mt19937's output is fixed by the standard.
template <typename Check>
void for_each_flip(const Bytes& good, int rounds, Check check) {
    std::mt19937 rng(20240611);
    for (int i = 0; i < rounds; ++i) {
        Bytes b = good;
        const int flips = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < flips; ++k) b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        check(b);
    }
}

// Small frames (the shape fixture without its 4096-wide frame) keep the
// thousands of decodes fast.
Bytes small_sprite() {
    auto frames = test::shape_frames();
    frames.erase(frames.begin() + 2);
    return *SlpWriter::write(frames);
}

void check_frames(const std::vector<SlpFrame>& frames, std::size_t at_most) {
    ASSERT_LE(frames.size(), at_most);
    for (const SlpFrame& f : frames) {
        if (f.width <= 0 || f.height <= 0) {
            EXPECT_EQ(f.picture.size(), (Vec2i{1, 1}));
        } else {
            EXPECT_EQ(f.picture.width(), f.width);
            EXPECT_EQ(f.picture.height(), f.height);
        }
    }
}

TEST(HostileInput, CutDrsArchives) {
    DrsWriter w;
    w.add("bina", 1, Bytes(40, 1));
    w.add("slp", 2, Bytes(25, 2));
    w.add("wav", 3, Bytes(30, 3));
    w.add("slp", 4, Bytes(10, 4));
    const Bytes good = w.bytes();
    for (std::size_t n = 0; n < good.size(); ++n) {
        auto drs = Drs::from_bytes(Bytes(good.begin(), good.begin() + n));
        if (!drs) continue;
        // An intact index: each resource is either whole or absent.
        for (auto [type, id, fill, size] :
             {std::tuple{"bina", 1, 1, 40}, {"slp", 2, 2, 25}, {"wav", 3, 3, 30}, {"slp", 4, 4, 10}}) {
            const Bytes got = drs->get_file(type, id);
            EXPECT_EQ(drs->has(type, id), !got.empty()) << n;
            if (!got.empty()) {
                EXPECT_EQ(got, Bytes(size, static_cast<uint8_t>(fill))) << n;
            }
        }
    }
}

TEST(HostileInput, FlippedDrsArchives) {
    DrsWriter w;
    for (uint32_t id = 0; id < 6; ++id) w.add(id % 2 ? "slp" : "wav", id, Bytes(20 + id, static_cast<uint8_t>(id)));
    const Bytes good = w.bytes();
    int opened = 0;
    for_each_flip(good, 3000, [&](const Bytes& b) {
        auto drs = Drs::from_bytes(b);
        if (!drs) return;
        ++opened;
        for (const char* type : {"slp", "wav"})
            for (uint32_t id : drs->ids(type)) EXPECT_LE(drs->get_file(type, id).size(), b.size());
    });
    EXPECT_GT(opened, 0);
}

TEST(HostileInput, CutSprites) {
    test::LogCapture quiet;
    const Bytes good = small_sprite();
    const auto lut = Slp::lut(test::test_palette());
    const std::size_t frames = Slp::decode(good, lut).size();
    for (std::size_t n = 0; n < good.size(); ++n) check_frames(Slp::decode(std::span(good.data(), n), lut), frames);
}

TEST(HostileInput, FlippedSprites) {
    test::LogCapture quiet;
    const Bytes good = small_sprite();
    const auto lut = Slp::lut(test::test_palette());
    for_each_flip(good, 4000, [&](const Bytes& b) { check_frames(Slp::decode(b, lut), good.size() / 32); });
}

TEST(HostileInput, CutAndFlippedPalettes) {
    const std::string good = PalWriter::text(test::test_palette());
    auto check = [](const Bytes& colours) {
        EXPECT_LE(colours.size(), 768u);
        EXPECT_EQ(colours.size() % 3, 0u);
    };
    for (std::size_t n = 0; n < good.size(); ++n) check(Slp::read_pal(good.substr(0, n)));
    for_each_flip(Bytes(good.begin(), good.end()), 2000,
                  [&](const Bytes& b) { check(Slp::read_pal(std::string(b.begin(), b.end()))); });
}

}  // namespace
}  // namespace quill
