/*
 * Checks how a picture key is turned into a region of a sprite sheet, and then into a control of a
 * given size. The fixture's fake art has known regions, so a key can be compared with an exact
 * rectangle. A key without a picture gives an empty result, and no control is made when the region
 * doesn't fit its sheet.
 */
#include "hud/card_picture.h"

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "engine/control.h"
#include "engine/sprite.h"

namespace quill {
namespace {

using CardPictureTest = test::ControllerTest;

// A wall sheet shorter than the piece it is asked for.
class ShortWalls : public test::FakeBuildingArt {
public:
    std::optional<Picture> wall_picture(int piece) const override {
        return Picture{sheet, Rect2{480.0f + float(piece), 100.0f, 40.0f, 30.0f}, 20, 25};
    }
};

TEST_F(CardPictureTest, KeysGiveTheirCataloguePicturesOrNone) {
    struct Case {
        const char* key;
        std::optional<Rect2> region;
    };
    const Rect2 building{0.0f, 0.0f, 80.0f, 100.0f};
    const Rect2 standing{1.0f, 1.0f, 10.0f, 12.0f};
    // Extra fields after a building's name are accepted, but a unit number has to be a whole one:
    // 74 has a picture, 74x has none.
    const Case cases[] = {
        {"b:house", building},
        {"b:house:1:0", building},
        {"b:farm", Rect2{99.0f, 51.0f, 96.0f, 48.0f}},  // frame 4 of the field's grid
        {"b:wall", Rect2{80.0f, 100.0f, 40.0f, 30.0f}},
        {"u:villager", standing},
        {"u:74", standing},
        {"t:101", building},
        {"t:5", std::nullopt},
        {"u:74x", std::nullopt},
        {"g:gold", std::nullopt},
        {"b", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::optional<BuildingArt::Picture> p = CardPicture::picture(map, c.key);
        ASSERT_EQ(p.has_value(), c.region.has_value());
        if (p) {
            EXPECT_EQ(p->region, *c.region);
        }
    }

    // Kept in proportion and centred in its square.
    std::unique_ptr<Control> shown = CardPicture::make(map, "b:house", 80.0f);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->custom_minimum_size(), (Vec2{80.0f, 80.0f}));
    const auto* sprite = dynamic_cast<const Sprite*>(shown->children().front().get());
    ASSERT_NE(sprite, nullptr);
    // 80 by 100 has to fit into 80 by 80: the scale is the smaller of 80/80 and 80/100, which
    // gives 64 by 80, and (80 - 64) / 2 = 8 centres it across.
    EXPECT_EQ(sprite->scale(), (Vec2{0.8f, 0.8f}));
    EXPECT_EQ(sprite->position(), (Vec2{8.0f, 0.0f}));

    ShortWalls short_walls;
    map.set_building_art(&short_walls);
    EXPECT_FALSE(CardPicture::picture(map, "b:wall"));
    EXPECT_EQ(CardPicture::make(map, "b:wall", 80.0f), nullptr);
    // short_walls dies at the end of this test while the fixture's map lives on, so the map
    // mustn't keep its address.
    map.set_building_art(&bart);
}

}  // namespace
}  // namespace quill
