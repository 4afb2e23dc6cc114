/*
 * Exercises the in-match display on a real map in a node tree, with a fake font source and a 1280
 * by 720 view. Tests set fields of the map or emit its signals, let the display catch up through
 * process(), sync() or a tree frame, and then read its labels, toasts and camera. Time passed to
 * process() ages toasts and blinking texts, while game_time on the map is set by hand. Dialogs and
 * pages share one pause: opening one stops the match, and closing the last one lets it run. Online
 * tests put a node in map().mp before building, which swaps parts of the top bar.
 */
#include "hud/hud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/iso.h"
#include "engine/button.h"
#include "engine/fake_font_source.h"
#include "engine/files.h"
#include "engine/input_event.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/text_cache.h"
#include "engine/translation.h"
#include "engine/widget_script.h"
#include "hud/glyph.h"
#include "hud/minimap.h"
#include "hud/rts_camera.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "units/map_fixtures.h"
#include "units/soldier.h"

namespace quill {
namespace {

// The director's raid count and countdown, as its saved record gives them.
class Director : public MapActor {
public:
    // Does nothing, so the countdown stays at the value a test has set, even when frames run.
    void tick(double) override {}
    JsonValue snapshot() const override { return {{"wave", wave}, {"next_raid", next}}; }
    int wave = 0;
    double next = 300.0;
};

// A page service with a plain stack of names.
struct PageStack {
    std::vector<std::string> pages;
    Hud* hud = nullptr;
    Hud::Pages hooks() {
        return {[this](std::string_view p) {
                    pages.emplace_back(p);
                    return true;
                },
                [this] { return !pages.empty(); },
                [this] {
                    pages.pop_back();
                    // The display is told only when the last page goes. Closing a page that lies
                    // on another leaves the match paused.
                    if (pages.empty()) hud->menus_closed();
                },
                [this] { pages.clear(); }};
    }
};

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::set_private_root(home.path());
        TextCache::set_current(&text);
        world.tree.set_viewport_size({1280, 720});
        cam = world.map->emplace_child<RtsCamera>();
        cam->set_viewport_size({1280, 720});
        hud = world.map->emplace_child<Hud>();
        world.tree.frame(0.0);
        hud->build(*world.map, *cam);
    }
    // The translation hook, the text cache and the private root are global. Left set, they would
    // carry into the next test and the cache pointer would point at a destroyed member.
    void TearDown() override {
        Translation::set_hook({});
        TextCache::set_current(nullptr);
        Files::set_private_root({});
    }
    GameMap& map() { return *world.map; }

    // Members are destroyed from the last to the first: the world with its nodes goes before the
    // text cache, the cache before the font source it points to, and the directory last. Keep this
    // order when adding members.
    test::TempDir home;
    test::FakeFontSource fonts;
    TextCache text{&fonts};
    test::MapInTree world{32};
    RtsCamera* cam = nullptr;
    Hud* hud = nullptr;
};

// The rows are templates with their placeholders unfilled. An opening "No" does not settle the
// kind: a missing drop-off is a warning, while having no idle villagers is plain information.
TEST(HudClassify, MessagesWithoutAKind) {
    const struct {
        const char* tmpl;
        const char* kind;
    } rows[] = {
        {"Raid! %d enemy soldiers are coming from the %s.", "danger"},
        {"Your %s was destroyed!", "danger"},
        {"No drop-off for %s: build a Town Center", "warn"},
        {"You have no villagers", "warn"},
        {"No saved game found", "warn"},
        {"Population limit reached", "warn"},
        {"You can't build there", "warn"},
        {"A new %s was found somewhere on the map", "good"},
        {"Game saved", "good"},
        {"No idle villagers", "info"},
        {"%s researched", "info"},
        {"The rival's Town Center has fallen!", "info"},
    };
    for (const auto& r : rows) EXPECT_EQ(Hud::classify(r.tmpl), r.kind) << r.tmpl;
}

// The second argument holds placeholders, a line break and an escape character. The placeholders
// stay as they came, and the other two are written out as \n and \x1b, so one message remains one
// line of the log.
TEST(HudLogLine, OutsideTextIsFilledOnceAndEscaped) {
    EXPECT_EQ(Hud::log_line("%s: %s", {std::string("Mallory"), std::string("hi %s %d\n[event] forged\x1b[2J")}),
              "message: Mallory: hi %s %d\\n[event] forged\\x1b[2J");
    EXPECT_EQ(Hud::log_line("No idle villagers", {}), "message: No idle villagers");
}

TEST_F(HudTest, RepeatedToastsRefreshAndOnlyThreeStay) {
    hud->show_toast("Your %s was destroyed!", {std::string("House")});
    ASSERT_EQ(hud->toasts().size(), 1u);
    EXPECT_EQ(hud->toasts()[0].kind, "danger");
    EXPECT_DOUBLE_EQ(hud->toasts()[0].t, Hud::DANGER_LIFE);
    hud->process(1.0);
    // The same text again does not add a toast. It restarts the one on show with the life of the
    // kind given now, but the kind it was first shown with stays.
    hud->show_toast("Your %s was destroyed!", {std::string("House")}, "info");
    ASSERT_EQ(hud->toasts().size(), 1u);
    EXPECT_DOUBLE_EQ(hud->toasts()[0].t, Hud::TOAST_LIFE);
    EXPECT_EQ(hud->toasts()[0].kind, "danger");
    for (const char* t : {"one", "two", "three"}) hud->show_toast(t);
    ASSERT_EQ(hud->toasts().size(), 3u);
    // The destroyed house was the oldest of four, so it made way for "three".
    EXPECT_EQ(hud->toasts()[0].text, "one");
    EXPECT_EQ(hud->toasts()[2].text, "three");
    // They fade in their last second, also while the match is paused.
    map().paused = true;
    hud->process(3.5);
    // Opacity in the last second equals the seconds left. These toasts live 4 seconds, so after
    // 3.5 they stand at 0.5, and another 0.6 takes all three past their end together.
    EXPECT_NEAR(hud->toasts()[0].panel->opacity(), 0.5f, 1e-3f);
    hud->process(0.6);
    EXPECT_TRUE(hud->toasts().empty());
}

// A toast shown after the display's own step in a frame (by a page, or
// anything later in the tree) is drawn that frame where it will stay, so a
// script's expect finds it at once: into an empty column and below another.
TEST_F(HudTest, AToastStandsInItsPlaceInTheFrameItAppears) {
    const auto shown_at = [&](const std::string& text) -> std::optional<Rect2> {
        // Reads labels the way a script would, by text and visibility, and gives nothing when no
        // visible label matches.
        for (const WidgetScript::Entry& e : WidgetScript::collect(world.tree))
            if (e.kind == "label" && e.text == text && e.visible) return e.rect;
        return std::nullopt;
    };
    for (const char* text : {"No idle villagers", "Game saved"}) {
        SCOPED_TRACE(text);
        // Runs the display's step for this frame first, so the toast shown next has had no step of
        // its own when shown_at looks for it.
        world.tree.frame(0.016);
        hud->show_toast(text);
        const std::optional<Rect2> first = shown_at(text);
        ASSERT_TRUE(first);
        world.tree.frame(0.016);
        const std::optional<Rect2> next = shown_at(text);
        ASSERT_TRUE(next);
        EXPECT_EQ(first->x, next->x);
        EXPECT_EQ(first->y, next->y);
        EXPECT_EQ(first->w, next->w);
    }
}

TEST_F(HudTest, MapMessagesToastTranslatedAndLogInEnglish) {
    // Returns the key itself for other texts, so they stay in English.
    Translation::set_hook([](std::string_view k) {
        return k == "Your %s was destroyed!" ? std::string("¡Tu %s fue destruido!") : std::string(k);
    });
    test::LogCapture log;
    // The argument itself contains a placeholder and a line break. The toast keeps both as they
    // are, while the log line keeps the placeholder and escapes the break.
    map().post("Your %s was destroyed!", {std::string("%s\nhouse")});
    ASSERT_EQ(hud->toasts().size(), 1u);
    EXPECT_EQ(hud->toasts()[0].text, "¡Tu %s\nhouse fue destruido!");
    EXPECT_TRUE(log.has("[event] message: Your %s\\nhouse was destroyed!"));
    // The display's own texts are not logged.
    hud->show_toast("Something of the display");
    EXPECT_FALSE(log.has("Something of the display"));
}

TEST_F(HudTest, AttacksToastAtMostEveryFifteenGameSeconds) {
    map().attacked.emit({5, 5});
    ASSERT_EQ(hud->toasts().size(), 1u);
    EXPECT_EQ(hud->toasts()[0].text, "You are under attack!");
    map().game_time = 10.0;
    map().attacked.emit({6, 6});
    EXPECT_DOUBLE_EQ(hud->toasts()[0].t, Hud::DANGER_LIFE);  // not shown again
    // The pause between toasts does not hold back the minimap: both attacks left a ping.
    EXPECT_EQ(hud->minimap->pings().size(), 2u);
    hud->process(6.0);
    // 16 seconds of game time after the first attack is past the limit of 15. The process() call
    // above ages the toasts but does not move this clock.
    map().game_time = 16.0;
    map().attacked.emit({6, 6});
    EXPECT_EQ(hud->toasts().size(), 1u);
    // A jump soon after goes to the last attack.
    hud->focus_attack();
    EXPECT_EQ(cam->position(), Iso::to_world(Vec2{6, 6}));
}

TEST_F(HudTest, JumpToTheAttackerNearestTheBaseOnceTheAttackIsOld) {
    map().player_base = {4, 4};
    map().attacked.emit({20, 20});
    // At 25 seconds the attack is too old to jump to, so focus_attack looks for enemies on the map
    // instead, and there are none yet.
    map().game_time = 25.0;
    const Vec2 before = cam->position();
    hud->focus_attack();
    EXPECT_EQ(cam->position(), before);  // no attacker: the camera stays
    test::Log log;
    for (Vec2 p : {Vec2{30, 30}, Vec2{9, 9}}) {
        auto* m = map().place(std::make_unique<test::RecMob>(log, "soldier"), map().mobs);
        m->team = 1;
        m->kind = "4";
        m->tp = p;
    }
    EXPECT_EQ(hud->attackers(), 2);
    hud->focus_attack();
    // From the base at (4, 4) the mob at (9, 9) is about 7 cells away and the one at (30, 30)
    // about 37.
    EXPECT_EQ(cam->position(), Iso::to_world(Vec2{9, 9}));
}

TEST_F(HudTest, TopBarFollowsTheMatch) {
    map().stock["wood"] = 1234;
    map().pop = 5;
    map().pop_cap = 5;
    map().game_time = 75 * 60 + 3.7;
    map().speed = 2.0;
    map().aegis = true;
    hud->process(0.01);
    EXPECT_EQ(hud->stock_label(0)->text(), "1234");
    // Minutes run on past an hour, and the fraction of a second is cut off: 4503.7 seconds are 75
    // minutes and 3.
    EXPECT_EQ(hud->clock_label()->text(), "75:03");
    EXPECT_EQ(hud->speed_label()->text(), "x2 AEGIS");
    EXPECT_EQ(hud->pop_label()->text(), "5/5");
    EXPECT_EQ(hud->pop_label()->color(), Hud::DANGER);
    hud->process(0.34);
    // With the population at its cap the label blinks: red just after the start, and back in its
    // normal ink 0.35 seconds in.
    EXPECT_EQ(hud->pop_label()->color(), Hud::INK);
}

// The top bar keeps every item and button on screen however narrow the
// screen is: at 800 by 600 all of it shrinks by one factor, offline and
// online, and texts that grow later shrink it again.
TEST_F(HudTest, TopBarShrinksToKeepEveryButtonOnScreen) {
    const struct {
        Vec2 size;
        bool online;
        bool shrinks;
    } cases[] = {{{1280, 720}, false, false}, {{800, 600}, false, true}, {{800, 600}, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << (c.online ? " online" : ""));
        world.tree.set_viewport_size(c.size);
        cam->set_viewport_size(c.size);
        // Set before rebuild(), which decides between the chat and the debug button. Nothing in
        // the loop clears it again, so online rows have to come after the offline ones.
        if (c.online) map().mp = Ref<Node>(world.map->emplace_child<Node>("link"));
        hud->rebuild();
        const auto on_screen = [&] {
            // The step brings the texts and the layout up to date, so the rectangles read below
            // belong to the current values.
            hud->process(0.01);
            std::vector<Control*> items{hud->menu_button(), hud->raid_pill(), hud->speed_label()};
            items.push_back(c.online ? static_cast<Control*>(hud->chat_button()) : hud->debug_button());
            for (Control* item : items) {
                ASSERT_NE(item, nullptr);
                const Rect2 r = item->screen_rect();
                EXPECT_GE(r.x, 0.0f);
                EXPECT_LE(r.x + r.w, c.size.x + 0.5f) << item->name();
            }
            EXPECT_LE(hud->top_bar()->minimum_size().x, c.size.x + 0.5f);
        };
        on_screen();
        if (c.shrinks) {
            EXPECT_LT(hud->top_scale(), hud->s);
        } else {
            EXPECT_FLOAT_EQ(hud->top_scale(), hud->s);
        }
        // Makes the texts longer without a rebuild: a stock of seven digits and a speed label with
        // its extra word. The bar has to find a new scale by itself in the next step.
        map().stock["wood"] = 1234567;
        map().speed = 4.0;
        map().aegis = true;
        on_screen();
        map().stock["wood"] = 0;
        map().speed = 1.0;
        map().aegis = false;
    }
}

// A rival's soldiers on guard at their posts are no attack; the same
// soldiers marching are, and so is a raider whatever its stance.
TEST_F(HudTest, ARivalsGuardsAreNotCountedAsAttackers) {
    test::Log log;
    auto* rival = world.map->emplace_child<test::RecActor>(log, "rival");
    rival->seat = 1;
    rival->target_base = {4, 4};
    map().rivals.emplace_back(rival);
    map().player_base = {4, 4};
    // Seat 1 belongs to the rival registered above, so its guards are left out. No rival holds
    // seat 2, so the soldier there counts as a raider although it is on guard too.
    const struct {
        int seat;
        const char* mode;
        int counted;
    } rows[] = {{1, "guard", 0}, {1, "attack", 1}, {2, "guard", 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.seat << " " << r.mode);
        auto* s = map().place(std::make_unique<Soldier>(), map().mobs);
        s->team = r.seat;
        s->kind = "74";
        s->foe_mode = r.mode;
        s->tp = {9, 9};
        EXPECT_EQ(hud->attackers(), r.counted);
        // Takes the soldier out of the count, so the next row starts from none.
        s->alive = false;
    }
}

TEST_F(HudTest, RaidIndicatorCountsDownAndFlashesNearTheRaid) {
    auto director = std::make_unique<Director>();
    director->wave = 2;
    director->next = 14.2;
    Director* d = map().add_child(std::move(director));
    map().director = Ref<MapActor>(d);
    hud->sync();
    // The label names the coming raid, one more than the waves so far, and rounds the time up:
    // 14.2 seconds show as 0:15, while an even 75 shows as 1:15.
    EXPECT_EQ(hud->raid_label()->text(), "Raid 3 in 0:15");
    EXPECT_EQ(hud->raid_glyph()->tint(), Hud::DANGER);
    d->next = 75.0;
    hud->sync();
    EXPECT_EQ(hud->raid_label()->text(), "Raid 3 in 1:15");
    EXPECT_EQ(hud->raid_label()->color(), Hud::INK);
    map().attacks_paused = true;
    hud->sync();
    EXPECT_EQ(hud->raid_label()->text(), "Attacks paused");
    EXPECT_FALSE(hud->raid_glyph()->visible());
}

TEST_F(HudTest, DialogsAndPagesPauseAndTheBackKeyClosesInOrder) {
    PageStack stack;
    stack.hud = hud;
    hud->set_pages(stack.hooks());
    bool placing = true;
    int cancels = 0;
    Hud::Cards cards;
    cards.placing = [&] { return placing; };
    // Clears placing as well as counting, so the next press of the back key finds nothing to
    // cancel and goes on to the menu.
    cards.cancel = [&] { ++cancels, placing = false; };
    hud->set_cards(cards);
    auto* barter = world.map->emplace_child<Panel>();
    // Disabled and first in the panel, so the focus has to pass over it.
    barter->emplace_child<Button>("Sell")->set_disabled(true);
    auto* buy = barter->emplace_child<Button>("Buy");
    hud->add_dialog("barter", barter);
    hud->add_dialog("confirm", world.map->emplace_child<Panel>());

    hud->open_dialog("barter");
    EXPECT_TRUE(map().paused);
    EXPECT_TRUE(barter->visible());
    EXPECT_TRUE(buy->has_focus());  // the first enabled button
    EXPECT_TRUE(hud->blocks({640, 360}));
    // Names the dialog that closing the confirmation leads back to. Without it there would be no
    // reason for "barter" to reappear below.
    hud->set_confirm_return("barter");
    hud->open_dialog("confirm");
    EXPECT_FALSE(barter->visible());
    hud->back_pressed();  // the confirmation goes back to the dialog it came from
    EXPECT_EQ(hud->open_modal(), "barter");
    hud->back_pressed();
    EXPECT_EQ(hud->open_modal(), "");
    EXPECT_FALSE(map().paused);
    EXPECT_FALSE(hud->blocks({640, 360}));

    hud->back_pressed();  // a placement is cancelled before the menu opens
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(stack.pages.empty());
    hud->back_pressed();
    EXPECT_EQ(stack.pages, std::vector<std::string>{"menu"});
    // While the page service has a page open, open_modal() answers "menu", whichever page it is.
    // The chat page gives the same answer in the online tests.
    EXPECT_EQ(hud->open_modal(), "menu");
    EXPECT_TRUE(map().paused);
    stack.pages.push_back("options");  // a page opened by the page
    // Closes "options" and leaves "menu" on the stack, so menus_closed() is not called and the
    // pause holds.
    hud->back_pressed();
    EXPECT_TRUE(map().paused);
    // A rebuild under an open page keeps the match paused.
    hud->rebuild();
    EXPECT_EQ(hud->open_modal(), "menu");
    hud->back_pressed();
    EXPECT_FALSE(map().paused);
    EXPECT_EQ(hud->open_modal(), "");
}

TEST_F(HudTest, WithoutThePageServiceButtonsOpenNothingAndSaySo) {
    test::LogCapture log;
    hud->menu_button()->activate();
    hud->debug_button()->activate();
    // A pause here would have no page whose closing could end it, so a button that opens nothing
    // must leave the match running.
    EXPECT_FALSE(map().paused);
    EXPECT_EQ(hud->open_modal(), "");
    EXPECT_TRUE(log.has("the menu page is not available yet"));
    EXPECT_TRUE(log.has("the debug page is not available yet"));
}

TEST_F(HudTest, BarsBlockTheCameraAndTheMapBetweenThemDoesNot) {
    hud->process(0.01);
    EXPECT_TRUE(hud->blocks({640, 2}));
    EXPECT_TRUE(hud->blocks({640, 718}));
    EXPECT_FALSE(hud->blocks({640, 360}));
    // The scale follows the height over 1840 but does not fall below 0.55. At 720 the quotient is
    // about 0.39, so the lower limit applies.
    EXPECT_NEAR(hud->s, 720.0f / 1840.0f < 0.55f ? 0.55f : 720.0f / 1840.0f, 1e-4f);
    EXPECT_NEAR(hud->minimap->size().x, Hud::MINIMAP_SIDE * hud->s, 1.0f);
    // Once the display is gone the camera takes touches on its own again.
    world.map->remove_child(hud);
    hud = nullptr;
    // This point lay under the top bar, where the display used to answer for the camera. No
    // expectation follows: the calls have to come back without reaching the removed display.
    cam->press(0, {640, 2});
    cam->release(0, {640, 2});
}

TEST_F(HudTest, ATapOnTheMinimapsTopCornerMovesTheCameraToTheFirstCell) {
    hud->process(0.01);
    const Rect2 r = hud->minimap->screen_rect();
    InputEvent e;
    e.type = InputEvent::Type::TouchDown;
    // The minimap shows the map as a diamond, so the first cell is at the middle of its top edge.
    // The small offset keeps the point inside the rectangle.
    e.pos = {r.x + r.w / 2, r.y + 0.01f};
    // Not while a dialog covers the match.
    hud->add_dialog("confirm", world.map->emplace_child<Panel>());
    hud->open_dialog("confirm");
    const Vec2 before = cam->position();
    world.tree.push_input(e);
    EXPECT_EQ(cam->position(), before);
    // Ends the touch that the dialog held back, so that the next TouchDown begins a new one.
    e.type = InputEvent::Type::TouchUp;
    world.tree.push_input(e);
    hud->open_dialog("");
    e.type = InputEvent::Type::TouchDown;
    EXPECT_TRUE(world.tree.push_input(e));
    const Vec2 first = Iso::to_world(Vec2{0, 0});
    EXPECT_NEAR(cam->position().x, first.x, 0.5f);
    EXPECT_NEAR(cam->position().y, first.y, 0.5f);
}

TEST_F(HudTest, PerformancePanelCountsOnlyWhileShown) {
    EXPECT_FALSE(hud->fps_on);
    EXPECT_FALSE(hud->perf_panel()->visible());
    hud->set_fps_hud(true);
    EXPECT_TRUE(hud->perf_panel()->visible());
    for (int i = 0; i < 40; ++i) hud->process(1.0 / 60.0);
    // Forty frames at 1/60 make about 0.67 seconds. The rate is out already, but the worst frame
    // still reads 0 because its window has not ended.
    EXPECT_NE(hud->perf_label()->text().find("60 fps   16.7 ms   worst 0 ms"), std::string::npos)
        << hud->perf_label()->text();
    // The worst frame shows once its two-second window has ended.
    hud->process(0.1);
    // Two more seconds close the window that holds the 0.1 second frame, and the next window is
    // still open, so 100 ms stays on show.
    for (int i = 0; i < 120; ++i) hud->process(1.0 / 60.0);
    EXPECT_NE(hud->perf_label()->text().find("worst 100 ms\ndraw 0   process"), std::string::npos)
        << hud->perf_label()->text();
    EXPECT_NE(hud->perf_label()->text().find("units 0"), std::string::npos);
    // The choice is what the next match starts with.
    hud->rebuild();
    EXPECT_TRUE(hud->fps_on);
    EXPECT_TRUE(hud->perf_panel()->visible());
}

// An online match: the map holds a link, whose readings the test sets.
class OnlineHudTest : public HudTest {
protected:
    // The base class builds the display offline. It is built again once mp is set, because the
    // choice of buttons is made while building.
    void SetUp() override {
        HudTest::SetUp();
        map().mp = Ref<Node>(world.map->emplace_child<Node>("link"));
        // Reads the member at the time of the call, so a test changes reading and the next
        // process() shows it.
        hud->set_online([this] { return reading; });
        pages.hud = hud;
        hud->set_pages(pages.hooks());
        hud->build(*world.map, *cam);
    }
    OnlineStatus reading;
    PageStack pages;
};

TEST(HudOnline, StatusLineTextAndColour) {
    const struct {
        OnlineStatus st;
        const char* text;
        Color colour;
    } rows[] = {
        {{}, "-- ms   \u21910.0 \u21930.0 KB/s   0.0 MB", Hud::GOOD},
        {{.rtt_ms = 80.6, .up_bps = 1536, .down_bps = 512, .total_bytes = 3 * 1048576.0},
         "80 ms   \u21911.5 \u21930.5 KB/s   3.0 MB",
         Hud::GOOD},
        {{.rtt_ms = 601}, "601 ms   \u21910.0 \u21930.0 KB/s   0.0 MB", Hud::WARN},
        {{.rtt_ms = 50, .silence = 2.6}, nullptr, Hud::WARN},
        {{.rtt_ms = 1501}, nullptr, Hud::DANGER},
        {{.rtt_ms = 50, .silence = 6.1}, nullptr, Hud::DANGER},
        {{.rtt_ms = 50, .online = false}, nullptr, Hud::DANGER},
    };
    for (const auto& r : rows) {
        if (r.text) {
            EXPECT_EQ(Hud::status_text(r.st), r.text);
        }
        EXPECT_EQ(Hud::status_colour(r.st), r.colour) << Hud::status_text(r.st);
    }
}

TEST_F(OnlineHudTest, TopBarShowsTheLinkAndTheChatInsteadOfDebugAndRaids) {
    EXPECT_EQ(hud->debug_button(), nullptr);
    hud->process(0.01);
    EXPECT_FALSE(hud->raid_pill()->visible());
    EXPECT_EQ(hud->online_label()->text(), "-- ms   \u21910.0 \u21930.0 KB/s   0.0 MB");
    EXPECT_EQ(hud->chat_button()->shown_caption(), "Chat");
    reading.unread = 3;
    reading.rtt_ms = std::nan("");  // an odd reading shows as none, a huge one bounded
    // The bound is 10^12 bytes per second, which divided by 1024 gives the 976562500.0 below.
    reading.up_bps = 1e300;
    hud->process(0.01);
    EXPECT_EQ(hud->chat_button()->shown_caption(), "Chat (3)");
    EXPECT_EQ(hud->online_label()->text(), "-- ms   \u2191976562500.0 \u21930.0 KB/s   0.0 MB");
    hud->chat_button()->activate();
    EXPECT_EQ(pages.pages, (std::vector<std::string>{"chat"}));
    EXPECT_EQ(hud->open_modal(), "menu");
    hud->open_chat();  // not over an open page
    EXPECT_EQ(pages.pages.size(), 1u);
}

TEST_F(OnlineHudTest, BannerSaysWhoLostTheConnection) {
    hud->process(0.01);
    EXPECT_FALSE(hud->banner()->visible());
    reading.online = false;
    // Five steps of half a second make 2.5 seconds, shown as 2 because the fraction is cut off.
    for (int i = 0; i < 5; ++i) hud->process(0.5);
    EXPECT_TRUE(hud->banner()->visible());
    EXPECT_EQ(hud->banner_label()->text(), "Connection lost. Trying to reconnect... 2 s");
    reading.online = true;
    // With our own link up, a long silence is put down to the other player, and the seconds shown
    // are the silence itself, 7.9 cut to 7.
    reading.silence = 7.9;
    hud->process(0.5);
    EXPECT_EQ(hud->banner_label()->text(),
              "The other player seems to have lost the connection (7 s). If they do not come back you win.");
    reading.over = true;
    hud->process(0.5);
    EXPECT_FALSE(hud->banner()->visible());
    // Back offline, the count starts again from 0.
    reading.online = false;
    hud->process(0.5);
    // Had the earlier 2.5 seconds been kept, this step would bring the text to 3 s.
    EXPECT_EQ(hud->banner_label()->text(), "Connection lost. Trying to reconnect... 0 s");
}

TEST_F(OnlineHudTest, ChatLinesToastWithTheTextAsItCame) {
    hud->chat_toast("Bo", "50%s off %d");
    ASSERT_EQ(hud->toasts().size(), 1u);
    // The placeholders in the line stay as typed: the message is put in as finished text and not
    // used as a template.
    EXPECT_EQ(hud->toasts()[0].text, "Bo: 50%s off %d");
    EXPECT_EQ(hud->toasts()[0].kind, "info");
}

TEST_F(HudTest, OfflineTheChatDoesNotOpen) {
    PageStack pages;
    pages.hud = hud;
    // The page service is in place here, so it is the offline match, not a missing service, that
    // keeps the chat closed.
    hud->set_pages(pages.hooks());
    EXPECT_EQ(hud->chat_button(), nullptr);
    EXPECT_FALSE(hud->banner());
    hud->open_chat();
    EXPECT_TRUE(pages.pages.empty());
}

}  // namespace
}  // namespace quill
