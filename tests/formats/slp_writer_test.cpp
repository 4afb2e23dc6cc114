/*
 * Checks that SlpWriter turns frames of colour codes into sprite bytes that Slp::decode reads back
 * pixel for pixel. A parameterised case sets the writer's options, looks at the usage counts to
 * see which commands were chosen, then compares the decoded pictures with SlpWriter::render.
 * Separate tests cover the stored row margins, refused frames and turning a picture into codes.
 */
#include "formats/slp_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats/slp.h"
#include "support/sprite_fixtures.h"

namespace quill {
namespace {

using test::P;
using test::T;
using Cmd = SlpCommand;

// used lists commands that must appear at least once over the whole set of frames, unused those
// that mustn't appear; a command in neither list isn't checked.
struct WriterCase {
    std::string name;
    SlpWriter::Options options;
    std::vector<Cmd> used;
    std::vector<Cmd> unused;
};

std::vector<WriterCase> writer_cases() {
    auto forced = [](Cmd c, bool next = false) { return SlpWriter::Options{c, next}; };
    // Forcing a command shuts out others that could draw the same pixels: with Fill forced,
    // neither kind of plain colour list may turn up. ExtendedNoop is written on request and not by
    // shape.
    return {
        {"by_shape",
         {},
         {Cmd::ColourList, Cmd::Skip, Cmd::BigColourList, Cmd::BigSkip, Cmd::PlayerColourList, Cmd::Fill,
          Cmd::PlayerColourFill, Cmd::Shadow, Cmd::Outline, Cmd::OutlineSpan, Cmd::EndOfRow},
         {Cmd::ExtendedNoop}},
        {"counts_in_next_byte", SlpWriter::Options{std::nullopt, true}, {Cmd::Skip, Cmd::Fill, Cmd::Shadow}, {}},
        {"colour_list", forced(Cmd::ColourList), {Cmd::ColourList}, {Cmd::BigColourList, Cmd::Fill}},
        {"big_colour_list", forced(Cmd::BigColourList), {Cmd::BigColourList}, {Cmd::ColourList, Cmd::Fill}},
        {"fill", forced(Cmd::Fill), {Cmd::Fill}, {Cmd::ColourList, Cmd::BigColourList}},
        {"skip", forced(Cmd::Skip), {Cmd::Skip}, {Cmd::BigSkip}},
        {"skip_next_byte", forced(Cmd::Skip, true), {Cmd::Skip}, {Cmd::BigSkip}},
        {"big_skip", forced(Cmd::BigSkip), {Cmd::BigSkip}, {Cmd::Skip}},
        {"player_colour_list", forced(Cmd::PlayerColourList, true), {Cmd::PlayerColourList}, {Cmd::PlayerColourFill}},
        {"player_colour_fill", forced(Cmd::PlayerColourFill), {Cmd::PlayerColourFill}, {Cmd::PlayerColourList}},
        {"outline", forced(Cmd::Outline), {Cmd::Outline}, {Cmd::OutlineSpan}},
        {"outline_span", forced(Cmd::OutlineSpan), {Cmd::OutlineSpan}, {Cmd::Outline}},
        {"extended_noop", forced(Cmd::ExtendedNoop), {Cmd::ExtendedNoop}, {}},
    };
}

class SlpRoundTrip : public testing::TestWithParam<WriterCase> {};

// Whatever commands the writer picks, the decoder must give back every
// frame pixel for pixel, through each of the three colour tables.
TEST_P(SlpRoundTrip, DecodesToTheFramesWritten) {
    const WriterCase& c = GetParam();
    const auto frames = test::shape_frames();
    SlpWriter::Usage usage;
    const auto bytes = SlpWriter::write(frames, c.options, &usage);
    ASSERT_TRUE(bytes);
    for (Cmd k : c.used) EXPECT_GT(usage.count(k), 0) << static_cast<int>(k);
    for (Cmd k : c.unused) EXPECT_EQ(usage.count(k), 0) << static_cast<int>(k);
    if (c.options.count_in_next_byte) {
        EXPECT_GT(usage.next_byte_counts, 0);
    }

    const auto palette = test::test_palette();
    // A player code stored as a plain one would look the same through the first table, but shows
    // up through the RED one, which moves player colours. The temporaries in the braces live until
    // the loop ends.
    for (const auto& lut :
         {Slp::lut(palette), Slp::lut(palette, Slp::RED), Slp::lut(palette, 0, Slp::BUILDING_SHADOW)}) {
        const auto decoded = Slp::decode(*bytes, lut);
        // A missing frame must stop the test here, or decoded[f] would run past the end.
        ASSERT_EQ(decoded.size(), frames.size());
        for (std::size_t f = 0; f < frames.size(); ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(decoded[f].width, frames[f].width);
            EXPECT_EQ(decoded[f].height, frames[f].height);
            EXPECT_EQ(decoded[f].hotspot_x, frames[f].hotspot_x);
            EXPECT_EQ(decoded[f].hotspot_y, frames[f].hotspot_y);
            // render is given the codes and the table but not the bytes, so its picture doesn't
            // depend on what was written.
            EXPECT_TRUE(decoded[f].picture == SlpWriter::render(frames[f], lut));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, SlpRoundTrip, testing::ValuesIn(writer_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(SlpWriter, RowsKeepTheirMarginsAsOutlineSpaces) {
    const SlpWriter::Frame f{6, 2, 0, 0, {T, T, 1, 2, T, T, T, T, T, T, T, T}};
    const auto bytes = SlpWriter::write(std::vector{f});
    ASSERT_TRUE(bytes);
    // Byte 36 is the outline field of the first frame, 32 + 4. Its low 16 bits are enough for a
    // sprite this small.
    const std::size_t outline = (*bytes)[36] | (*bytes)[37] << 8;
    const std::vector<uint8_t> row_spaces(bytes->begin() + outline, bytes->begin() + outline + 8);
    // The first row has two clear pixels on each side, stored as 2 and 2; the second has nothing
    // to draw and gets 0x8000 twice, low byte first.
    EXPECT_EQ(row_spaces, (std::vector<uint8_t>{2, 0, 2, 0, 0, 0x80, 0, 0x80}));
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "2.0N");
}

TEST(SlpWriter, RefusesMalformedFrames) {
    // The last frame has as many codes as its area needs, so its width alone is at fault.
    const std::vector<SlpWriter::Frame> bad = {
        {2, 2, 0, 0, {1, 2, 3}},  // too few codes
        {1, 1, 0, 0, {600}},      // no such code
        {-1, 1, 0, 0, {}},        // negative side
        {Slp::MAX_SIDE + 1, 1, 0, 0, std::vector<uint16_t>(Slp::MAX_SIDE + 1, 1)},
    };
    for (const auto& f : bad) EXPECT_FALSE(SlpWriter::write(std::vector{f}));
}

TEST(SlpWriter, QuantisesPicturesToThePalette) {
    const auto palette = test::test_palette();
    Image picture(4, 1);
    picture.set_pixel(0, 0, {10, 245, 70, 255});   // index 10 exactly
    picture.set_pixel(1, 0, {20, 235, 139, 200});  // nearest 20, a player colour here
    picture.set_pixel(2, 0, Slp::SHADOW_RGBA);
    picture.set_pixel(3, 0, {50, 50, 50, 0});
    // 16 to 23 is the player range here: 20 lies in it and becomes P(20), while 10 stays plain.
    // The shadow colour and a clear pixel get their own codes instead of the nearest palette
    // entry.
    const auto f = SlpWriter::from_image(picture, palette, 1, 2, 16, 23);
    EXPECT_EQ(f.codes, (std::vector<uint16_t>{10, P(20), Slp::SHADOW, T}));
    EXPECT_EQ(f.hotspot_x, 1);
    EXPECT_EQ(f.hotspot_y, 2);
}

}  // namespace
}  // namespace quill
