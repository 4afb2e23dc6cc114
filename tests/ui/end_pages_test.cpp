/*
 * Checks the wording, buttons and closing rule of the victory and defeat pages. Each case fills a
 * GameMap by hand with a time, a victory reason and perhaps an opponent, then compares the whole
 * text, so a changed word or line break in EndPages fails here. The Waves actor stands in for an
 * opponent and supplies the number of attacks.
 */
#include "ui/end_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json.h"
#include "ui/button_menu.h"
#include "units/game_map.h"
#include "units/map_actor.h"

namespace quill {
namespace {

// A director or rival that has sent some waves.
class Waves : public MapActor {
public:
    explicit Waves(int n) : MapActor("Waves"), _n(n) {}
    void tick(double) override {}
    // The count leaves the actor only under the "wave" key, the source of the 4 in the expected
    // texts.
    JsonValue snapshot() const override {
        JsonValue v = JsonValue::object();
        v["wave"] = _n;
        return v;
    }

private:
    int _n;
};

TEST(EndPages, TextsByReasonOpponentAndMode) {
    // Without an actor the count is 0. On defeat a rival's waves are called attacks and a
    // director's raids, and raids is also the word when there is neither. Online texts leave the
    // count out.
    const struct {
        const char* reason;
        const char* actor;  // "rival", "director" or ""
        bool online;
        bool victory;
        const char* info;
    } cases[] = {
        {"wonder", "", false, true, "Your Wonder stood for 200 years.\nYou won after 12:05, against 0 attack waves."},
        {"relics", "rival", false, true,
         "Your Monasteries held every relic for 200 years.\nYou won after 12:05, against 4 attack waves."},
        {"conquest", "director", false, true,
         "The rival's base lies in ruins.\nYou won after 12:05, against 4 attack waves."},
        {"opponent_left", "", true, true, "The other player left the game.\nYou won after 12:05."},
        {"conquest", "", true, true, "You destroyed the other player's Town Center.\nYou won after 12:05."},
        {"", "rival", false, false, "Your last Town Center has fallen.\nYou lasted 12:05 and survived 4 attacks."},
        {"", "director", false, false, "Your last Town Center has fallen.\nYou lasted 12:05 and survived 4 raids."},
        {"", "", false, false, "Your last Town Center has fallen.\nYou lasted 12:05 and survived 0 raids."},
        {"", "", true, false, "Your last Town Center has fallen.\nYou lasted 12:05."},
    };
    for (const auto& c : cases) {
        // A new map for each case keeps an earlier rival or director from being counted again.
        GameMap map;
        // 725.9 s is 12 minutes and 5.9 seconds; the fraction is cut, not rounded, giving 12:05.
        map.game_time = 725.9;
        map.victory_reason = c.reason;
        // The map owns the actor as its child, and rival is only a reference to it.
        if (std::string(c.actor) == "rival") map.rival = Ref<MapActor>(map.add_child(std::make_unique<Waves>(4)));
        if (std::string(c.actor) == "director") map.director = Ref<MapActor>(map.add_child(std::make_unique<Waves>(4)));
        const std::string info = c.victory ? EndPages::victory_info(map, c.online)
                                           : EndPages::defeat_info(map, c.online);
        EXPECT_EQ(info, c.info) << c.reason << " " << c.actor << " " << c.online;
    }
    EXPECT_EQ(EndPages::clock(-3.0), "0:00");
    // 3661 s reads 61:01, as minutes run on past the hour.
    EXPECT_EQ(EndPages::clock(3600.0 + 61.0), "61:01");
}

TEST(EndPages, EntriesAndWhetherThePageMayBeClosed) {
    GameMap map;
    // Only an offline victory can be closed, and only it offers "Keep playing". Online there is no
    // Load or Restart for either result.
    const struct {
        bool online;
        bool victory;
        std::vector<std::string> entries;
        bool can_close;
    } cases[] = {
        {false, true, {"Keep playing", "Load", "Restart", "Main Menu"}, true},
        {false, false, {"Load", "Restart", "Main Menu"}, false},
        {true, true, {"Main Menu"}, false},
        {true, false, {"Main Menu"}, false},
    };
    for (const auto& c : cases) {
        const auto page = c.victory ? EndPages::victory(map, c.online, {}) : EndPages::defeat(map, c.online, {});
        std::vector<std::string> shown;
        for (const auto& e : page->entries) shown.push_back(e.text);
        EXPECT_EQ(shown, c.entries) << c.online << c.victory;
        EXPECT_EQ(page->can_close, c.can_close);
        EXPECT_EQ(page->title_text, c.victory ? "Victory!" : "Defeat");
        EXPECT_FALSE(page->title_action);
    }
}

}  // namespace
}  // namespace quill
