/*
 * Checks what a computer player's planner builds, where it puts it and when it holds back. Each
 * test starts a rival on a generated map, sets its stock and age, and calls planner steps such as
 * build, walls or towers directly. No test ticks the match, so sites stay unfinished until
 * finish_all completes them, and that choice decides whether limits on open sites come into play.
 * Stock must be set through set_stock wherever the books are audited afterwards.
 */
#include "ai/rival_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "../units/fake_art.h"
#include "../units/loaded_rules.h"
#include "ai/rival.h"
#include "engine/files.h"
#include "support/temp_dir.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/match_start.h"

namespace quill {
namespace {

// Distance in square rings, as the planner's house, camp and wall positions are measured: an
// offset of (3, -5) lies on ring 5. Towers are measured with euclid instead, where (9, 9) is about
// 12.7 and not 9.
int chebyshev(Vec2i a, Vec2i b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }
double euclid(Vec2i a, Vec2i b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

class RivalPlannerTest : public ::testing::Test {
protected:
    void SetUp() override { Files::set_private_root(dir.path()); }
    void TearDown() override { Files::set_private_root({}); }

    // Each call replaces the map and destroys the one before, so a Rival reference from an earlier
    // call must not be used again.
    Rival& started(std::string_view difficulty = "medium", int size = 128, int64_t seed = 7) {
        map = std::make_unique<GameMap>();
        map->set_art(&art);
        map->generate(size, seed);
        // The difficulty and the maker of rivals must be set before start_rivals, which creates
        // the rival.
        map->difficulty = std::string(difficulty);
        map->make_rival = [](GameMap& m, int, int civ) { return std::make_unique<Rival>(m, civ); };
        const GameSetup::AiEntry one{0, 0};
        EXPECT_TRUE(map->start_rivals(MatchStart::centre_of(*map), std::span(&one, 1)));
        return static_cast<Rival&>(*map->rival_of(1));
    }
    // Finishes every site of the player, as its villagers would.
    void finish_all(Rival& r) {
        for (MapBuilding* b : r.buildings()) {
            if (!b->done) static_cast<Building*>(b)->finish(false);
        }
    }
    // Sites still going up are included, so the size of the result is not a number of finished
    // buildings.
    std::vector<MapBuilding*> of_kind(Rival& r, std::string_view kind) {
        std::vector<MapBuilding*> out;
        for (MapBuilding* b : r.buildings()) {
            if (b->kind == kind) out.push_back(b);
        }
        return out;
    }
    // Stock given by hand, as if the player had started with it.
    static void set_stock(Rival& r, const std::string& res, double amount) {
        // The starting amount moves by the same difference as the stock, which keeps earlier
        // spending explained. With a start of 200, 100 spent and 100 left, setting 500 raises the
        // start to 600, and 600 - 100 is 500 again. This must come first, because it reads the old
        // stock.
        r.start_stock[res] += int64_t(amount) - int64_t(r.stock[res]);
        r.stock[res] = amount;
    }
    static void rich(Rival& r) {
        for (const char* res : {"wood", "food", "gold", "stone"}) set_stock(r, res, 100000.0);
    }
    static void balanced(const Rival& r) {
        const JsonValue books = r.audit();
        for (const auto& [res, row] : books.items()) EXPECT_EQ(row["unexplained"], 0) << res;
    }

    test::TempDir dir;
    test::LoadedRules rules;
    test::FakeArt art;
    // Declared last, so the map is destroyed before the art and rules it uses.
    std::unique_ptr<GameMap> map;
};

TEST_F(RivalPlannerTest, HungerDecidesTheFarmsAndDifficultyTheTowers) {
    struct Farms {
        int workers;
        double food;
        int served;
        int want;
    };
    // Farms wanted are workers x (0.3 + 0.15 x hunger), less the spots served. In the fourth row
    // 20 x 0.45 = 9, less 4 leaves 5. In the last, 6 x 0.3 is under 2, and taking 6 away would go
    // below zero, so the answer is 0.
    const Farms farms[] = {
        {20, 300.0, 0, 6},  // no hunger: 0.3 each
        {20, 0.0, 0, 9},    // full hunger: 0.45 each
        {20, 150.0, 0, 8},  // 20 x 0.375 = 7.5, rounded up
        {20, -50.0, 4, 5},  // hunger stops at 1
        {100, 0.0, 0, 12},  // at most twelve
        {6, 900.0, 6, 0},   // never below none
    };
    for (const Farms& f : farms) {
        EXPECT_EQ(RivalPlanner::farms_wanted(f.workers, f.food, f.served), f.want) << f.workers << " " << f.food;
    }

    struct Towers {
        std::string_view difficulty;
        int per_age[4];
    };
    // The index is the rival's age from 0 to 3, and no difficulty wants towers in age 0.
    const Towers towers[] = {{"easy", {0, 2, 3, 5}}, {"medium", {0, 3, 6, 9}}, {"hard", {0, 4, 8, 12}}};
    for (const Towers& t : towers) {
        Rival& r = started(t.difficulty);
        for (int age = 0; age < 4; ++age) {
            r.age = age;
            EXPECT_EQ(r.planner().tower_target(), t.per_age[age]) << t.difficulty << " age " << age;
        }
    }
}

TEST_F(RivalPlannerTest, PlacementKeepsOffOccupiedWaterAndGateZonesWithItsGap) {
    Rival& r = started();
    RivalPlanner& p = r.planner();
    const Vec2i b = r.base;
    const Recti town = r.tc()->rect();
    // The rectangle covers x up to x + w - 1, so x + w is the first cell past its edge. A gap of 1
    // there reaches back onto the Town Center.
    const Vec2i tc{town.x, town.y}, beside{town.x + town.w, town.y};
    struct Case {
        Vec2i origin;
        int size, gap;
        bool fits;
    };
    const Case cases[] = {
        {tc, 1, 0, false},                   // on the Town Center
        {beside, 1, 0, true},                // just beside it
        {beside, 1, 1, false},               // but not with a gap
        {{-1, 4}, 2, 0, false},              // off the map
        {{b.x - 1, b.y - 13}, 1, 0, false},  // in the north gate zone
        {{b.x + 19, b.y + 2}, 2, 1, false},  // the gap reaches into the east zone
    };
    // Trees or mines near the base would otherwise refuse the one spot that must fit, and would
    // hide the real reason for the others.
    map->clear_resources(b, 30.0);
    for (const Case& c : cases) {
        EXPECT_EQ(p.fits(c.origin, c.size, c.gap), c.fits) << c.origin.x - b.x << "," << c.origin.y - b.y;
    }
    // Every spot found lies on its rings and fits.
    for (int i = 0; i < 20; ++i) {
        // A building of size 3 with a gap of 1 is asked for on rings 8 to 11, both ends allowed.
        const auto at = p.spot(3, b, 8, 11, 1);
        ASSERT_TRUE(at.has_value());
        EXPECT_GE(chebyshev(*at, b), 8);
        EXPECT_LE(chebyshev(*at, b), 11);
        EXPECT_TRUE(p.fits(*at, 3, 1));
    }
    // A water cell never takes a building.
    for (int y = 0; y < map->size; ++y) {
        for (int x = 0; x < map->size; ++x) {
            // Occupied cells are passed over because they would be refused anyway and prove
            // nothing about water. The first free cell that is not inland settles it.
            if (!map->inland[size_t(map->index({x, y}))] && !map->is_occupied({x, y})) {
                EXPECT_FALSE(p.fits({x, y}, 1, 0));
                return;
            }
        }
    }
}

TEST_F(RivalPlannerTest, HousesComeFirstThenThePlanAndAtMostThreeSitesAtOnce) {
    Rival& r = started();
    // With plenty of everything, cost cannot be what holds a building back.
    rich(r);
    RivalPlanner& p = r.planner();
    p.build();
    ASSERT_EQ(of_kind(r, "house").size(), 1u);  // housing is short from the start
    p.build();
    p.build();  // two houses going up; the economy is not ready yet
    EXPECT_EQ(of_kind(r, "house").size(), 2u);
    EXPECT_EQ(r.count("barracks"), 0);
    finish_all(r);
    // The lumber camp and mill are what the economy still lacked. Once they are finished, the plan
    // may go on to the barracks.
    ASSERT_TRUE(p.place("lumber_camp"));
    ASSERT_TRUE(p.place("mill"));
    finish_all(r);
    // Nothing is finished between these calls, so open sites pile up and the limit of three is
    // really put to work.
    for (int i = 0; i < 10; ++i) p.build();
    EXPECT_LE(p.unfinished(), 3);
    EXPECT_EQ(r.count("barracks"), 1);  // the Dark Age's one step
    for (MapBuilding* b : r.buildings()) {
        // The Town Center stands at the base itself, so the minimum distance does not apply to it.
        if (b->kind == "tc") continue;
        EXPECT_GE(chebyshev(b->origin, r.base), 8) << b->kind;
        EXPECT_FALSE(RivalWalls::in_gate_zone(r.base, b->rect())) << b->kind;
    }
    balanced(r);
}

TEST_F(RivalPlannerTest, TrainingBuildingsAreCappedByTheDifficulty) {
    for (std::string_view key : {"easy", "hard"}) {
        Rival& r = started(key);
        rich(r);
        r.age = 3;
        ASSERT_TRUE(r.planner().place("lumber_camp"));  // the economy is ready
        ASSERT_TRUE(r.planner().place("mill"));
        finish_all(r);
        // Finishing after each call frees the open sites again, so the final counts show the
        // limits per kind and not the limit on sites.
        for (int i = 0; i < 80; ++i) {
            r.planner().build();
            finish_all(r);
        }
        // Easy allows one of each training building and hard three. Siege workshops stop at two,
        // so hard gets min(3, 2) = 2, and one castle is built at either level.
        const int prod = key == "easy" ? 1 : 3;
        for (std::string_view kind : {"barracks", "archery_range", "stable"})
            EXPECT_EQ(r.count(kind), prod) << key << kind;
        EXPECT_EQ(r.count("siege_workshop"), std::min(prod, 2)) << key;
        EXPECT_EQ(r.count("castle"), 1) << key;
    }
}

TEST_F(RivalPlannerTest, ALostTownCenterIsRebuiltEightOrMoreCellsOut) {
    Rival& r = started();
    rich(r);
    MapBuilding* town = r.tc();
    ASSERT_NE(town, nullptr);
    // The damage is far beyond any hit points here, so a single blow with no attacker removes the
    // building.
    town->take_damage(1.0e9, nullptr);
    ASSERT_EQ(r.count("tc"), 0);
    r.planner().build();
    const auto sites = of_kind(r, "tc");
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_FALSE(sites[0]->done);
    EXPECT_GE(chebyshev(sites[0]->origin, r.base), 8);
    EXPECT_EQ(r.count("house"), 0);  // nothing else that turn
    balanced(r);
}

TEST_F(RivalPlannerTest, CampsGoBesideUncoveredResourcesAndFarmsRoundTheTownCenter) {
    Rival& r = started();
    RivalPlanner& p = r.planner();
    ASSERT_LT(p.served("wood"), 10);  // the start's stand lies beyond the Town Center's reach
    // The target is read before camps() runs, because the new camp covers resources and can change
    // the answer.
    const auto target = p.camp_target("wood");
    ASSERT_TRUE(target.has_value());
    p.camps();
    const auto camps = of_kind(r, "lumber_camp");
    ASSERT_EQ(camps.size(), 1u);
    EXPECT_LE(chebyshev(camps[0]->origin, *target), 4);
    EXPECT_GE(p.served("wood"), 1);
    // The books show 100 wood spent, the price of a single camp, which agrees with the one site
    // found.
    EXPECT_EQ(r.spent["wood"], 100);

    // No food means full hunger and so the highest farm target. The wood pays for the farms.
    set_stock(r, "food", 0.0);
    set_stock(r, "wood", 500.0);
    for (int i = 0; i < 10; ++i) {
        const int before = r.count("farm");
        p.farms();
        finish_all(r);
        // A call that adds no farm means the planner is satisfied or cannot go on, so further
        // calls are pointless.
        if (r.count("farm") == before) break;
    }
    // farms_wanted gives the total to own, not the number still to add, so it equals the count at
    // the end.
    EXPECT_EQ(r.count("farm"), p.farms_wanted());
    for (MapBuilding* f : of_kind(r, "farm")) {
        EXPECT_LE(chebyshev(f->origin, r.base), 12);
        EXPECT_FALSE(RivalWalls::in_gate_zone(r.base, f->rect()));
    }
    balanced(r);
}

TEST_F(RivalPlannerTest, WallsStandOnTheRingGatesFillTheOpeningsAndEasyBuildsNone) {
    Rival& easy = started("easy");
    rich(easy);
    easy.age = 2;
    // Stock and age would allow walls, so forty rounds without one show that the difficulty alone
    // forbids them.
    for (int i = 0; i < 40; ++i) {
        easy.planner().walls();
        easy.planner().gates();
        finish_all(easy);
    }
    EXPECT_EQ(easy.count("wall") + easy.count("gate"), 0);

    // This replaces the map, so the easy rival above is gone from here on.
    Rival& r = started("medium");
    RivalPlanner& p = r.planner();
    set_stock(r, "stone", 120.0);
    r.age = 1;
    p.walls();
    EXPECT_EQ(r.count("wall"), 0);  // waits for 125 stone in the Feudal Age
    rich(r);
    int most_open = 0;
    for (int i = 0; i < 60 && p.wall_complete() < 1.0; ++i) {
        p.walls();
        p.gates();
        // Measured before finish_all, while this round's sites are still open: the walls in total
        // less the finished ones.
        most_open = std::max(most_open, r.count("wall") - r.count("wall", true));
        finish_all(r);
    }
    // Equality shows that the limit is reached as well as kept. A planner placing fewer walls at a
    // time would fail here.
    EXPECT_EQ(most_open, RivalPlanner::WALLS_AT_ONCE);
    EXPECT_DOUBLE_EQ(p.wall_complete(), 1.0);
    for (MapBuilding* w : of_kind(r, "wall")) EXPECT_EQ(chebyshev(w->origin, r.base), 17);
    for (MapBuilding* b : r.buildings()) {
        if (b->is_wall_or_gate()) continue;
        EXPECT_FALSE(RivalWalls::in_gate_zone(r.base, b->rect())) << b->kind;
    }
    // The gates stand exactly in the openings, facing the enemy first.
    for (int i = 0; i < 8; ++i) {
        p.gates();
        finish_all(r);
    }
    const auto sites = RivalWalls::gate_sites(r.base);
    int gated = 0;
    for (const auto& s : sites) {
        // A site may hold nothing yet, so both a missing piece and a piece that is no gate are
        // skipped.
        const MapBuilding* g = map->walls.at(s.origin);
        if (!g || g->kind != "gate") continue;
        ++gated;
        EXPECT_EQ(g->origin, s.origin);
        EXPECT_EQ(g->gate_axis, s.axis);
    }
    // Equal numbers mean that no gate stands anywhere but at a planned opening.
    EXPECT_EQ(gated, r.count("gate"));
    EXPECT_GE(gated, 1);
    EXPECT_TRUE(r.snapshot()["walling"].get<bool>());
    balanced(r);
}

TEST_F(RivalPlannerTest, TowersStandNineToFourteenOutAwayFromEachOtherTowardTheEnemy) {
    Rival& r = started("hard");
    rich(r);
    r.age = 3;
    RivalPlanner& p = r.planner();
    // While the ring is not done, one tower per 60 s with more than 500 stone.
    std::vector<int> placed_at;
    for (int turn = 0; turn < 600; ++turn) {
        const int before = r.count("tower");
        p.towers();
        // Nothing ticks the clock here, so the wait between towers shows up as a number of
        // towers() calls, which must be at least 40.
        if (r.count("tower") > before) placed_at.push_back(turn);
        finish_all(r);
    }
    for (size_t i = 1; i < placed_at.size(); ++i) EXPECT_GE(placed_at[i] - placed_at[i - 1], 40);
    const auto towers = of_kind(r, "tower");
    // The target is an upper limit, 12 for hard in this age. Spacing and free ground may keep the
    // number lower, so the next check asks for just four.
    EXPECT_LE(int(towers.size()), p.tower_target());
    EXPECT_GE(towers.size(), 4u);
    const Vec2 heading{r.enemy.x - r.base.x, r.enemy.y - r.base.y};
    int facing = 0;
    for (size_t i = 0; i < towers.size(); ++i) {
        const Vec2i c = towers[i]->origin;
        EXPECT_GE(euclid(c, r.base), 9.0);
        EXPECT_LE(euclid(c, r.base), 14.0);
        for (size_t j = 0; j < i; ++j) EXPECT_GE(euclid(c, towers[j]->origin), 5.0);
        // A dot product above zero means the tower lies on the enemy's side of the base. With the
        // enemy at (30, 0) from it, a tower at (5, 9) gives 150 and counts, while one at (-5, 9)
        // gives -150 and does not.
        if ((c.x - r.base.x) * heading.x + (c.y - r.base.y) * heading.y > 0) ++facing;
    }
    // Doubling avoids integer division and asks for a true majority: 3 of 5 passes as 6 > 5, while
    // 2 of 4 fails.
    EXPECT_GT(facing * 2, int(towers.size()));
    balanced(r);
}

}  // namespace
}  // namespace quill
