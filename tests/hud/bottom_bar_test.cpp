/*
 * Checks that the bottom bars follow the controller: what shows for a selection or a placement,
 * and how the cards are split into pages. Tests change the selection through ctl and then read the
 * widgets. After a direct write to map.stock or build_tab they call sync or refresh_commands
 * before reading the cards.
 */
#include "hud/bottom_bar.h"

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "engine/button.h"
#include "engine/label.h"
#include "hud/card_deck.h"
#include "hud/placement_bar.h"
#include "hud/selection_panel.h"

namespace quill {
namespace {

using BottomBarTest = test::ControllerTest;

TEST_F(BottomBarTest, TheBarsFollowTheSelectionAndThePlacement) {
    BottomBar bar(map, *ctl, 1.0f);
    PlacementBar placing(*ctl, 1.0f);
    bar.commands().set_size({1400.0f, 280.0f});
    Building& tc = *map.place_building("tc", {10, 10}, true);
    Building& house = *map.place_building("house", {20, 20}, true);
    Villager& v = villager({30.0f, 30.0f});

    // Deconstruct: a living building that is not a town centre, outside a placement.
    struct Case {
        const char* what;
        Building* b;
        bool shown;
    };
    for (const Case& c :
         {Case{"nothing", nullptr, false}, Case{"town centre", &tc, false}, Case{"house", &house, true}}) {
        SCOPED_TRACE(c.what);
        if (c.b) {
            ctl->select_building(*c.b);
        } else {
            ctl->clear_selection();
        }
        // No sync call comes between: the bar has to update itself when the selection changes.
        EXPECT_EQ(bar.deconstruct_button().visible(), c.shown);
    }
    EXPECT_EQ(bar.selection_card().title().text(), house.title());

    // A cost the stock cannot pay dims its card and reddens the amount.
    ctl->select_building(tc);
    map.stock["wood"] = 0;
    // Writing to map.stock doesn't pass through the controller, so the bar is brought up to date
    // by hand.
    bar.sync();
    const auto& shown = bar.commands().shown();
    const auto& cards = bar.commands().cards();
    ASSERT_EQ(shown.size(), size_t(bar.commands().per_page()));
    for (size_t i = 0; i < shown.size(); ++i) {
        // On the first page shown[i] is the widget of cards[i]. The page is full, so there are at
        // least as many cards, which keeps cards[i] in range.
        const bool wood = cards[i].cost.count("wood") > 0;
        if (wood) {
            EXPECT_FLOAT_EQ(shown[i]->opacity(), CommandArea::LACKING_OPACITY) << cards[i].id;
        } else if (cards[i].cost.empty()) {
            EXPECT_FLOAT_EQ(shown[i]->opacity(), cards[i].opacity) << cards[i].id;
        }
    }

    // A placement swaps the bars; "Turn" shows for a gate only.
    map.stock["wood"] = 1000;
    ctl->start_place("house");
    EXPECT_FALSE(bar.visible());
    EXPECT_TRUE(placing.visible());
    EXPECT_FALSE(placing.turn_button().visible());
    EXPECT_FALSE(bar.deconstruct_button().visible());
    EXPECT_EQ(placing.text().text(), ctl->place_text());
    map.tech.research(101);  // gates come with the Feudal Age
    ctl->start_place("gate");
    EXPECT_TRUE(placing.turn_button().visible());
    // One cancel ends the gate placement; the house placement begun before it doesn't come back.
    ctl->cancel_pressed();
    EXPECT_TRUE(bar.visible());
    EXPECT_FALSE(placing.visible());

    // The quick selects call the controller.
    bar.idle_button().activate();
    ASSERT_EQ(ctl->sel_units.size(), 1u);
    EXPECT_EQ(ctl->sel_units[0].get(), &v);
    EXPECT_EQ(bar.selection_card().title().text(), v.def.name);
}

TEST_F(BottomBarTest, PagesFollowTheStripWidthAndStartAgainForAnotherBuildingOrTab) {
    CommandArea area(map, *ctl, 1.0f);
    Building& tc = *map.place_building("tc", {10, 10}, true);
    Building& other = *map.place_building("tc", {20, 20}, true);
    ctl->select_building(tc);
    area.refresh_commands();
    const int total = int(area.cards().size());
    ASSERT_GT(total, 6);
    EXPECT_EQ(area.per_page(), CardDeck::UNLAID_PER_PAGE);  // before the strip has a width

    struct Case {
        float width;
        int per;
    };
    for (const Case& c : {Case{1000.0f, 4}, Case{1300.0f, 6}, Case{4000.0f, 19}}) {
        SCOPED_TRACE(c.width);
        area.set_size({c.width, 280.0f});
        area.layout_now();
        EXPECT_EQ(area.per_page(), c.per);
        // 19 may be more than there are cards, hence the smaller of the two; the pager goes away
        // once everything fits on one page.
        EXPECT_EQ(int(area.shown().size()), std::min(c.per, total));
        EXPECT_EQ(area.pager_shown(), c.per < total);
    }

    area.set_size({1000.0f, 280.0f});
    area.layout_now();
    area.turn_page(1);
    EXPECT_EQ(area.page(), 1);
    // Four cards fit at this width, so page 1 begins with card 4.
    EXPECT_EQ(area.shown().front()->caption(), area.cards()[4].title);
    area.turn_page(5);  // the last page at most
    // Turning by 5 from page 1 stops at the last index: 7 cards would make 2 pages, so it would be
    // 1.
    EXPECT_EQ(area.page(), CardDeck::page_count(total, 4) - 1);
    // The second town centre is of the same kind, so going back to page 0 must come from the
    // building itself.
    ctl->select_building(other);
    area.refresh_commands();
    EXPECT_EQ(area.page(), 0);
    area.turn_page(1);
    // The page has just been turned off 0 again, so the reset below can be seen to come from the
    // tab.
    area.build_tab = 2;
    area.refresh_commands();
    EXPECT_EQ(area.page(), 0);
}

}  // namespace
}  // namespace quill
