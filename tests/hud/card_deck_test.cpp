/*
 * Checks which command cards a selection offers and in what order, how many fit on a page, and
 * what the selection card says. Tests set up a small scene on the fixture's map, select through
 * ctl and ask CardDeck and SelectionInfo::of. The answers are plain values, so after a change in
 * the scene they are asked for again. ids cuts cards down to their names where order is what
 * counts.
 */
#include "hud/card_deck.h"

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "hud/selection_info.h"

namespace quill {
namespace {

using test::ControllerTest;
using CardDeckTest = ControllerTest;

std::vector<std::string> ids(const std::vector<CommandCard>& cards) {
    std::vector<std::string> out;
    for (const CommandCard& c : cards) out.push_back(c.id);
    return out;
}

TEST_F(CardDeckTest, ATownCentreShowsItsOwnCardsThenItsShortenedTabs) {
    Building& tc = *map.place_building("tc", {10, 10}, true);
    // Below full health, so that a repair card appears; the test uses that card to find where the
    // building's own cards end.
    tc.hp = tc.max_hp * 0.4;
    ctl->select_building(tc);
    ASSERT_TRUE(CardDeck::shows_build_tabs(*ctl));

    // Its own cards: the villager it trains, reseeds, the next age first
    // among the technologies (locked until its buildings stand), repair;
    // then the Economy tab with available kinds before locked ones.
    const std::vector<CommandCard> economy = CardDeck::cards(map, *ctl, 0);
    const std::vector<std::string> got = ids(economy);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0], "train:villager");
    EXPECT_EQ(got[1], "queue_reseed");
    EXPECT_EQ(got[2], "tech:101");
    EXPECT_EQ(economy[2].opacity, 0.55f);
    EXPECT_EQ(economy[2].sub, "Needs 2 Dark Age buildings");
    // repair is the last of the building's own cards, so its index splits the list: technologies
    // from 2 up to it, the tab's cards after it.
    const size_t repair = size_t(std::find(got.begin(), got.end(), "repair") - got.begin());
    ASSERT_LT(repair, got.size());
    // rfind with position 0 matches at the start or not at all, so this asks for a prefix.
    for (size_t i = 2; i < repair; ++i) EXPECT_EQ(got[i].rfind("tech:", 0), 0u) << got[i];
    EXPECT_NE(std::find(got.begin(), got.begin() + long(repair), "tech:22"), got.begin() + long(repair));
    EXPECT_EQ(economy[repair].sub, "40% health");
    const std::vector<std::string> tab(got.begin() + long(repair) + 1, got.end());
    std::vector<std::string> open, locked;
    for (size_t i = repair + 1; i < economy.size(); ++i) {
        (economy[i].opacity < 1.0f ? locked : open).push_back(economy[i].id);
    }
    EXPECT_EQ(tab.size(), 4u);
    for (const char* k : {"build:house", "build:farm", "build:wonder", "build:tc"}) {
        EXPECT_NE(std::find(tab.begin(), tab.end(), k), tab.end()) << k;
    }
    // Locked cards come after every available one: the farm waits for a Mill.
    std::vector<std::string> ordered = open;
    // Both groups keep the order they had in the tab, so open followed by locked gives the same
    // list back unless a locked card stood before an open one: house, farm (locked), wonder would
    // come back as house, wonder, farm.
    ordered.insert(ordered.end(), locked.begin(), locked.end());
    EXPECT_EQ(tab, ordered);
    EXPECT_NE(std::find(locked.begin(), locked.end(), "build:farm"), locked.end());
    EXPECT_EQ(open.front(), "build:house");
    // The flag asks for the shortened lists a town centre shows: tab 1 is then empty, and tab 2
    // has three kinds instead of five.
    EXPECT_EQ(CardDeck::shown_kinds(1, true), std::vector<std::string_view>{});
    EXPECT_EQ(CardDeck::shown_kinds(2, true), (std::vector<std::string_view>{"tower", "wall", "gate"}));
    EXPECT_EQ(CardDeck::shown_kinds(2, false).size(), 5u);

    // A finished house shows no tabs; its site does.
    Building& house = *map.place_building("house", {20, 20}, true);
    ctl->select_building(house);
    EXPECT_FALSE(CardDeck::shows_build_tabs(*ctl));
    EXPECT_TRUE(CardDeck::cards(map, *ctl, 0).empty());
    Building& site = *map.place_building("house", {24, 20}, false);
    ctl->select_building(site);
    EXPECT_TRUE(CardDeck::shows_build_tabs(*ctl));

    // The page key follows the building and the tab.
    EXPECT_NE(CardDeck::page_key(*ctl, 0), CardDeck::page_key(*ctl, 1));
    // Taken with the site selected. The finished house is of the same kind, so a key made from
    // kind and tab alone would fail below.
    const std::string key = CardDeck::page_key(*ctl, 0);
    ctl->select_building(house);
    EXPECT_NE(CardDeck::page_key(*ctl, 0), key);
}

TEST_F(CardDeckTest, AGateShowsItsLockBeforeRepairAndSiegeTheGroundCards) {
    Building& gate = *map.place_building("gate", {10, 10}, true, "x");
    gate.hp = gate.max_hp / 2;
    ctl->select_building(gate);
    std::vector<std::string> got = ids(CardDeck::cards(map, *ctl, 0));
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "lock");
    EXPECT_EQ(got[1], "repair");
    // Locking the gate swaps its first card, so the signature has to change too; code that
    // compares signatures would otherwise keep the old card.
    const std::string before = CardDeck::signature(map, *ctl);
    ctl->toggle_gate_lock();
    EXPECT_EQ(last(), "Gate locked");
    EXPECT_NE(CardDeck::signature(map, *ctl), before);
    EXPECT_EQ(ids(CardDeck::cards(map, *ctl, 0))[0], "unlock");

    test::OrderedSoldier& thrower = soldier({20.0f, 20.0f});
    // Makes can_attack_ground true for this soldier, which brings up the ground card.
    thrower.ground = true;
    ctl->select_units({&thrower});
    std::vector<CommandCard> cards = CardDeck::cards(map, *ctl, 2);
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(cards[0].id, "ground");
    EXPECT_EQ(cards[0].sub, "tap the spot to throw at");
    // The action arms the throw and the card then asks for a tap. The order goes out with on_tap,
    // after which attacking_ground is true and a stop card joins.
    cards[0].action();
    EXPECT_EQ(CardDeck::cards(map, *ctl, 2)[0].sub, "now tap the spot");
    ctl->on_tap(Iso::to_world(Vec2{25, 25}));
    got = ids(CardDeck::cards(map, *ctl, 2));
    EXPECT_EQ(got[0], "ground");
    EXPECT_EQ(got[1], "stop");
}

TEST(CardPaging, CardsPerPageAndPagesAtSeveralWidths) {
    struct Case {
        float width, s;
        int per;
    };
    // Two cards need 410 at unit 1, and 409 drops to one. Widths of 0 and 10 count as a strip
    // without a layout and give the default of 4, not a single card.
    const Case cases[] = {
        {0.0f, 1.0f, 4},       // not laid out yet
        {10.0f, 1.0f, 4},      //
        {200.0f, 1.0f, 1},     // less than a card still shows one
        {410.0f, 1.0f, 2},     // two cards and the gap between
        {409.0f, 1.0f, 1},     //
        {1250.0f, 1.0f, 6},    //
        {1250.0f, 0.55f, 10},  // a smaller unit fits more
        {2100.0f, 1.6f, 6},    //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " at " << c.s);
        EXPECT_EQ(CardDeck::per_page(c.width, c.s), c.per);
    }
    // Pages round up, 13 cards at 6 making 3, and no cards still make one page.
    EXPECT_EQ(CardDeck::page_count(0, 4), 1);
    EXPECT_EQ(CardDeck::page_count(4, 4), 1);
    EXPECT_EQ(CardDeck::page_count(5, 4), 2);
    EXPECT_EQ(CardDeck::page_count(13, 6), 3);
}

TEST_F(CardDeckTest, TheSelectionCardNamesWhatIsSelected) {
    SelectionInfo none = SelectionInfo::of(map, *ctl);
    EXPECT_EQ(none.title, "Your village");
    EXPECT_EQ(none.icon, "g:pop");
    EXPECT_NE(none.body.find("Double-tap and draw a loop"), std::string::npos);

    Villager& a = villager({10.0f, 10.0f});
    villager({11.0f, 10.0f});
    villager({12.0f, 10.0f});
    soldier({13.0f, 10.0f});
    soldier({14.0f, 10.0f});
    map.game_time = 300.0;
    EXPECT_EQ(SelectionInfo::of(map, *ctl).body, "3 villagers, 2 soldiers, 0 buildings.");

    ctl->select_units({&a});
    SelectionInfo one = SelectionInfo::of(map, *ctl);
    EXPECT_EQ(one.icon, "u:villager");
    EXPECT_EQ(one.body, "Idle");
    EXPECT_TRUE(one.health);
    // Health is rounded up, so a unit with 0.3 left would read 1 and not 0.
    EXPECT_EQ(one.health_text, Format::of("%d / %d", int64_t(std::ceil(a.hp)), int64_t(a.max_hp)));

    ctl->select_all_villagers();
    // The pointers are taken before select_units replaces the list they come from. Mobs 3 and 4
    // are the two soldiers, made after the three villagers.
    ctl->select_units({ctl->sel_units[0].get(), ctl->sel_units[1].get(), ctl->sel_units[2].get(), map.mobs[3].get(),
                       map.mobs[4].get()});
    SelectionInfo five = SelectionInfo::of(map, *ctl);
    EXPECT_EQ(five.title, "5 units");
    EXPECT_EQ(five.body.rfind("3 villagers, 2 soldiers.\n", 0), 0u);

    // A fallow farm quotes the rules' price and time, whatever they are.
    Building& farm = *map.place_building("farm", {20, 20}, true);
    farm.food = 0.0;
    ctl->select_building(farm);
    const Defs::Building* def = Defs::building("farm");
    // The time is rounded to whole seconds with halves going up, so the fixture's 22.5 would read
    // 23.
    EXPECT_EQ(SelectionInfo::of(map, *ctl).body,
              Format::of("The farm is exhausted. Sow it again for %d wood (%d seconds), or queue reseeds at the Mill.",
                         int64_t(def->cost.at("wood")), int64_t(std::lround(def->time))));
    Building& site = *map.place_building("house", {26, 20}, false);
    ctl->select_building(site);
    SelectionInfo building = SelectionInfo::of(map, *ctl);
    EXPECT_TRUE(building.progress);
    EXPECT_EQ(building.progress_text, "Under construction 0%");
    EXPECT_EQ(building.body, "Send villagers to build it.");
}

}  // namespace
}  // namespace quill
