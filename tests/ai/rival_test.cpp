/*
 * Checks a rival from its founding through turns, population, gathering shares and payments to its
 * saved record. Tests of a running match generate a map, let the map start its rivals and fetch
 * them by seat, where seat 0 is the player; tests of plain rules build a rival directly on a map.
 * Ticking a rival moves its clock and, on its turns, lets it decide and spend. Whatever it gains
 * or spends goes into its books, which must explain the stock both during play and after a load.
 */
#include "ai/rival.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rival_fixture.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/match_start.h"
#include "units/mob.h"
#include "units/soldier.h"

namespace quill {
namespace {

class RivalTest : public test::RivalFixture {
protected:
    RivalTest() : RivalFixture(test::town()) {}
    // The save tests still read the first rival after asking for a second map, so an earlier map
    // has to outlive a later call.
    GameMap& generated(int size, int64_t seed) { return rival_map(size, seed); }
    // The seat must be taken, and by a Rival: neither is checked here.
    static Rival& rival(GameMap& map, int seat) { return static_cast<Rival&>(*map.rival_of(seat)); }
    static double apart(Vec2i a, Vec2i b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }
};

TEST_F(RivalTest, StartsWithATownCenterSixVillagersAndTwoGuardsFarFromThePlayer) {
    GameMap& map = generated(128, 7);
    const Vec2i centre = MatchStart::centre_of(map);
    const GameSetup::AiEntry one{0, 0};
    ASSERT_TRUE(map.start_rivals(centre, std::span(&one, 1)));
    Rival& r = rival(map, 1);
    EXPECT_TRUE(r.started);
    // 0.38 of a 128 map is 48.64 cells.
    EXPECT_GE(apart(r.base, centre), 0.38 * map.size);

    ASSERT_EQ(r.buildings().size(), 1u);
    const MapBuilding* tc = r.tc();
    ASSERT_NE(tc, nullptr);
    // The base is a cell inside the Town Center, two cells in from its origin on both axes.
    EXPECT_EQ(tc->origin, (Vec2i{r.base.x - 2, r.base.y - 2}));
    EXPECT_EQ(r.workers(), 6);
    const std::vector<Mob*> guards = r.soldiers();
    ASSERT_EQ(guards.size(), 2u);
    for (Mob* g : guards) {
        const auto& s = static_cast<const Soldier&>(*g);
        EXPECT_EQ(s.kind, "74");
        EXPECT_EQ(s.foe_mode, "guard");
        EXPECT_EQ(s.guard_pos, r.rally);
    }
    EXPECT_EQ(r.pop(), 8);
    // Nothing of the start is paid for, and the books balance from the first step.
    expect_fair(r);
}

TEST_F(RivalTest, FourRivalsKeepTheirDistanceAndTheSameSeedGivesTheSameBases) {
    std::vector<Vec2i> first;
    for (int run = 0; run < 2; ++run) {
        GameMap& map = generated(200, 11);
        const Vec2i centre = MatchStart::centre_of(map);
        const GameSetup::AiEntry four[] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
        ASSERT_TRUE(map.start_rivals(centre, four));
        // The player's centre goes in first, so each new base is measured against the player and
        // every rival placed before it. At 0.26 of a 200 map the least distance is 52 cells.
        std::vector<Vec2i> bases{centre};
        for (const Ref<MapActor>& a : map.rivals) {
            for (Vec2i b : bases) EXPECT_GE(apart(a->base, b), 0.26 * map.size);
            bases.push_back(a->base);
        }
        if (run == 0) first = bases;
        // In the first run this compares the list with itself; the second run is the one that
        // proves the seed decides the bases.
        EXPECT_EQ(bases, first);
    }
}

// Every soldier of a computer player, its start guards and any made later (a
// loaded game's), carries the difficulty's hit point factor.
TEST_F(RivalTest, ItsSoldiersCarryTheDifficultysFactor) {
    for (std::string_view key : Defs::DIFFICULTY_ORDER) {
        SCOPED_TRACE(key);
        GameMap& map = generated(128, 7);
        map.difficulty = std::string(key);
        const GameSetup::AiEntry one{0, 0};
        ASSERT_TRUE(map.start_rivals(MatchStart::centre_of(map), std::span(&one, 1)));
        const TechState& tech = *rival(map, 1).tech_state();
        // The rival may already hold an upgrade of the militia line, so the expected value starts
        // from the current unit and not from 74 itself.
        const double full = tech.stats(tech.current(74)).hp * Defs::difficulty(key)->hp;
        for (Mob* g : rival(map, 1).soldiers()) EXPECT_DOUBLE_EQ(g->max_hp, full);
        // Made directly on the map for owner 1, without any training, so the factor must come from
        // the owner.
        Mob* later = map.make_unit("74", 1, {5.0f, 5.0f});
        ASSERT_NE(later, nullptr);
        EXPECT_DOUBLE_EQ(later->max_hp, full);
        auto* own = static_cast<Soldier*>(map.make_unit("74", 0, {6.0f, 5.0f}));
        EXPECT_DOUBLE_EQ(own->hp_mult, 1.0);  // the player's own are not touched
    }
}

TEST_F(RivalTest, DecidesOneSecondAfterTheStartThenEveryOneAndAHalfUnlessAttacksPause) {
    GameMap& map = generated(128, 7);
    const GameSetup::AiEntry one{0, 0};
    ASSERT_TRUE(map.start_rivals(MatchStart::centre_of(map), std::span(&one, 1)));
    Rival& r = rival(map, 1);
    const auto run = [&](double seconds) {
        // Rounding makes 0.95 s ten ticks, as 9.5 goes up to 10. The first turn therefore falls on
        // the eleventh tick, the one that the next call adds.
        for (int i = 0; i < int(std::lround(seconds * 10)); ++i) r.tick(0.1);
    };
    run(0.95);
    EXPECT_EQ(r.turns(), 0);
    run(0.1);
    EXPECT_EQ(r.turns(), 1);
    run(3.0);
    // The clock has come to about 4.1 s, past the turns due at 1.0, 2.5 and 4.0.
    EXPECT_EQ(r.turns(), 3);
    map.attacks_paused = true;
    run(3.0);
    EXPECT_EQ(r.turns(), 3);
    // 10 + 1 + 30 + 30 ticks of 0.1 s make 7.1 s.
    EXPECT_NEAR(r.clock(), 7.1, 1e-9);  // the clock still runs
    // A finished match stops the clock as well, which paused attacks do not.
    map.finished = true;
    run(1.0);
    EXPECT_NEAR(r.clock(), 7.1, 1e-9);
}

TEST_F(RivalTest, PopulationCapFromTownCentersAndHouses) {
    GameMap& map = generated(128, 7);
    const GameSetup::AiEntry one{0, 0};
    ASSERT_TRUE(map.start_rivals(MatchStart::centre_of(map), std::span(&one, 1)));
    Rival& r = rival(map, 1);
    EXPECT_EQ(r.pop_cap(), 5);
    EXPECT_TRUE(r.housing_short());
    const Vec2i b = r.base;
    const Vec2i spots[] = {{b.x + 3, b.y - 6}, {b.x + 6, b.y - 6}};
    // The third argument says whether the house is already finished: the first one is, the second
    // is still a site.
    ASSERT_NE(map.place_foe_building("house", spots[0], true, "x", 1), nullptr);
    ASSERT_NE(map.place_foe_building("house", spots[1], false, "x", 1), nullptr);
    EXPECT_EQ(r.count("house"), 2);
    EXPECT_EQ(r.count("house", true), 1);
    // The Town Center gives 5 and the finished house 5; the site adds nothing yet.
    EXPECT_EQ(r.pop_cap(), 10);
    // 8 + 6 > 10 + 5 for the house going up.
    EXPECT_FALSE(r.housing_short());
}

TEST_F(RivalTest, MakesAVillagerEveryNineSecondsAtMostAndBooksItsFood) {
    GameMap& map = generated(128, 7);
    const GameSetup::AiEntry one{0, 0};
    ASSERT_TRUE(map.start_rivals(MatchStart::centre_of(map), std::span(&one, 1)));
    Rival& r = rival(map, 1);
    // One long tick takes the rival past its first turn at 1 s, so it had the chance to make a
    // villager and lacked only the room.
    r.tick(1.5);
    EXPECT_EQ(r.workers(), 6);  // five of room with the Town Center alone, and eight live
    int houses = 0;
    for (int dy = -12; dy <= 12 && houses < 4; dy += 3) {
        for (int dx = -12; dx <= 12 && houses < 4; dx += 3) {
            // Blocked spots give null, so the grid around the base is tried until four houses
            // stand. They raise the cap to 25, leaving food as the limit and not housing.
            if (map.place_foe_building("house", {r.base.x + dx, r.base.y + dy}, true, "x", 1)) ++houses;
        }
    }
    ASSERT_EQ(houses, 4);
    std::vector<double> made_at;
    // 60 s are played; six villagers at 9 s apart need 45 s from the first to the last.
    for (int i = 0; i < 600; ++i) {
        const int before = r.workers();
        r.tick(0.1);
        if (r.workers() > before) made_at.push_back(r.clock());
    }
    ASSERT_EQ(made_at.size(), 6u);  // 300 food buys six
    for (size_t i = 1; i < made_at.size(); ++i) EXPECT_GE(made_at[i] - made_at[i - 1], 9.0 - 1e-9);
    EXPECT_EQ(r.spent["food"], 300);
    expect_fair(r);
}

TEST_F(RivalTest, WorkforceSharesBuilderLimitsAndReach) {
    GameMap& map = generated(128, 7);
    // Never started, so it has no villagers, and the results rest on the stock, the age and the
    // map size set here.
    Rival r(map);
    roomy(r);  // never short of housing, which would favour wood
    ASSERT_FALSE(r.housing_short());
    struct Case {
        Rival::Stock stock;
        int age;
        std::map<std::string, double> want;
    };
    // Dark Age without a barracks: 0.32, 0.34, 0.08, 0.04 weighed by 1.4 - stock / 700.
    const Case cases[] = {
        {{{"food", 0}, {"wood", 0}, {"gold", 0}, {"stone", 0}},
         0,
         {{"food", 0.32 / 0.78}, {"wood", 0.34 / 0.78}, {"gold", 0.08 / 0.78}, {"stone", 0.04 / 0.78}}},
        {{{"food", 700}, {"wood", 0}, {"gold", 0}, {"stone", 0}},
         1,
         {{"food", 0.128 / 1.08}, {"wood", 0.476 / 1.08}, {"gold", 0.252 / 1.08}, {"stone", 0.224 / 1.08}}},
        {{{"food", 5000}, {"wood", 5000}, {"gold", 5000}, {"stone", 5000}},
         1,
         {{"food", 0.32}, {"wood", 0.34}, {"gold", 0.18}, {"stone", 0.16}}},
    };
    // In the second case 700 food weighs 1.4 - 1 = 0.4, giving 0.32 x 0.4 = 0.128, while wood
    // keeps 0.34 x 1.4 = 0.476; all four add up to 1.08. In the third case 1.4 - 5000 / 700 would
    // be negative, but the weights stay positive and equal, so the plain shares come out.
    for (const Case& c : cases) {
        r.stock = c.stock;
        r.age = c.age;
        const auto got = r.shares();
        for (const auto& [res, share] : c.want) EXPECT_NEAR(got.at(res), share, 1e-9) << res << " age " << c.age;
    }
    EXPECT_EQ(r.builder_cap(), 8);
    EXPECT_EQ(r.site_limit(false), 3);  // no villagers: the floors
    EXPECT_EQ(r.site_limit(true), 2);
    r.age = 0;
    EXPECT_DOUBLE_EQ(r.reach(), 20.0);
    r.age = 3;
    // In the last age the reach follows the map size, 51.2 cells here, where the Dark Age had a
    // fixed 20.
    EXPECT_DOUBLE_EQ(r.reach(), 128 * 0.4);
}

TEST_F(RivalTest, PaysWholeAmountsOnlyWhenItCanAndBooksThem) {
    GameMap& map = generated(64, 3);
    Rival r(map);
    r.stock = {{"wood", 100.6}, {"food", 49.0}, {"gold", 0.0}, {"stone", 0.0}};
    r.start_stock = {{"wood", 100}, {"food", 49}, {"gold", 0}, {"stone", 0}};
    struct Case {
        Rival::Cost cost;
        bool paid;
    };
    const Case cases[] = {
        {{{"wood", 100.4}}, true},  // 100 whole, and 100.6 holds 100
        {{{"food", 49.6}}, false},  // 50 whole, more than 49
        {{{"food", 49.0}, {"gold", 1.0}}, false},
    };
    // The cases share one stock and run in order. The last one has food enough but no gold, and a
    // cost that cannot be met in full takes nothing, so no food is booked as spent.
    for (const Case& c : cases) EXPECT_EQ(r.pay_cost(c.cost), c.paid);
    EXPECT_EQ(r.spent["wood"], 100);
    EXPECT_EQ(r.spent["food"], 0);
    EXPECT_NEAR(r.stock["wood"], 0.6, 1e-9);
    // A gain enters the stock and the books together, which keeps them balanced.
    r.gain("food", 10.0);
    expect_fair(r);
}

TEST_F(RivalTest, SaveLoadSaveGivesTheSameRecord) {
    GameMap& map = generated(128, 7);
    const GameSetup::AiEntry one{0, 0};
    ASSERT_TRUE(map.start_rivals(MatchStart::centre_of(map), std::span(&one, 1)));
    Rival& r = rival(map, 1);
    for (int i = 0; i < 30; ++i) r.tick(0.5);
    // These values are set by hand so that the record differs from a fresh rival's, and a field
    // lost on the way would show.
    r.age = 1;
    r.researching = 12.5;
    r.wave = 2;
    r.stock["gold"] = 77.25;
    ASSERT_TRUE(r.pay_cost({{"wood", 40}}));
    r.tech_state()->research(104);
    r.tech_state()->building_done(68);  // a Mill that is gone by the save: its marker stays in its place
    r.tech_state()->research(22);
    const JsonValue saved = r.snapshot();
    EXPECT_EQ(saved["ai"], JsonValue::object());
    ASSERT_TRUE(Rival::check_record(map, saved));

    GameMap& other = generated(128, 7);
    Rival back(other);
    back.seat = 1;
    back.restore(saved);
    // Comparing whole records covers every saved field, including the order of the techs.
    EXPECT_EQ(back.snapshot(), saved);
    EXPECT_TRUE(back.started);
    // The books read the same after a load, also from a save that kept no start.
    EXPECT_EQ(back.audit(), r.audit());
    JsonValue startless = saved;
    // With no start in the record, the load fills one in that makes the books balance, even for
    // the gold that was set by hand above.
    startless["books"].erase("start");
    Rival old(other);
    old.restore(startless);
    const JsonValue old_books = old.audit();
    for (const auto& [res, row] : old_books.items()) EXPECT_EQ(row["unexplained"], 0) << res;
}

TEST_F(RivalTest, ARecordIsCheckedFieldByField) {
    GameMap& map = generated(64, 3);
    Rival r(map);
    r.seat = 2;
    r.base = {30, 30};
    const JsonValue good = r.snapshot();
    ASSERT_TRUE(Rival::check_record(map, good));
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* key;
        JsonValue value;
    };
    // Each entry spoils one key. Cells on this map run from 0 to 63, so a base at 64 is just
    // outside; seats run from 1 to 4 and ages from 0 to 3. A rally point of 1e30 is finite and
    // still refused.
    const Case bad[] = {
        {"seat", 0},
        {"seat", 5},
        {"civ", 999},
        {"age", 4},
        {"age", -1},
        {"style", 5},
        {"base", JsonValue::array({64, 3})},
        {"base", JsonValue::array({-1, 3})},
        {"base", "30,30"},
        {"t", inf},
        {"t", "soon"},
        {"researching", JsonValue()},
        {"rally", JsonValue::array({1e30, 0})},
        {"stock", JsonValue{{"wood", "lots"}}},
        {"books", JsonValue{{"spent", {{"wood", inf}}}}},
        {"techs", JsonValue::array({"101"})},
        {"techs", JsonValue::array({101.5})},
        {"ai", JsonValue::array()},
        {"attacking", 1},
    };
    for (const Case& c : bad) {
        // Starts from the good record each time, so a refusal can only come from the one changed
        // key.
        JsonValue rec = good;
        rec[c.key] = c.value;
        EXPECT_FALSE(Rival::check_record(map, rec)) << c.key << " " << c.value.dump();
    }
    for (const char* key : {"base", "age", "style", "t", "rally", "stock"}) {
        JsonValue rec = good;
        rec.erase(key);
        EXPECT_FALSE(Rival::check_record(map, rec)) << key;
    }
    // The optional keys take their defaults.
    JsonValue lean = good;
    for (const char* key :
         {"books", "wave_size", "enemy", "seat", "civ", "techs", "vcd", "tower_t", "walling", "age_t", "gates", "ai"}) {
        lean.erase(key);
    }
    ASSERT_TRUE(Rival::check_record(map, lean));
    Rival back(map);
    back.restore(lean);
    EXPECT_EQ(back.seat, 1);
    // The default enemy position is the middle of the 64 map.
    EXPECT_EQ(back.enemy, (Vec2{32.0f, 32.0f}));
    EXPECT_EQ(back.start_stock["wood"], 300);
}

// A bad or doubled record drops that player alone; the others load.
TEST_F(RivalTest, ASavedGameMakesItsPlayersAgainAndLeavesOutBadRecords) {
    GameMap& map = generated(128, 7);
    const GameSetup::AiEntry two[] = {{0, 0}, {0, 0}};
    ASSERT_TRUE(map.start_rivals(MatchStart::centre_of(map), two));
    const JsonValue first = rival(map, 1).snapshot();
    const JsonValue second = rival(map, 2).snapshot();
    JsonValue broken = second;
    broken["age"] = 9;

    GameMap& other = generated(128, 7);
    const JsonValue records[] = {first, first, broken, second};
    std::vector<Rival*> made;
    int position = 0;
    for (const JsonValue& rec : records) {
        // The position is only the record's place in the list. The seat comes from the record
        // itself: the fourth record gives seat 2.
        Rival* r = Rival::remake(other, rec, ++position);
        // Each rival joins the map before the next record is read, so the second record for seat 1
        // finds its seat taken.
        if (r) other.rivals.emplace_back(r);
        made.push_back(r);
    }
    EXPECT_NE(made[0], nullptr);
    EXPECT_EQ(made[1], nullptr);  // seat 1 twice
    EXPECT_EQ(made[2], nullptr);
    ASSERT_NE(made[3], nullptr);
    EXPECT_EQ(made[3]->seat, 2);
    // The broken record also named seat 2; being refused, it did not use up the seat.
    EXPECT_EQ(made[3]->snapshot(), second);
    EXPECT_EQ(other.rival_of(2), made[3]);
}

// Each fights the nearest hostile base: the player's unless another rival's is nearer.
TEST_F(RivalTest, FacesTheNearestHostileSeat) {
    GameMap& map = generated(200, 11);
    const Vec2i centre = MatchStart::centre_of(map);
    // The second number is the team, and the last argument of the start is the player's. Seat 1 is
    // thus on the player's side, and seats 2 and 3 are allied against both.
    const GameSetup::AiEntry three[] = {{0, 1}, {0, 2}, {0, 2}};
    ASSERT_TRUE(map.start_rivals(centre, three, 1));
    ASSERT_EQ(map.rivals.size(), 3u);
    // Works out the expected target by measuring every hostile base, with the player's centre
    // standing for seat 0.
    const auto nearest = [&](int seat) {
        int best = 0;
        double best_d = 1e9;
        for (int other = 0; other <= 3; ++other) {
            if (other == seat || !map.hostile(other, seat)) continue;
            const Vec2i at = other == 0 ? centre : map.rival_of(other)->base;
            const double d = apart(at, map.rival_of(seat)->base);
            if (d < best_d) best_d = d, best = other;
        }
        return best;
    };
    EXPECT_NE(rival(map, 1).target_owner(), 0);  // the player's ally
    for (int seat = 1; seat <= 3; ++seat) EXPECT_EQ(rival(map, seat).target_owner(), nearest(seat)) << seat;
}

TEST_F(RivalTest, AWishedCivilizationOutsideTheRulesBecomesRandom) {
    const int listed = int(Rules::instance().civ_info().size());
    ASSERT_GE(listed, 1);
    // 0 stands for random. Wishes from 1 up to the number of listed civilizations are kept, the
    // last one included; one above it or a negative one becomes 0.
    for (const auto& [wish, kept] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {listed, listed}, {listed + 1, 0}, {-3, 0}}) {
        EXPECT_EQ(Rival::civ_wish(wish), kept) << wish;
    }
}

}  // namespace
}  // namespace quill
