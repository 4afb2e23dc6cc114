/*
 * Checks the generated sprites, terrain tiles and blend masks in memory, with no game folder
 * needed. Pictures are drawn as lists of ArtFrame and measured in two ways: opaque() looks at
 * their RGBA pixels, and count_codes() looks at the palette codes that the same frames get on
 * their way into a sprite. Those counts of team colour and shadow rest on the mapping the palette
 * tests pin down. The last test sends frames through the sprite writer and the decoder, so
 * drawing, quantising and file format must agree pixel for pixel.
 */
#include "sample_art/sample_art.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "formats/slp.h"
#include "formats/slp_writer.h"
#include "sample_art/blend_mask_art.h"
#include "sample_art/building_art.h"
#include "sample_art/sample_palette.h"
#include "sample_art/terrain_art.h"

namespace quill {
namespace {

// Counts fully opaque pixels; a partly transparent one adds nothing, so the result measures solid
// drawing and not picture size.
int opaque(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y).a == 255;
    return n;
}

struct Codes {
    int player = 0, shadow = 0, reserved = 0, zero = 0;
};

// Quantises through SampleArt::to_slp and sorts the codes by range. Team colour runs from PLAYER
// up to but not including SHADOW, so the split relies on PLAYER lying below SHADOW; the totals
// cover the whole list, not one frame.
Codes count_codes(const std::vector<ArtFrame>& frames) {
    Codes c;
    for (const SlpWriter::Frame& f : SampleArt::to_slp(frames)) {
        for (uint16_t code : f.codes) {
            c.player += code >= Slp::PLAYER && code < Slp::SHADOW;
            c.shadow += code == Slp::SHADOW;
            c.reserved += code == SamplePalette::RESERVED;
            c.zero += code == 0;
        }
    }
    return c;
}

TEST(SamplePalette, TeamColourAndReservedIndices) {
    const std::vector<uint8_t>& pal = SamplePalette::colours();
    ASSERT_EQ(pal.size(), 768u);
    // The team colour is palette 0..7; the hostile table shows it as 32..39, the red ramp.
    EXPECT_EQ(SamplePalette::index({Ramp::Player, 0}), 0);
    EXPECT_EQ(SamplePalette::index({Ramp::Player, 7}), 7);
    EXPECT_EQ(SamplePalette::index({Ramp::Red, 0}), 32);
    // Decoding code PLAYER + 5 with the red table must give shade 5 of the red ramp: the stored
    // code names a shade, and the table picks the player's colour.
    const Slp::Lut red = Slp::lut(pal, Slp::RED);
    EXPECT_EQ(red[Slp::PLAYER + 5], SamplePalette::pixel(Ramp::Red, 5));
    // No ramp shade lands on the index buildings draw as shadow, and every
    // ramp shade is its own colour.
    std::set<int> seen;
    for (int r = 0; r < static_cast<int>(Ramp::Count); ++r)
        for (int s = 0; s < SamplePalette::shades(static_cast<Ramp>(r)); ++s) {
            const int i = SamplePalette::index({static_cast<Ramp>(r), s});
            EXPECT_NE(i, SamplePalette::RESERVED);
            EXPECT_TRUE(seen.insert(i).second) << "ramp " << r << " shade " << s;
            EXPECT_LT(i, 256);
        }
}

TEST(SamplePalette, QuantisesExactlyAndKeepsTeamColourApart) {
    Image img(4, 1);
    img.set_pixel(0, 0, SamplePalette::pixel(Ramp::Player, 3));
    img.set_pixel(1, 0, Slp::SHADOW_RGBA);
    img.set_pixel(2, 0, SamplePalette::pixel(Ramp::Grass, 6));
    // Near the team blue but not on it: an ordinary colour, never team colour.
    Pixel near = SamplePalette::pixel(Ramp::Player, 4);
    // Three steps of red away from the team shade: the pixel must get a plain index above the team
    // range and below PLAYER, or art that merely resembles the team blue would change with the
    // player.
    near.r = static_cast<uint8_t>(near.r + 3);
    img.set_pixel(3, 0, near);
    const SlpWriter::Frame f = SamplePalette::to_slp({img, 0, 0});
    ASSERT_EQ(f.codes.size(), 4u);
    EXPECT_EQ(f.codes[0], Slp::PLAYER + 3);
    EXPECT_EQ(f.codes[1], Slp::SHADOW);
    EXPECT_EQ(f.codes[2], SamplePalette::index({Ramp::Grass, 6}));
    EXPECT_GT(f.codes[3], SamplePalette::PLAYER_LAST);
    EXPECT_LT(f.codes[3], Slp::PLAYER);
}

// Units: facing by facing, every frame drawn, team colour on them and a
// shadow under them, the same pixels every time.
TEST(SampleArt, UnitsComeInFacingsWithTeamColourAndShadow) {
    struct Case {
        ArtKind kind;
        ArtAction action;
        bool team;
    };
    const Case cases[] = {
        {ArtKind::Villager, ArtAction::Walk, true},    {ArtKind::Villager, ArtAction::Chop, true},
        {ArtKind::Swordsman, ArtAction::Attack, true}, {ArtKind::Archer, ArtAction::Attack, true},
        {ArtKind::Knight, ArtAction::Walk, true},      {ArtKind::Monk, ArtAction::Idle, true},
        {ArtKind::Wolf, ArtAction::Run, false},        {ArtKind::Deer, ArtAction::Die, false},
        {ArtKind::Ram, ArtAction::Attack, true},       {ArtKind::Galley, ArtAction::Walk, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Five facings of three frames give 15 pictures, stored facing by facing: index = facing *
        // 3 + frame. The fixed seed lets the second draw below be compared with this one.
        const ArtSpec order{.kind = c.kind, .action = c.action, .facings = 5, .frames = 3, .seed = 11};
        const std::vector<ArtFrame> frames = SampleArt::draw(order);
        ASSERT_EQ(frames.size(), 15u);
        for (const ArtFrame& f : frames) {
            EXPECT_GT(opaque(f.picture), 40);
            // The foot point lies within the drawing's reach.
            EXPECT_GE(f.hotspot_x, -4);
            EXPECT_LE(f.hotspot_x, f.picture.width() + 4);
            EXPECT_LE(f.hotspot_y, f.picture.height() + 8);
        }
        const Codes codes = count_codes(frames);
        // An equality, not an implication: it fails for a villager without team colour and also
        // for a wolf that has some.
        EXPECT_EQ(codes.player > 0, c.team);
        EXPECT_GT(codes.shadow, 0);
        EXPECT_EQ(codes.reserved, 0);
        EXPECT_EQ(codes.zero, 0);
        const std::vector<ArtFrame> again = SampleArt::draw(order);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].picture, again[i].picture);
            EXPECT_EQ(frames[i].hotspot_x, again[i].hotspot_x);
        }
        // Facings differ from each other, frames of a walk or swing too.
        EXPECT_FALSE(frames[0].picture == frames[6].picture);
        // Index 6 above is facing 2, frame 0, so that pair differs in facing alone; index 1 is
        // facing 0, frame 1, so this pair differs in frame alone.
        EXPECT_FALSE(frames[0].picture == frames[1].picture);
    }
}

TEST(SampleArt, KindsUseTheirDefaultCounts) {
    EXPECT_EQ(SampleArt::draw(ArtSpec{.kind = ArtKind::Oak}).size(), 14u);
    EXPECT_EQ(SampleArt::draw(ArtSpec{.kind = ArtKind::Pine}).size(), 8u);
    EXPECT_EQ(SampleArt::draw(ArtSpec{.kind = ArtKind::Bolt}).size(), 10u);
    EXPECT_EQ(SampleArt::draw(ArtSpec{.kind = ArtKind::Cursor}).size(), 20u);
    EXPECT_EQ(SampleArt::draw(ArtSpec{.kind = ArtKind::Wall}).size(), 5u);
    EXPECT_EQ(SampleArt::draw(ArtSpec{.kind = ArtKind::Foundation, .size = 2}).size(), 3u);
    EXPECT_EQ(SampleArt::draw(ArtSpec{.kind = ArtKind::FarmTiles, .variant = 3}).size(), 9u);
    EXPECT_EQ(SampleArt::default_frames(ArtSpec{.kind = ArtKind::Villager, .action = ArtAction::Walk}), 10);
    for (const ArtFrame& f : SampleArt::draw(ArtSpec{.kind = ArtKind::Marker})) EXPECT_GT(f.picture.width(), 1);
    // An arrow pointing down is taller than wide, one pointing left wider than tall.
    const std::vector<ArtFrame> bolt = SampleArt::draw(ArtSpec{.kind = ArtKind::Bolt});
    EXPECT_GT(bolt.front().picture.height(), bolt.front().picture.width());
    EXPECT_GT(bolt[4].picture.width(), bolt[4].picture.height());
}

TEST(BuildingArt, StylesStagesAndRubble) {
    std::vector<Image> styles;
    for (int s = 0; s < 5; ++s) {
        const std::vector<ArtFrame> tc = SampleArt::draw(ArtSpec{.kind = ArtKind::TownCenter, .style = s});
        ASSERT_EQ(tc.size(), 1u);
        for (const Image& other : styles) EXPECT_FALSE(other == tc[0].picture);
        styles.push_back(tc[0].picture);
        // Team colour flies on it; the hotspot is the footprint's centre, near the bottom.
        EXPECT_GT(count_codes(tc).player, 0);
        EXPECT_GT(tc[0].hotspot_y, tc[0].picture.height() / 2);
    }
    const ArtSpec house{.kind = ArtKind::House, .style = 2};
    const std::vector<ArtFrame> site = BuildingArt::construction(house);
    ASSERT_EQ(site.size(), 3u);
    const ArtFrame done = SampleArt::draw(house).at(0);
    // The site grows from flat ground to the finished house; the bare site
    // rises no higher than its stakes above the footprint's far corner.
    EXPECT_LT(opaque(site[0].picture), opaque(site[1].picture));
    EXPECT_LT(opaque(site[1].picture), opaque(site[2].picture));
    EXPECT_LT(opaque(site[2].picture), opaque(done.picture));
    // A two-tile footprint reaches 2 * 24 = 48 rows from its centre to the far corner, and the
    // limit of 60 leaves 12 rows for the stakes.
    EXPECT_LT(site[0].hotspot_y, 2 * 24 + 12);
    const std::vector<ArtFrame> walls = SampleArt::draw(ArtSpec{.kind = ArtKind::Wall});
    for (std::size_t i = 0; i < walls.size(); ++i)
        for (std::size_t j = i + 1; j < walls.size(); ++j) EXPECT_FALSE(walls[i].picture == walls[j].picture);
    const ArtFrame rubble = SampleArt::draw(ArtSpec{.kind = ArtKind::Rubble, .size = 3}).at(0);
    EXPECT_LT(rubble.picture.height(), 3 * 49 + 20);
}

TEST(BuildingArt, PiecesComposeBackToThePicture) {
    const ArtFrame tc = SampleArt::draw(ArtSpec{.kind = ArtKind::TownCenter, .style = 1, .age = 2}).at(0);
    const std::vector<ArtFrame> parts = BuildingArt::pieces(tc, 7);
    ASSERT_EQ(parts.size(), 7u);
    Image again(tc.picture.width(), tc.picture.height());
    // The offset lays the piece's hotspot on the building's: with hotspots (100, 80) and (30, 50)
    // the piece goes to (70, 30). The pieces may not share translucent pixels, because such a
    // pixel would be blended twice and no longer equal the original.
    for (const ArtFrame& p : parts) again.blend(p.picture, tc.hotspot_x - p.hotspot_x, tc.hotspot_y - p.hotspot_y);
    EXPECT_EQ(again, tc.picture);
}

TEST(TerrainArt, TilesFillTheDiamondAndJoinWithoutSeams) {
    for (int terrain : {0, 1, 2}) {
        SCOPED_TRACE(terrain);
        const std::vector<ArtFrame> tiles = TerrainArt::tiles(terrain);
        ASSERT_EQ(tiles.size(), 100u);
        for (const ArtFrame& t : {tiles[0], tiles[57]}) {
            ASSERT_EQ(t.picture.width(), TerrainArt::TW);
            ASSERT_EQ(t.picture.height(), TerrainArt::TH);
            EXPECT_EQ(opaque(t.picture), TerrainArt::PIXELS);
        }
        // The frame of cell (x, y) is (x mod 10) * 10 + (-y mod 10). Neighbours
        // across each side share their edge pixels, the period's wrap included.
        auto frame = [](int x, int y) { return ((x % 10 + 10) % 10) * 10 + ((-y % 10) + 10) % 10; };
        int compared = 0, differ = 0;
        // x 9 and y 0 are the cells at the wrap: cell (9, 0) is frame 90, its neighbour (10, 0) is
        // frame 0 and (9, 1) is frame 99. x 3 and y 4 are ordinary inner cells.
        for (int x : {3, 9})
            for (int y : {4, 0}) {
                const Image& a = tiles[frame(x, y)].picture;
                for (const auto& [nx, ny, dx, dy] : {std::tuple{x + 1, y, 48, 24}, std::tuple{x, y + 1, -48, 24}}) {
                    const Image& b = tiles[frame(nx, ny)].picture;
                    for (int py = 0; py < TerrainArt::TH; ++py)
                        for (int px = 0; px < TerrainArt::TW; ++px) {
                            // A pixel counts when it lies in both diamonds. The test must come
                            // before the reads, as px - dx can be negative or past the neighbour's
                            // width.
                            if (!TerrainArt::inside(px, py) || !TerrainArt::inside(px - dx, py - dy)) continue;
                            const Pixel p = a.pixel(px, py), q = b.pixel(px - dx, py - dy);
                            ++compared;
                            differ += !(p == q);
                        }
                }
            }
        // Without this floor, a wrong offset that left no shared pixels would pass with nothing
        // compared.
        EXPECT_GT(compared, 100);
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(count_codes(tiles).player, 0);
    }
    EXPECT_TRUE(TerrainArt::tiles(99, 1).size() == 1u);
}

TEST(BlendMaskArt, MasksReachInFromTheirSides) {
    // The arguments are mode, then mask. The result holds one value per pixel of the diamond, row
    // by row without padding; 128 keeps the cell's own ground and low values let the neighbour
    // through.
    const std::vector<uint8_t> lr = BlendMaskArt::values(1, 0);
    ASSERT_EQ(lr.size(), static_cast<std::size_t>(TerrainArt::PIXELS));
    for (uint8_t v : lr) EXPECT_LE(v, 128);
    // Row 24 runs from the left corner (x 0) to the right corner (x 96).
    auto at = [](const std::vector<uint8_t>& v, int x, int y) {
        // k counts the values in the rows above y, n is the width of row y, and the row starts at
        // x = 48 - n / 2. For (70, 36): 2028 values come before, n = 97 - 4 * 12 = 49, the row
        // starts at x 24, so the index is 2028 + 46 = 2074. The caller must pick an x inside the
        // row.
        std::size_t k = 0;
        for (int r = 0; r < y; ++r) k += r < 24 ? 1 + 4 * r : r == 24 ? 97 : 97 - 4 * (r - 24);
        const int n = y < 24 ? 1 + 4 * y : y == 24 ? 97 : 97 - 4 * (y - 24);
        return v[k + static_cast<std::size_t>(x - (48 - n / 2))];
    };
    EXPECT_LT(at(lr, 70, 36), 40);   // on the lower-right side: the neighbour shows
    EXPECT_EQ(at(lr, 26, 12), 128);  // the upper-left side: untouched
    const std::vector<uint8_t> all = BlendMaskArt::values(1, 30);
    EXPECT_LT(at(all, 26, 12), 40);
    EXPECT_LT(at(all, 70, 36), 40);
    EXPECT_GT(at(all, 48, 24), 100);
    const std::vector<uint8_t> top = BlendMaskArt::values(0, 18);
    EXPECT_LT(at(top, 48, 1), 40);
    EXPECT_EQ(at(top, 48, 47), 128);
    // Variations of one side differ, modes differ.
    EXPECT_NE(BlendMaskArt::values(2, 0), BlendMaskArt::values(2, 1));
    EXPECT_NE(BlendMaskArt::values(0, 0), BlendMaskArt::values(4, 0));

    const std::vector<uint8_t> file = BlendMaskArt::file();
    const std::size_t P = TerrainArt::PIXELS, T = BlendMaskArt::TILES, M = BlendMaskArt::MODES;
    // Layout: 8 bytes with the mode and mask counts, then for each mode a 4-byte pixel count, T
    // bytes, 4 * P bytes and T masks of P values.
    ASSERT_EQ(file.size(), 8 + M * (4 + T + 4 * P + T * P));
    EXPECT_EQ(file[0], M);
    EXPECT_EQ(file[4], T);
    // Steps over the header and the whole of mode 0. The pixel count found there is read from two
    // bytes, low first, since 2353 does not fit in one.
    const std::size_t mode1 = 8 + (4 + T + 4 * P + T * P);
    EXPECT_EQ(file[mode1] | file[mode1 + 1] << 8, static_cast<int>(P));
    EXPECT_TRUE(std::equal(lr.begin(), lr.end(), file.begin() + static_cast<std::ptrdiff_t>(mode1 + 4 + T + 4 * P)));
}

// What the import will decode is what was drawn, through the real writer and reader.
TEST(SampleArt, SurvivesTheSpriteWriterAndReader) {
    std::vector<ArtFrame> frames = SampleArt::draw(
        ArtSpec{.kind = ArtKind::Villager, .action = ArtAction::Mine, .facings = 2, .frames = 2});
    for (ArtFrame& f : SampleArt::draw(ArtSpec{.kind = ArtKind::Barracks, .style = 3})) frames.push_back(std::move(f));
    const std::vector<SlpWriter::Frame> slp = SampleArt::to_slp(frames);
    const std::optional<std::vector<uint8_t>> bytes = SlpWriter::write(slp);
    ASSERT_TRUE(bytes.has_value());
    const Slp::Lut lut = Slp::lut(SamplePalette::colours());
    const std::vector<SlpFrame> back = Slp::decode(*bytes, lut);
    ASSERT_EQ(back.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(back[i].hotspot_x, frames[i].hotspot_x);
        EXPECT_EQ(back[i].hotspot_y, frames[i].hotspot_y);
        // Compares with the writer's own rendering of the codes first: if this fails, writer and
        // reader disagree about the format; if just the next check fails, the colours changed in
        // quantising.
        EXPECT_EQ(back[i].picture, SlpWriter::render(slp[i], lut));
        // Drawn in palette colours, so nothing changes on the way but team colour's table.
        EXPECT_EQ(back[i].picture, frames[i].picture);
    }
}

}  // namespace
}  // namespace quill
