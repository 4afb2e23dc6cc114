/*
 * Packs small made-up frames into PNG sheets through Sheets and checks both the returned JSON
 * record and the pixels read back from disk. frame and frames_of build pictures whose colours
 * encode frame number and position, so expect_layout can tell a shifted or swapped frame from a
 * correct one. Grids, strips, tiles and composed pictures are covered in turn, followed by
 * byte-for-byte repeatability, size limits and failed writes. Frames are placed with a clear ring
 * one pixel wide around them, which explains the +1 and +2 in the expected numbers.
 */
#include "importer/sheets.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/files.h"
#include "support/sprite_fixtures.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

struct Size {
    int w, h;
};

// A frame as the decoder gives it: a w by h opaque picture whose pixels say
// which frame and where they are, or 1 by 1 transparent for a size <= 0.
SlpFrame frame(int w, int h, int hx = 0, int hy = 0, uint8_t id = 1) {
    // The stated size is kept even when it is zero or negative; only the picture falls back to 1
    // by 1. Stated size and picture can therefore disagree, and the tests rely on that.
    SlpFrame f{w, h, hx, hy, {}};
    if (w <= 0 || h <= 0) {
        f.picture = Sheets::blank(1, 1);
        return f;
    }
    f.picture = Image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.picture.set_pixel(x, y, {id, uint8_t(x), uint8_t(y), 255});
    return f;
}

// Frame i gets hotspot (i, i + 1) and id i + 1, so frames of equal size still differ and swapped
// hotspot axes show up in the record.
std::vector<SlpFrame> frames_of(const std::vector<Size>& sizes) {
    std::vector<SlpFrame> out;
    for (size_t i = 0; i < sizes.size(); ++i)
        out.push_back(frame(sizes[i].w, sizes[i].h, int(i), int(i) + 1, uint8_t(i + 1)));
    return out;
}

// Each placed frame shows its own pixels inside its rectangle; every other
// pixel of the sheet (the PAD rings included) is fully transparent.
void expect_layout(const Image& sheet, const std::vector<std::pair<const SlpFrame*, Vec2i>>& placed) {
    // One mark per sheet pixel, set where a frame lies. What stays unmarked after the first pass
    // has to be transparent in the second.
    std::vector<uint8_t> covered(size_t(sheet.width()) * sheet.height());
    for (auto [f, at] : placed) {
        for (int y = 0; y < std::max(f->height, 0); ++y) {
            for (int x = 0; x < std::max(f->width, 0); ++x) {
                // Checked before the write into covered, since a position off the sheet would
                // index outside the vector. A failed ASSERT leaves this helper only, and the
                // calling test carries on.
                ASSERT_TRUE(sheet.contains(at.x + x, at.y + y));
                covered[size_t(at.y + y) * sheet.width() + at.x + x] = 1;
                ASSERT_EQ(sheet.pixel(at.x + x, at.y + y), f->picture.pixel(x, y)) << at.x + x << "," << at.y + y;
            }
        }
    }
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (!covered[size_t(y) * sheet.width() + x]) {
                ASSERT_EQ(sheet.pixel(x, y).a, 0) << x << "," << y;
            }
}

Image load(const fs::path& p) {
    auto img = Image::load_png(p.string());
    EXPECT_TRUE(img.has_value()) << p;
    // An unreadable PNG gives an empty image, so the caller's size checks fail instead of
    // dereferencing nothing.
    return img ? *img : Image{};
}

// One animation call with its expected outcome: sizes and rows go in, fpa is the frames placed in
// each row, cw by ch the cell with its padding, and sheet the size of the PNG.
struct AnimCase {
    const char* name;
    std::vector<Size> sizes;
    int rows;
    int fpa, cw, ch;
    Size sheet;
};

TEST(SheetsTest, AnimationGridRecordAndLayout) {
    // The cell is the largest width and height plus 2, and fpa is the frame count divided by rows,
    // rounded down. In the first case 5 and 6 give a 7 by 8 cell, and 4 frames in 2 rows give a 14
    // by 16 sheet. With no frames the width would be 0 and is raised to 1, while 5 rows of height
    // 2 still make 10.
    const std::vector<AnimCase> cases = {
        {"two by two", {{3, 4}, {5, 2}, {1, 1}, {4, 6}}, 2, 2, 7, 8, {14, 16}},
        // The eleventh frame is not placed but its size sets the cell.
        {"leftover counts",
         {{2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {9, 7}},
         5,
         2,
         11,
         9,
         {22, 45}},
        {"zero width", {{0, 5}, {3, 3}}, 1, 2, 5, 7, {10, 7}},
        {"negative counts as zero", {{-4, -4}, {2, 2}}, 2, 1, 4, 4, {4, 8}},
        {"empty", {}, 5, 0, 2, 2, {1, 10}},
    };
    test::TempDir dir;
    for (const AnimCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto frames = frames_of(c.sizes);
        auto rec = Sheets::animation(frames, c.rows, dir / "a.png");
        ASSERT_TRUE(rec) << rec.error();
        EXPECT_EQ((*rec)["fpa"], c.fpa);
        EXPECT_EQ((*rec)["angles"], c.rows);
        EXPECT_EQ((*rec)["cw"], c.cw);
        EXPECT_EQ((*rec)["ch"], c.ch);
        EXPECT_EQ((*rec)["pad"], 1);
        // Six keys and no more: the file name is not among them, because with_file adds it later.
        EXPECT_EQ(rec->size(), 6u);
        ASSERT_EQ((*rec)["frames"].size(), size_t(c.rows));
        Image sheet = load(dir / "a.png");
        EXPECT_EQ(sheet.width(), c.sheet.w);
        EXPECT_EQ(sheet.height(), c.sheet.h);
        std::vector<std::pair<const SlpFrame*, Vec2i>> placed;
        for (int a = 0; a < c.rows; ++a) {
            ASSERT_EQ((*rec)["frames"][a].size(), size_t(c.fpa));
            for (int k = 0; k < c.fpa; ++k) {
                // Frames run row by row, so row a starts at frame a * fpa.
                const SlpFrame& f = frames[size_t(a * c.fpa + k)];
                // Negative sizes are recorded as 0, while the hotspot is passed through unchanged.
                const JsonValue want = {std::max(f.width, 0), std::max(f.height, 0), f.hotspot_x, f.hotspot_y};
                EXPECT_EQ((*rec)["frames"][a][k], want);
                // The +1 steps over the padding. In the first case the last frame, a = 1 and k =
                // 1, lands at (8, 9).
                placed.push_back({&f, {k * c.cw + 1, a * c.ch + 1}});
            }
        }
        expect_layout(sheet, placed);
    }
}

TEST(SheetsTest, AnimationImagesTakeSizesFromPictures) {
    test::TempDir dir;
    std::vector<SlpFrame> frames;
    for (int i = 0; i < 7; ++i) {
        SlpFrame f = frame(2 + i, 3, i, i, uint8_t(i + 1));
        f.width = 99;  // composed frames state nothing; the picture decides
        frames.push_back(std::move(f));
    }
    auto rec = Sheets::animation_images(frames, 2, 3, dir / "c.png");
    ASSERT_TRUE(rec);
    EXPECT_EQ((*rec)["fpa"], 3);
    EXPECT_EQ((*rec)["cw"], 10);  // the seventh picture, 8 wide, counts
    // Row 1, column 2 is frame 1 * 3 + 2 = 5, whose picture is 2 + 5 = 7 wide, not the stated 99.
    EXPECT_EQ((*rec)["frames"][1][2], JsonValue::array({7, 3, 5, 5}));

    // Three rows of three need nine frames and there are seven. The call must fail before it
    // creates the file.
    auto short_of_frames = Sheets::animation_images(frames, 3, 3, dir / "d.png");
    EXPECT_FALSE(short_of_frames);
    EXPECT_NE(short_of_frames.error().find("only 7 frames"), std::string::npos) << short_of_frames.error();
    EXPECT_FALSE(fs::exists(dir / "d.png"));
    // With zero rows there is no frame count per row to work out, so the call is refused.
    EXPECT_FALSE(Sheets::animation(frames, 0, dir / "d.png"));
}

TEST(SheetsTest, StripItemsAndLayout) {
    test::TempDir dir;
    auto frames = frames_of({{10, 4}, {20, 6}, {0, 3}});
    auto items = Sheets::strip(frames, dir / "s.png");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    // Comparing the dumped text fixes the order of the keys as well as their values.
    EXPECT_EQ(Json::dump((*items)[0]), R"({"x":1,"y":1,"w":10,"h":4,"hx":0,"hy":1})");
    // Each frame takes its width plus 2, so x goes 1, then 1 + 10 + 2 = 13, then 13 + 20 + 2 = 35.
    // The frame of width 0 still keeps its padding, which makes the sheet 36 wide.
    EXPECT_EQ((*items)[1]["x"], 13);
    EXPECT_EQ((*items)[2]["x"], 35);
    EXPECT_EQ((*items)[2]["w"], 0);
    Image sheet = load(dir / "s.png");
    EXPECT_EQ(sheet.width(), 36);
    EXPECT_EQ(sheet.height(), 8);
    expect_layout(sheet, {{&frames[0], {1, 1}}, {&frames[1], {13, 1}}, {&frames[2], {35, 1}}});

    // Frames 10 and 20 wide make a strip 34 wide; none makes 1 by 2.
    ASSERT_TRUE(Sheets::strip(std::span(frames).first(2), dir / "s2.png"));
    EXPECT_EQ(load(dir / "s2.png").width(), 34);
    auto none = Sheets::strip({}, dir / "e.png");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(load(dir / "e.png").size(), (Vec2i{1, 2}));
}

TEST(SheetsTest, DecodedSpritePacksAsDecoded) {
    // The decoder's frames as they come, a frame of size 0 and one 4096 wide among them.
    const auto shapes = test::shape_frames();
    // Written and decoded again so that the strip receives real decoder output. The count check
    // below matters because the loop indexes shapes and frames together.
    const auto bytes = SlpWriter::write(shapes);
    ASSERT_TRUE(bytes);
    const auto frames = Slp::decode(*bytes, Slp::lut(test::test_palette()));
    ASSERT_EQ(frames.size(), shapes.size());
    test::TempDir dir;
    auto items = Sheets::strip(frames, dir / "m.png");
    ASSERT_TRUE(items);
    std::vector<std::pair<const SlpFrame*, Vec2i>> placed;
    for (size_t i = 0; i < frames.size(); ++i) {
        const JsonValue& it = (*items)[i];
        EXPECT_EQ(it["w"], shapes[i].width);
        EXPECT_EQ(it["hx"], shapes[i].hotspot_x);
        // Positions come from the returned record, so the layout check also proves that the record
        // matches the sheet.
        placed.push_back({&frames[i], {it["x"].get<int>(), it["y"].get<int>()}});
    }
    expect_layout(load(dir / "m.png"), placed);
}

// One tile_grid call: rows 0 means as many as the frames need, an empty tile leaves the size to
// the frames, and placed counts the frames that fit the grid.
struct TileCase {
    const char* name;
    int count, cols, rows;
    Vec2i tile;
    Size sheet;
    int placed;
};

TEST(SheetsTest, TileGridRecordAndLayout) {
    // Tiles of 4 by 2 make cells of 6 by 4. Seven frames in 3 columns need 3 rows, hence 18 by 12;
    // ten by ten cells give 60 by 40 even with only 5 frames.
    const std::vector<TileCase> cases = {
        {"rows as needed", 7, 3, 0, {}, {18, 12}, 7},
        {"first nine of eleven", 11, 3, 3, {}, {18, 12}, 9},
        {"fixed ten by ten", 5, 10, 10, {4, 2}, {60, 40}, 5},
    };
    test::TempDir dir;
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SlpFrame> frames;
        for (int i = 0; i < c.count; ++i) frames.push_back(frame(4, 2, 2, 1, uint8_t(i + 1)));
        frames[1] = frame(6, 5, 0, 0, 200);  // larger than a tile: cut to it
        auto rec = Sheets::tile_grid(frames, c.cols, dir / "t.png", c.tile, c.rows);
        ASSERT_TRUE(rec);
        // "frames" holds the number passed in, not the number placed: the second case records 11
        // though 9 fit.
        EXPECT_EQ(Json::dump(*rec), R"({"cols":)" + std::to_string(c.cols) + R"(,"frames":)" + std::to_string(c.count) +
                                        R"(,"tw":4,"th":2,"cw":6,"ch":4,"pad":1})");
        Image sheet = load(dir / "t.png");
        EXPECT_EQ(sheet.width(), c.sheet.w);
        EXPECT_EQ(sheet.height(), c.sheet.h);
        // The picture stays 6 by 5; shrinking the stated size makes expect_layout compare just its
        // top left 4 by 2 part, which is what the sheet should show.
        frames[1].width = 4;
        frames[1].height = 2;
        std::vector<std::pair<const SlpFrame*, Vec2i>> placed;
        for (int i = 0; i < c.placed; ++i) {
            // Cells are 6 by 4 here, so with 3 columns frame 4 sits at (1 * 6 + 1, 1 * 4 + 1) =
            // (7, 5).
            placed.push_back({&frames[size_t(i)], {i % c.cols * 6 + 1, i / c.cols * 4 + 1}});
        }
        expect_layout(sheet, placed);
    }
}

TEST(SheetsTest, ComposedPictureAndRecord) {
    // Hotspots differ: the origin lands on the largest hotspot, the first
    // frame lies under the second.
    SlpFrame low = frame(4, 4, 1, 3, 10);
    SlpFrame high = frame(2, 2, 2, 1, 20);
    high.picture.fill({0, 0, 255, 128});
    // The null piece has to be skipped entirely; counting its offset of 50 would stretch the box.
    const SheetPiece pieces[] = {{&low, {0, 0}}, {nullptr, {50, 50}}, {&high, {0, 0}}};
    auto pic = Sheets::compose(pieces);
    ASSERT_TRUE(pic);
    // The origin is at (2, 3), so the lower frame starts at (1, 0) and the upper one at (0, 2).
    // Together they span 5 by 4.
    EXPECT_EQ(pic->width, 5);
    EXPECT_EQ(pic->height, 4);
    EXPECT_EQ(pic->hotspot_x, 2);
    EXPECT_EQ(pic->hotspot_y, 3);
    EXPECT_EQ(pic->picture.pixel(0, 2), (Pixel{0, 0, 255, 128}));  // only the upper frame
    EXPECT_EQ(pic->picture.pixel(2, 0), (Pixel{10, 1, 0, 255}));   // only the lower one
    // The lower pixel is (10, 0, 2) and the upper one blue at alpha 128: red is 10 * 127 / 255,
    // about 5, and blue is (255 * 128 + 2 * 127) / 255, about 129.
    EXPECT_EQ(pic->picture.pixel(1, 2), (Pixel{5, 0, 129, 255}));  // blended
    EXPECT_EQ(pic->picture.pixel(0, 0), (Pixel{}));                // in the box, under neither
    // Offsets move a piece; the box grows to hold it.
    const SheetPiece moved[] = {{&low, {0, 0}}, {&high, {10, -5}}};
    auto wide = Sheets::compose(moved);
    ASSERT_TRUE(wide);
    // Seen from the origin, the lower frame covers x -1 to 2 and y -3 to 0, the moved one x 8 to 9
    // and y -6 to -5. That spans 11 by 7 with the origin at (1, 6).
    EXPECT_EQ(wide->picture.size(), (Vec2i{11, 7}));
    EXPECT_EQ(wide->hotspot_x, 1);
    EXPECT_EQ(wide->hotspot_y, 6);
    EXPECT_FALSE(Sheets::compose({}));

    test::TempDir dir;
    auto rec = Sheets::picture(*pic, dir / "b_tc.png");
    ASSERT_TRUE(rec);
    EXPECT_EQ(Json::dump(Sheets::with_file("b_tc.png", *rec)), R"({"file":"b_tc.png","w":5,"h":4,"hx":2,"hy":3})");
    EXPECT_EQ(load(dir / "b_tc.png"), pic->picture);
}

TEST(SheetsTest, SameFramesGiveIdenticalBytes) {
    test::TempDir dir;
    auto frames = frames_of({{7, 9}, {3, 12}, {8, 2}, {5, 5}, {1, 1}, {6, 6}});
    ASSERT_TRUE(Sheets::animation(frames, 3, dir / "one.png"));
    // A copy has the same content at other addresses, so the output may depend on nothing but the
    // frames.
    auto copy = frames;
    ASSERT_TRUE(Sheets::animation(copy, 3, dir / "two.png"));
    auto a = Files::read_bytes(dir / "one.png", 1 << 20);
    auto b = Files::read_bytes(dir / "two.png", 1 << 20);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // The record puts "file" first and keeps the rest in order.
    auto rec = Sheets::animation(frames, 3, dir / "one.png");
    JsonValue filed = Sheets::with_file("a_x.png", *rec);
    // A key added afterwards goes to the end, which the list below checks together with "file" at
    // the front.
    filed["dur"] = 0.05;
    std::vector<std::string> keys;
    for (const auto& [k, v] : filed.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "fpa", "angles", "cw", "ch", "pad", "frames", "dur"}));
}

TEST(SheetsTest, OversizeIsRefusedAndWritesNothing) {
    test::TempDir dir;
    // Stated sizes come from the player's files; a tiny picture can claim
    // an enormous frame.
    auto big = frame(1, 1);
    // Adding the padding to INT_MAX does not fit an int, so this also tests that sizes are summed
    // in a wider type before the check.
    big.width = INT_MAX;
    big.height = INT_MAX;
    // Each 1 by 1 frame takes 3 pixels with its padding, so 9000 of them side by side would be
    // 27000 wide.
    std::vector<SlpFrame> many(9000, frame(1, 1));
    // Negating INT_MIN does not fit an int either; measured from the origin this frame starts
    // 2147483648 pixels to the right.
    SlpFrame far = frame(2, 2, INT_MIN, 0);
    SlpFrame near = frame(2, 2, 0, 0);
    const SheetPiece spread[] = {{&far, {0, 0}}, {&near, {0, 0}}};
    struct Case {
        const char* name;
        std::function<std::string()> run;  // the failure's text
    } cases[] = {
        {"animation", [&] { return Sheets::animation(std::span(&big, 1), 1, dir / "x.png").error(); }},
        {"strip width", [&] { return Sheets::strip(many, dir / "x.png").error(); }},
        {"strip height", [&] { return Sheets::strip(std::span(&big, 1), dir / "x.png").error(); }},
        {"tile grid", [&] { return Sheets::tile_grid(many, 9000, dir / "x.png").error(); }},
        {"tile rows",
         [&] {
             return Sheets::tile_grid({}, 1, dir / "x.png", {1, 1}, INT_MAX).error();
         }},
        {"area",
         [&] {
             std::vector<SlpFrame> sq(2, frame(1, 1));
             // One large frame sets the cell for both: 9002 by 9002, so the sheet would be 18004
             // by 9002, about 162 million pixels.
             sq[0].width = sq[0].height = 9000;
             return Sheets::animation(sq, 1, dir / "x.png").error();
         }},
        {"compose", [&] { return Sheets::compose(spread).error(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = c.run();
        EXPECT_NE(error.find("limit"), std::string::npos) << error;
    }
    // Refusal has to come before any file is opened, so not even a partial one may remain.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(SheetsTest, FailedWriteKeepsTheOldSheet) {
    test::TempDir dir;
    const fs::path path = dir / "sub" / "r_stone.png";
    // The folder "sub" does not exist yet, so this first write also shows that strip creates it.
    ASSERT_TRUE(Sheets::strip(frames_of({{3, 3}}), path));
    const auto old_bytes = Files::read_bytes(path, 1 << 20);
    Files::set_fail_before_rename_for_test(true);
    auto failed = Sheets::strip(frames_of({{5, 5}}), path);
    // The switch is global, so it is turned off before any assertion can end the test.
    Files::set_fail_before_rename_for_test(false);
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.error().find("cannot write"), std::string::npos);
    // The new sheet is written beside the old one and renamed over it at the end. A failure before
    // the rename leaves the old bytes in place, and the .part file is cleaned up.
    EXPECT_EQ(Files::read_bytes(path, 1 << 20), old_bytes);
    EXPECT_FALSE(fs::exists(path.string() + ".part"));
    ASSERT_TRUE(Sheets::strip(frames_of({{5, 5}}), path));
    // 5 plus 2 of padding; the old sheet was 5 wide, so the retry really replaced it.
    EXPECT_EQ(load(path).width(), 7);
}

// A walking figure in five facings of six frames: one row a facing.
TEST(SheetsTest, WalkSheetHoldsAFacingARow) {
    test::TempDir dir;
    const fs::path path = dir / "walk.png";
    auto rec = Sheets::animation(test::walking_figure(), 5, path);
    ASSERT_TRUE(rec);
    // Cells are 18 by 26, so the largest frame of the figure is 16 by 24 before padding.
    EXPECT_EQ(load(path).size(), (Vec2i{6 * 18, 5 * 26}));
}

}  // namespace
}  // namespace quill
