#include "ui/flags.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/json.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

// An atlas of three 4x2 cells in two columns: red "aa", green "xx", blue "bb".
void write_atlas(const test::TempDir& dir, bool with_index) {
    Image atlas(8, 4);
    const Pixel colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 3; ++i) {
        Image cell(4, 2, colours[i]);
        atlas.paste(cell, (i % 2) * 4, (i / 2) * 2);
    }
    ASSERT_TRUE(atlas.save_png((dir / "flags.png").string()));
    if (with_index) {
        ASSERT_TRUE(Files::write_atomic(dir / "flags.json", R"({"codes":["aa","XX","bb"],"cols":2,"cw":4,"ch":2})"));
    }
}

class FlagsTest : public ::testing::Test {
protected:
    void TearDown() override { Flags::set_folder({}); }
    test::TempDir dir;
};

TEST_F(FlagsTest, CutsCellsByCodeAndFallsBackToXx) {
    write_atlas(dir, true);
    Flags::set_folder(dir.path());
    auto aa = Flags::icon("AA");
    EXPECT_EQ(aa, Flags::icon("aa"));  // the same picture, cut once
    EXPECT_EQ(aa->size(), (Vec2i{4, 2}));
    EXPECT_EQ(aa->image().pixel(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(Flags::icon("bb")->image().pixel(3, 1), (Pixel{0, 0, 255, 255}));  // second row
    EXPECT_NE(Flags::icon("bb"), aa);
    EXPECT_EQ(Flags::icon("zz"), Flags::icon("xx"));
    EXPECT_EQ(Flags::icon("")->image().pixel(0, 0), (Pixel{0, 255, 0, 255}));
    auto pirate = Flags::icon("PiRaTe");
    EXPECT_EQ(pirate, Flags::icon("pirate"));
    EXPECT_EQ(pirate->size(), (Vec2i{Flags::PIRATE_W, Flags::PIRATE_H}));
}

TEST_F(FlagsTest, WithoutAnIndexEveryCodeShowsTheFirstCell) {
    write_atlas(dir, false);
    Image big(96, 72, Pixel{9, 9, 9, 255});
    ASSERT_TRUE(big.save_png((dir / "flags.png").string()));
    Flags::set_folder(dir.path());
    auto nl = Flags::icon("nl");
    EXPECT_EQ(nl->size(), (Vec2i{48, 36}));
    EXPECT_EQ(nl, Flags::icon("de"));
    ASSERT_TRUE(Files::write_atomic(dir / "flags.json", "[1,2]"));
    Flags::set_folder(dir.path());
    EXPECT_EQ(Flags::icon("nl")->size(), (Vec2i{48, 36}));
}

TEST_F(FlagsTest, ThePackagedAtlasHoldsXxAndDistinctFlags) {
    Flags::set_folder(std::filesystem::path(QUILL_BINARY_DIR) / "assets");
    std::optional<JsonValue> index = Json::read_file(std::filesystem::path(QUILL_BINARY_DIR) / "assets/flags.json");
    ASSERT_TRUE(index);
    std::vector<std::string> codes;
    for (const JsonValue& c : (*index)["codes"]) codes.push_back(c.get<std::string>());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "xx"), codes.end());
    EXPECT_GE(codes.size(), 50u);
    // Neighbours in the atlas are different drawings, not empty cells.
    auto nl = Flags::icon("nl"), fr = Flags::icon("FR");
    EXPECT_NE(nl->image().pixel(24, 2), fr->image().pixel(24, 2));
    EXPECT_EQ(nl->image().pixel(24, 2).a, 255);
    EXPECT_EQ(nl->image().pixel(24, 2), (Pixel{0xAE, 0x1C, 0x28, 255}));
}

TEST(Flags, ThePirateFlagIsASkullOverCrossedBones) {
    Image p = Flags::pirate();
    const Pixel dark{10, 10, 13, 255}, bone{242, 240, 224, 255};
    struct Spot {
        int x, y;
        Pixel want;
    };
    const Spot spots[] = {
        {0, 0, dark},   {95, 71, dark},  // the field
        {48, 15, bone}, {48, 30, bone},  // the skull
        {41, 30, dark}, {55, 30, dark},  // the eyes
        {48, 39, dark},                  // the nose
        {42, 48, dark}, {44, 48, bone},  // a tooth and the jaw beside it
        {18, 12, bone}, {78, 60, bone},  // bone ends
        {11, 5, bone},                   // a knob
        {48, 53, dark},                  // the outline under the jaw
        {48, 12, bone}, {48, 9, dark},   // the skull's top and its outline
        {48, 50, dark},                  // the outline crosses the jaw's foot
    };
    for (const Spot& s : spots) EXPECT_EQ(p.pixel(s.x, s.y), s.want) << s.x << "," << s.y;
    // The bones are cut where they pass behind the skull.
    EXPECT_EQ(p.pixel(26, 18), bone);
    EXPECT_EQ(p.pixel(30, 21), dark);
}

TEST(Flags, ARowElementIsFourThirdsWideAndIgnoresTouches) {
    auto box = Flags::rect("pirate", 30);
    EXPECT_FLOAT_EQ(box->minimum_size().x, 40);
    EXPECT_FLOAT_EQ(box->minimum_size().y, 30);
    EXPECT_EQ(box->input_filter(), InputFilter::Ignore);
}

}  // namespace
}  // namespace quill
