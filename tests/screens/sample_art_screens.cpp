/*
 * Draws the sample art onto contact sheets and saves them as pictures, one test for each group of
 * subjects. Most tests fill in an ArtSpec, let SampleArt draw its frames and add them as a row to
 * a ContactSheet, on a grass or water ground so that outlines can be judged. Where an action has
 * many frames, facing_row keeps a single facing so the row stays short. The terrain test lays its
 * tiles out itself, because seams show only when the cells touch. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/slp.h"
#include "sample_art/blend_mask_art.h"
#include "sample_art/building_art.h"
#include "sample_art/contact_sheet.h"
#include "sample_art/sample_art.h"
#include "sample_art/sample_palette.h"
#include "sample_art/terrain_art.h"
#include "screen_file.h"

namespace quill {
namespace {

// Contact sheets of the sample copy's drawings: build/screens/art_*.png.
std::string screen(const std::string& name) { return test::screen_file("art_" + name + ".png").string(); }

// The ground colour behind most sheets, taken from the art's own palette so the figures are seen
// against a colour they will stand on.
Pixel grass() { return SamplePalette::pixel(Ramp::Grass, 5); }

// Cuts one facing out of a drawing whose frames are stored facing by facing. With 40 frames and 5
// facings each has 8, so facing 1 is frames 8 to 15. The facing counts from zero and must be less
// than facings.
std::vector<ArtFrame> facing_row(std::vector<ArtFrame> frames, int facings, int facing) {
    const std::size_t per = frames.size() / facings;
    return {frames.begin() + per * facing, frames.begin() + per * (facing + 1)};
}

TEST(SampleArtScreens, Villagers) {
    ContactSheet sheet(grass(), 3);
    for (ArtAction a : {ArtAction::Walk, ArtAction::Idle, ArtAction::Chop, ArtAction::Mine, ArtAction::Farm,
                        ArtAction::Build, ArtAction::Forage, ArtAction::Hunt, ArtAction::Fish, ArtAction::CarryWood,
                        ArtAction::CarryGold, ArtAction::CarryFood, ArtAction::Die}) {
        // Five facings are drawn although only one is shown, so the frames are laid out as
        // facing_row expects.
        ArtSpec order{.kind = ArtKind::Villager, .action = a, .facings = 5, .frames = 8};
        sheet.add_row(facing_row(SampleArt::draw(order), 5, 1));
    }
    // With a single frame for each facing the whole drawing is one row of facings, so it needs no
    // cutting. The female row comes first, then the male one from the same order.
    ArtSpec walk{.kind = ArtKind::Villager, .action = ArtAction::Walk, .facings = 5, .frames = 1, .female = true};
    sheet.add_row(SampleArt::draw(walk));
    walk.female = false;
    sheet.add_row(SampleArt::draw(walk));
    ASSERT_TRUE(sheet.image().save_png(screen("villagers")));
}

TEST(SampleArtScreens, Soldiers) {
    ContactSheet sheet(grass(), 3);
    for (ArtKind k : {ArtKind::Swordsman, ArtKind::TwoHanded, ArtKind::Spearman, ArtKind::Archer, ArtKind::Crossbowman,
                      ArtKind::Skirmisher, ArtKind::Gunner, ArtKind::Monk, ArtKind::King, ArtKind::Scout,
                      ArtKind::Knight, ArtKind::HorseArcher, ArtKind::CamelRider}) {
        ArtSpec order{.kind = k, .action = ArtAction::Attack, .facings = 5, .frames = 8, .tier = 1};
        sheet.add_row(facing_row(SampleArt::draw(order), 5, 1));
    }
    // A second look at one kind with tier 2, where the rows above use tier 1.
    ArtSpec walk{.kind = ArtKind::Swordsman, .action = ArtAction::Walk, .facings = 5, .frames = 1, .tier = 2};
    sheet.add_row(SampleArt::draw(walk));
    ASSERT_TRUE(sheet.image().save_png(screen("soldiers")));
}

TEST(SampleArtScreens, Facings) {
    ContactSheet sheet(grass(), 3);
    for (ArtKind k : {ArtKind::Villager, ArtKind::Swordsman, ArtKind::Archer, ArtKind::Monk, ArtKind::Knight,
                      ArtKind::Scout, ArtKind::CamelRider}) {
        for (ArtAction a : {ArtAction::Walk, ArtAction::Idle}) {
            // One frame for each facing, so a row shows the same pose turned five ways and a
            // facing that doesn't fit the others stands out.
            ArtSpec order{.kind = k, .action = a, .facings = 5, .frames = 1, .tier = 1};
            sheet.add_row(SampleArt::draw(order));
        }
    }
    ASSERT_TRUE(sheet.image().save_png(screen("facings")));
}

TEST(SampleArtScreens, Animals) {
    ContactSheet sheet(grass(), 3);
    for (ArtKind k : {ArtKind::Deer, ArtKind::Boar, ArtKind::Wolf, ArtKind::Sheep, ArtKind::Horse}) {
        // Each animal gets one row of its facings and then four rows of single actions. The seed
        // is the same in both orders, so the rows show the same animal.
        ArtSpec order{.kind = k, .action = ArtAction::Walk, .facings = 5, .frames = 1, .seed = 1};
        sheet.add_row(SampleArt::draw(order));
        for (ArtAction a : {ArtAction::Run, ArtAction::Attack, ArtAction::Idle, ArtAction::Die}) {
            ArtSpec one{.kind = k, .action = a, .facings = 5, .frames = 8, .seed = 1};
            sheet.add_row(facing_row(SampleArt::draw(one), 5, 1));
        }
    }
    ASSERT_TRUE(sheet.image().save_png(screen("animals")));
}

TEST(SampleArtScreens, TownCenters) {
    ContactSheet sheet(grass(), 1);
    for (int style = 0; style < 5; ++style) {
        ArtSpec order{.kind = ArtKind::TownCenter, .style = style, .age = 0};
        // The row starts with the building stages, drawn at age 0. The loop then appends the
        // finished building at ages 0 to 3, so one row shows a style from the first stage to the
        // last age.
        std::vector<ArtFrame> row = BuildingArt::construction(order);
        for (int age = 0; age < 4; ++age) {
            order.age = age;
            // A drawing may hold several frames and only the first is wanted. An empty drawing
            // makes at() throw, which fails the test.
            row.push_back(SampleArt::draw(order).at(0));
        }
        sheet.add_row(row);
    }
    ASSERT_TRUE(sheet.image().save_png(screen("town_centers")));
}

TEST(SampleArtScreens, Buildings) {
    for (int style = 0; style < 5; ++style) {
        ContactSheet sheet(grass(), 1);
        std::vector<ArtFrame> row;
        // The summed width of the pictures in the open row; it decides when the row is closed.
        int width = 0;
        for (ArtKind k :
             {ArtKind::House,  ArtKind::Barracks,      ArtKind::Mill,      ArtKind::LumberCamp, ArtKind::MiningCamp,
              ArtKind::Farm,   ArtKind::Dock,          ArtKind::Tower,     ArtKind::Gate,       ArtKind::Castle,
              ArtKind::Market, ArtKind::Blacksmith,    ArtKind::Monastery, ArtKind::University, ArtKind::ArcheryRange,
              ArtKind::Stable, ArtKind::SiegeWorkshop, ArtKind::Wonder,    ArtKind::Wall,       ArtKind::Palisade,
              ArtKind::Rubble, ArtKind::Foundation,    ArtKind::TcPlaza}) {
            ArtSpec order{.kind = k, .style = style, .age = 2};
            for (ArtFrame& f : SampleArt::draw(order)) {
                // The width is read before the frame is moved into the row, as the picture can't
                // be relied on after the move.
                width += f.picture.width();
                row.push_back(std::move(f));
                // The row is closed once it has passed 1400, so it can be wider by part of its
                // last picture: 1350 and then 300 gives a row of 1650. The commas keep the three
                // steps under the one condition.
                if (width > 1400) sheet.add_row(row), row.clear(), width = 0;
            }
        }
        // The last row seldom reaches the limit, so what is left over is added here. The check
        // avoids an empty row when the limit was met exactly at the end.
        if (!row.empty()) sheet.add_row(row);
        ASSERT_TRUE(sheet.image().save_png(screen("buildings_style" + std::to_string(style))));
    }
}

TEST(SampleArtScreens, Machines) {
    ContactSheet sheet(SamplePalette::pixel(Ramp::Water, 6), 2);
    ContactSheet land(grass(), 2);
    // The order of the values in ArtKind matters here: FishingShip and what comes after it go on
    // the water sheet, the kinds before it on the land sheet. A new machine has to stand on the
    // right side of FishingShip in the enum.
    for (ArtKind k : {ArtKind::Ram, ArtKind::Mangonel, ArtKind::Scorpion, ArtKind::Trebuchet, ArtKind::Bombard,
                      ArtKind::TradeCart, ArtKind::FishingShip, ArtKind::TransportShip, ArtKind::Galley,
                      ArtKind::FireShip, ArtKind::DemolitionShip, ArtKind::TradeCog, ArtKind::CannonGalleon}) {
        ArtSpec order{.kind = k, .action = ArtAction::Walk, .facings = 5, .frames = 1};
        std::vector<ArtFrame> row = SampleArt::draw(order);
        // Attack and death are drawn in one facing and appended to the five walking facings, so
        // each machine takes a single row.
        ArtSpec attack{.kind = k, .action = ArtAction::Attack, .facings = 1, .frames = 4};
        for (ArtFrame& f : SampleArt::draw(attack)) row.push_back(std::move(f));
        ArtSpec die{.kind = k, .action = ArtAction::Die, .facings = 1, .frames = 3};
        for (ArtFrame& f : SampleArt::draw(die)) row.push_back(std::move(f));
        (k >= ArtKind::FishingShip ? sheet : land).add_row(row);
    }
    ASSERT_TRUE(sheet.image().save_png(screen("ships")));
    ASSERT_TRUE(land.image().save_png(screen("siege")));
}

TEST(SampleArtScreens, Nature) {
    ContactSheet sheet(grass(), 2);
    for (ArtKind k : {ArtKind::Oak, ArtKind::Pine, ArtKind::Palm, ArtKind::Stump, ArtKind::GoldMine, ArtKind::StoneMine,
                      ArtKind::BerryBush}) {
        // The seed is fixed, so the drawing of a tree or a mine doesn't change from run to run.
        sheet.add_row(SampleArt::draw(ArtSpec{.kind = k, .seed = 7}));
    }
    sheet.add_row(SampleArt::draw(ArtSpec{.kind = ArtKind::Fish, .facings = 5, .frames = 2}));
    sheet.add_row(SampleArt::draw(ArtSpec{.kind = ArtKind::Relic, .facings = 1, .frames = 6}));
    for (ArtKind k : {ArtKind::FireSmall, ArtKind::FireMedium, ArtKind::FireLarge, ArtKind::Boulder, ArtKind::Bolt,
                      ArtKind::Ball, ArtKind::Burst, ArtKind::Marker, ArtKind::Cursor}) {
        sheet.add_row(SampleArt::draw(ArtSpec{.kind = k}));
    }
    ASSERT_TRUE(sheet.image().save_png(screen("nature")));
}

// A patch of ground laid out the way the map lays cells, so seams show.
Image ground_patch(const std::vector<ArtFrame>& tiles, int cells) {
    // The cells form a diamond on a grid of 96 by 48. For 6 cells the image is 578 by 290 and the
    // last tile starts at most at 480 across and 240 down, which leaves 98 by 50 for it.
    Image out(cells * 96 + 2, cells * 48 + 2);
    for (int x = 0; x < cells; ++x)
        for (int y = 0; y < cells; ++y) {
            // The frame number repeats every ten cells and runs backwards along y: x = 1, y = 0
            // gives 10, but x = 1, y = 1 gives 19. In C++ the remainder of a negative number isn't
            // positive, so 10 is added and the remainder taken again. The tiles must cover the
            // highest number reached.
            const int frame = (x % 10) * 10 + ((-y % 10) + 10) % 10;
            // A step in x goes right and down, a step in y goes left and down. The added (cells -
            // 1) * 48 keeps the leftmost cell, x = 0 and y = cells - 1, at column 0.
            out.blend(tiles[frame].picture, (x - y) * 48 + (cells - 1) * 48, (x + y) * 24);
        }
    return out;
}

TEST(SampleArtScreens, Terrain) {
    constexpr int CELLS = 6;
    const int w = CELLS * 96 + 2, h = CELLS * 48 + 2;
    const auto& ids = TerrainArt::terrains();
    // Five patches to a row, with the count of rows rounded up: 12 terrains give (12 + 4) / 5 = 3
    // rows. The extra 500 pixels hold the farms and the masks.
    Image sheet(w * 5, h * static_cast<int>((ids.size() + 4) / 5) + 500, SamplePalette::pixel(Ramp::Grey, 1));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::vector<ArtFrame> tiles = TerrainArt::tiles(ids[i]);
        // Through the palette, as the import will see them.
        for (ArtFrame& f : tiles) {
            // The frame is turned into palette entries and rendered back, so a colour the palette
            // can't hold shows up here in its changed form.
            const SlpWriter::Frame slp = SamplePalette::to_slp(f, true);
            f.picture = SlpWriter::render(slp, Slp::lut(SamplePalette::colours()));
        }
        // Patch 7 lands in column 2 of row 1, at 1156 across and 290 down.
        sheet.paste(ground_patch(tiles, CELLS), static_cast<int>(i % 5) * w, static_cast<int>(i / 5) * h);
    }
    // This part starts at 3 * h whatever the number of terrains, so it lies clear of the patches
    // while they fill at most three rows, which is fifteen terrains.
    for (int stage = 0; stage < 5; ++stage) {
        const std::vector<ArtFrame> farm = TerrainArt::farm(stage);
        // Nine tiles make a farm of three by three cells in the same diamond as above. The
        // leftmost tile is at -96, so the added 110 brings it to 14, and 320 pixels separate the
        // stages.
        for (int f = 0; f < 9; ++f)
            sheet.blend(farm[f].picture, stage * 320 + ((f % 3) - (f / 3)) * 48 + 110,
                        3 * h + ((f % 3) + (f / 3)) * 24 + 10);
    }
    for (int t = 0; t < BlendMaskArt::TILES; ++t)
        for (int m = 0; m < 3; ++m)
            sheet.blend(BlendMaskArt::picture(m, t).picture, t % 16 * 100 + 4, 3 * h + 160 + (t / 16 + 2 * m) * 55);
    ASSERT_TRUE(sheet.save_png(screen("terrain")));
    // The middle of the first patch, away from its ragged border, where the joins between tiles
    // are easiest to see.
    ASSERT_TRUE(sheet.crop({w / 4, h / 4, w / 2, h / 2}).save_png(screen("terrain_detail")));
    // The strip with the farms and the masks alone; it has to grow with the 500 pixels added to
    // the sheet's height above.
    ASSERT_TRUE(sheet.crop({0, 3 * h, 1700, 500}).save_png(screen("farms_and_masks")));
}

}  // namespace
}  // namespace quill
