/*
 * Checks sprite decoding, colour table building and palette reading against bytes and text written
 * out by hand. hand_sprite lays frames out in a buffer, Slp::decode turns it into pictures through
 * a colour table, and codes_of maps a decoded row back to table indexes, so a test can compare
 * codes rather than colours. Damaged sprites are made by patching fields of a good one with put32.
 * The two shared tables are built once, on first use.
 */
#include "formats/slp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats/pal_writer.h"
#include "support/sprite_fixtures.h"

namespace quill {
namespace {

using test::P;
using test::S;
using test::T;
using Bytes = std::vector<uint8_t>;
using test::put32;

// left and right go into the row's outline entry as stated; 0x8000 in either marks the row empty.
// commands ends with 0x0F unless a test wants the data to run out.
struct RowSpec {
    uint16_t left = 0;
    uint16_t right = 0;
    Bytes commands;
};

// A sprite laid out by hand: frames of the given rows, header fields as
// stated, no writer involved.
Bytes hand_sprite(const std::vector<std::pair<int, std::vector<RowSpec>>>& frames,
                  std::optional<int32_t> stated_count = std::nullopt) {
    // A 32-byte file header and 32 bytes per frame come first; then each frame adds its outline
    // entries, its command offsets and its commands. One frame with one row has its outline at 64,
    // its offset at 68 and its commands from 72.
    Bytes b(32 + 32 * frames.size(), 0);
    put32(b, 4, static_cast<uint32_t>(stated_count.value_or(static_cast<int32_t>(frames.size()))));
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const auto& [width, rows] = frames[f];
        const std::size_t outline = b.size();
        b.resize(b.size() + 8 * rows.size(), 0);
        const std::size_t offsets = outline + 4 * rows.size();
        for (std::size_t y = 0; y < rows.size(); ++y) {
            put32(b, outline + 4 * y, rows[y].left | rows[y].right << 16);
            put32(b, offsets + 4 * y, static_cast<uint32_t>(b.size()));
            b.insert(b.end(), rows[y].commands.begin(), rows[y].commands.end());
        }
        // The frame's header fields: +0 is the offset table, +4 the outline table, +16 the width,
        // +20 the height, and +24 and +28 the hotspot (5, -6).
        const std::size_t h = 32 + 32 * f;
        put32(b, h, static_cast<uint32_t>(offsets));
        put32(b, h + 4, static_cast<uint32_t>(outline));
        put32(b, h + 16, static_cast<uint32_t>(width));
        put32(b, h + 20, static_cast<uint32_t>(rows.size()));
        put32(b, h + 24, 5);
        put32(b, h + 28, static_cast<uint32_t>(-6));
    }
    return b;
}

const Slp::Lut& plain() {
    static const Slp::Lut lut = Slp::lut(test::test_palette());
    return lut;
}

// Finds the lowest table index whose colour equals the pixel, and gives T for a clear pixel or a
// colour the table lacks. Equal entries can't be told apart: the lower index wins.
std::vector<uint16_t> codes_of(const Image& row, const Slp::Lut& lut) {
    std::vector<uint16_t> out;
    for (int x = 0; x < row.width(); ++x) {
        const Pixel p = row.pixel(x, 0);
        uint16_t code = T;
        for (uint16_t i = 0; i < Slp::LUT_SIZE && code == T; ++i)
            if (p.a != 0 && lut[i] == p) code = i;
        out.push_back(code);
    }
    return out;
}

struct CommandCase {
    std::string name;
    int width;
    uint16_t left;
    Bytes commands;
    std::vector<uint16_t> expect;
};

// Player codes decode to entries that equal palette entries under the plain
// table, so those cases use a table with a player offset to tell them apart.
const Slp::Lut& offset_table() {
    static const Slp::Lut lut = Slp::lut(test::test_palette(), 100);
    return lut;
}

// The palette entry a player code lands on in offset_table: player code 3 gets the colour of entry
// 103, and that is the index codes_of reports.
uint16_t PO(int i) { return static_cast<uint16_t>(i + 100); }

// Low bits of the command byte pick the kind and the rest hold a count: 0x0C ends in 00 and lists
// 0x0C >> 2 = 3 colours, while 0x37 is a fill of 3. For skips, fills, shadows and player lists a
// count of zero means that the next byte holds it, but 0x00 is simply an empty list.
std::vector<CommandCase> command_cases() {
    // The later cases pin the limits. Drawing past the width is cut, and a row whose data runs out
    // keeps what came before: 0x0C with one byte left wants three colours and draws none.
    return {
        {"colour_list", 4, 1, {0x0C, 5, 6, 7, 0x0F}, {T, 5, 6, 7}},
        {"colour_list_of_none", 2, 0, {0x00, 0x04, 9, 0x0F}, {9, T}},
        {"skip", 3, 0, {0x09, 0x04, 9, 0x0F}, {T, T, 9}},
        {"skip_count_in_next_byte", 4, 0, {0x01, 3, 0x04, 9, 0x0F}, {T, T, T, 9}},
        {"big_colour_list", 3, 0, {0x02, 2, 1, 2, 0x0F}, {1, 2, T}},
        {"big_skip", 4, 0, {0x03, 2, 0x04, 9, 0x0F}, {T, T, 9, T}},
        {"player_colour_list", 3, 0, {0x26, 3, 4, 0x0F}, {PO(3), PO(4), T}},
        {"player_colour_list_next_byte", 3, 0, {0x06, 2, 3, 4, 0x0F}, {PO(3), PO(4), T}},
        {"fill", 4, 0, {0x37, 8, 0x0F}, {8, 8, 8, T}},
        {"fill_count_in_next_byte", 4, 1, {0x07, 3, 8, 0x0F}, {T, 8, 8, 8}},
        {"player_colour_fill", 3, 0, {0x2A, 5, 0x0F}, {PO(5), PO(5), T}},
        {"player_colour_fill_next_byte", 3, 0, {0x0A, 2, 5, 0x0F}, {PO(5), PO(5), T}},
        {"shadow", 3, 0, {0x2B, 0x0F}, {S, S, T}},
        {"shadow_count_in_next_byte", 3, 0, {0x0B, 3, 0x0F}, {S, S, S}},
        {"outline_holds_one_pixel", 4, 0, {0x4E, 0x04, 9, 0x6E, 0x04, 9, 0x0F}, {T, 9, T, 9}},
        {"outline_span", 5, 0, {0x5E, 2, 0x04, 9, 0x7E, 1, 0x04, 9, 0x0F}, {T, T, 9, T, 9}},
        {"mirror_and_table_switches_draw_nothing", 2, 0, {0x0E, 0x1E, 0x2E, 0x3E, 0x8E, 0xFE, 0x04, 9, 0x0F}, {9, T}},
        {"end_of_row_ends_the_row", 3, 0, {0x04, 9, 0x0F, 0x04, 8}, {9, T, T}},
        {"data_end_ends_the_row", 3, 0, {0x04, 9}, {9, T, T}},
        {"fill_past_the_edge_is_cut", 2, 1, {0x37, 8, 0x0F}, {T, 8}},
        {"list_past_the_edge_is_cut", 2, 0, {0x10, 1, 2, 3, 4, 0x04, 5, 0x0F}, {1, 2}},
        {"left_space_past_the_edge", 2, 5, {0x04, 9, 0x0F}, {T, T}},
        {"list_cut_short_by_the_data", 3, 0, {0x04, 9, 0x0C, 5}, {9, T, T}},
        {"fill_without_its_index", 3, 0, {0x04, 9, 0x37}, {9, T, T}},
        {"count_byte_missing", 3, 0, {0x04, 9, 0x01}, {9, T, T}},
    };
}

class SlpCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(SlpCommandTest, DrawsItsRow) {
    const CommandCase& c = GetParam();
    // With a single row, its commands are the last bytes of the sprite, so the cases with missing
    // bytes really reach the end of the buffer.
    const Bytes sprite = hand_sprite({{c.width, {RowSpec{c.left, 0, c.commands}}}});
    const auto frames = Slp::decode(sprite, offset_table());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(codes_of(frames[0].picture, offset_table()), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Rows, SlpCommandTest, testing::ValuesIn(command_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(SlpDecode, LongCountsUseTheHighNibble) {
    // 0x12: list of 256 + 4; 0x13: skip of 256 + 1.
    Bytes commands{0x12, 4};
    // The 260 colours wrap in a byte, so pixel 259 holds code 3. The skip then covers pixels 260
    // to 516 and the single 77 lands on 517.
    for (int i = 0; i < 260; ++i) commands.push_back(static_cast<uint8_t>(i));
    for (uint8_t b : {0x13, 1, 0x04, 77, 0x0F}) commands.push_back(b);
    const auto frames = Slp::decode(hand_sprite({{600, {RowSpec{0, 0, commands}}}}), plain());
    ASSERT_EQ(frames.size(), 1u);
    const Image& pic = frames[0].picture;
    EXPECT_EQ(pic.pixel(259, 0), plain()[259 % 256]);
    EXPECT_EQ(pic.pixel(260 + 256, 0).a, 0);
    EXPECT_EQ(pic.pixel(260 + 257, 0), plain()[77]);
}

TEST(SlpDecode, EmptyRowsAreNotRead) {
    // Rows marked empty by either space stay clear even though their
    // commands would draw, and a bogus command offset is never followed.
    Bytes sprite = hand_sprite({{2,
                                 {RowSpec{0x8000, 0, {0x17, 3, 0x0F}}, RowSpec{0, 0x8000, {0x17, 3, 0x0F}},
                                  RowSpec{0x8000, 0x8000, {}}, RowSpec{0, 0, {0x27, 4, 0x0F}}}}});
    // Low 16 bits of the first frame's offset table position; adding 8 below reaches the entry of
    // its third row, the one marked empty on both sides.
    const std::size_t offsets = sprite[32] | sprite[33] << 8;
    put32(sprite, offsets + 8, 0xFFFFFFF0u);
    const auto frames = Slp::decode(sprite, plain());
    ASSERT_EQ(frames.size(), 1u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(frames[0].picture.pixel(x, y).a, 0);
    EXPECT_EQ(frames[0].picture.pixel(1, 3), plain()[4]);
    EXPECT_EQ(frames[0].hotspot_x, 5);
    EXPECT_EQ(frames[0].hotspot_y, -6);
}

TEST(SlpDecode, FrameLimit) {
    const RowSpec row{0, 0, {0x17, 1, 0x0F}};
    const Bytes sprite = hand_sprite({{1, {row}}, {1, {row}}, {1, {row}}});
    EXPECT_EQ(Slp::decode(sprite, plain(), 1).size(), 1u);
    EXPECT_EQ(Slp::decode(sprite, plain(), 0).size(), 0u);
    EXPECT_EQ(Slp::decode(sprite, plain(), 7).size(), 3u);
    EXPECT_EQ(Slp::decode(sprite, plain()).size(), 3u);
}

TEST(SlpDecode, FramesWithoutAreaGetOneClearPixel) {
    Bytes sprite = hand_sprite({{0, {RowSpec{}}}, {3, {}}, {-4, {RowSpec{}}}});
    const auto frames = Slp::decode(sprite, plain());
    ASSERT_EQ(frames.size(), 3u);
    const int widths[] = {0, 3, -4};
    const int heights[] = {1, 0, 1};
    // The stated sides are reported unchanged, even 0 and -4, while the picture is one clear
    // pixel. Such a frame doesn't end decoding: all three come back.
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(frames[f].width, widths[f]);
        EXPECT_EQ(frames[f].height, heights[f]);
        EXPECT_TRUE(frames[f].picture == Image(1, 1));
    }
}

TEST(SlpDecode, UnknownCommandStopsDecodingAtItsFrame) {
    test::LogCapture log;
    const RowSpec good{0, 0, {0x17, 1, 0x0F}};
    // 0x1F shares its low nibble with the end of row 0x0F, yet isn't taken for one. The second
    // frame is dropped whole and the third, though good, isn't reached.
    const Bytes sprite = hand_sprite({{1, {good}}, {1, {RowSpec{0, 0, {0x1F, 0x0F}}}}, {1, {good}}});
    EXPECT_EQ(Slp::decode(sprite, plain()).size(), 1u);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(), "unknown SLP command 31");
}

TEST(SlpDecode, DamagedHeadersStopAtTheFrameBefore) {
    test::LogCapture log;
    const RowSpec row{0, 0, {0x17, 1, 0x0F}};
    EXPECT_TRUE(Slp::decode(Bytes(31, 0), plain()).empty());
    EXPECT_TRUE(Slp::decode(hand_sprite({{1, {row}}}, -3), plain()).empty());
    // A count beyond the headers present.
    EXPECT_EQ(Slp::decode(hand_sprite({{1, {row}}}, 40), plain()).size(), 1u);

    Bytes big = hand_sprite({{1, {row}}, {1, {row}}});
    // The second frame's header starts at 64, so the first frame stays good and must come back.
    put32(big, 64 + 16, Slp::MAX_SIDE + 1);
    EXPECT_EQ(Slp::decode(big, plain()).size(), 1u);
    put32(big, 64 + 16, 4096);
    put32(big, 64 + 20, 4097);
    EXPECT_EQ(Slp::decode(big, plain()).size(), 1u);

    Bytes tables = hand_sprite({{1, {row}}, {1, {row}}});
    // The outline table would start two bytes before the end, but its single row needs four.
    put32(tables, 64 + 4, static_cast<uint32_t>(tables.size() - 2));
    EXPECT_EQ(Slp::decode(tables, plain()).size(), 1u);
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST(SlpLut, PlainHostileAndBuildingTables) {
    const auto palette = test::test_palette();
    const Slp::Lut plain_lut = Slp::lut(palette);
    const Slp::Lut red = Slp::lut(palette, Slp::RED);
    const Slp::Lut building = Slp::lut(palette, 0, Slp::BUILDING_SHADOW);
    const Pixel c16{16, 239, 112, 255};
    EXPECT_EQ(plain_lut[16], c16);
    EXPECT_EQ(plain_lut[Slp::PLAYER + 16], c16);
    EXPECT_EQ(red[16], c16);
    // Player codes move up by 32 entries in this table, 16 to 48, and stop at the last one: 250 +
    // 32 = 282 is held at 255.
    EXPECT_EQ(red[Slp::PLAYER + 16], plain_lut[48]);
    EXPECT_EQ(red[Slp::PLAYER + 250], plain_lut[255]);
    for (const auto* t : {&plain_lut, &red, &building}) EXPECT_EQ((*t)[Slp::SHADOW], Slp::SHADOW_RGBA);
    // Entries 0 and 206 turn into shadow in the building table, but 205 and the player code 206
    // keep their colours.
    EXPECT_EQ(building[0], Slp::SHADOW_RGBA);
    EXPECT_EQ(building[206], Slp::SHADOW_RGBA);
    EXPECT_EQ(building[205], plain_lut[205]);
    EXPECT_EQ(building[Slp::PLAYER + 206], plain_lut[206]);

    const Slp::Lut short_palette = Slp::lut(Bytes{1, 2, 3, 4, 5});
    // Five bytes hold one whole colour; the two left over don't make a partial entry, and entry 1
    // is opaque black.
    EXPECT_EQ(short_palette[0], (Pixel{1, 2, 3, 255}));
    EXPECT_EQ(short_palette[1], (Pixel{0, 0, 0, 255}));
}

struct PalCase {
    std::string name;
    std::string text;
    Bytes expect;
};

TEST(SlpReadPal, Cases) {
    // The first two words aren't checked, the third is the count, and three values follow per
    // colour. A bad or missing value gives an empty result instead of the colours read so far.
    const std::vector<PalCase> cases = {
        {"crlf", "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 5 6\r\n", {1, 2, 3, 4, 5, 6}},
        {"tabs_and_blank_runs", "JASC-PAL\n0100\n1\n\t7  8\t\t9\n", {7, 8, 9}},
        {"mark_not_checked", "x y 1 0 0 0", {0, 0, 0}},
        {"values_clamped", "JASC-PAL 0100 2 300 -5 +7 255 0 256", {255, 0, 7, 255, 0, 255}},
        {"extra_values_ignored", "JASC-PAL 0100 1 1 2 3 4 5", {1, 2, 3}},
        {"truncated", "JASC-PAL 0100 2 1 2 3 4", {}},
        {"not_a_number", "JASC-PAL 0100 1 1 2 x", {}},
        {"fraction", "JASC-PAL 0100 1 1 2 3.5", {}},
        {"no_count", "JASC-PAL 0100", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Slp::read_pal(c.text), c.expect) << c.name;

    std::string many = "JASC-PAL\n0100\n300\n";
    for (int i = 0; i < 300; ++i) many += "1 2 3\n";
    // A count above 256 is held there: 256 * 3 = 768 bytes out of the 900 values given.
    EXPECT_EQ(Slp::read_pal(many).size(), 768u);
}

TEST(SlpReadPal, WriterRoundTrip) {
    const auto palette = test::test_palette();
    const std::string text = PalWriter::text(palette);
    EXPECT_EQ(text.substr(0, 19), "JASC-PAL\r\n0100\r\n256");
    EXPECT_EQ(Slp::read_pal(text), palette);
    const Bytes sixteen(palette.begin(), palette.begin() + 48);
    EXPECT_EQ(Slp::read_pal(PalWriter::text(sixteen)), sixteen);
}

}  // namespace
}  // namespace quill
