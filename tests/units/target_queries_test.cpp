/*
 * Checks the map's target queries, which answer from an index, against a plain scan over the same
 * lists. One test does this on many random layouts that change between rounds; the others fix
 * single rules with a few units placed by hand, such as ties, radii and the choice between a unit
 * and a building. Simple units, buildings and rivals take the place of the full ones, with plain
 * fields to set their traits and record the calls they get. The last tests cover making units,
 * converting them and starting rivals, which the queries then have to reflect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/rng.h"
#include "loaded_rules.h"
#include "map_fixtures.h"
#include "units/game_map.h"
#include "units/map_actor.h"
#include "units/mob.h"
#include "units/target_scan.h"

namespace quill {
namespace {

using test::MapInTree;

constexpr double INF = std::numeric_limits<double>::infinity();

// Answers from plain fields, so a test can switch these traits without needing a particular unit
// in the rules.
class QMob : public Mob {
public:
    bool threat = true;
    bool rally = false;
    bool is_threat() const override { return threat; }
    bool can_rally() const override { return rally; }
};

class QBuilding : public MapBuilding {
public:
    QBuilding(std::string kind_, int seat, Vec2i at, int n, bool finished) {
        kind = std::move(kind_);
        team = seat;
        origin = at;
        bsize = n;
        // The centre of the footprint in tile coordinates: a building of size 1 at 10 has its
        // centre at 10, one of size 4 at 11.5.
        tp = {at.x + (n - 1) / 2.0f, at.y + (n - 1) / 2.0f};
        done = finished;
    }
    // Keeps the address of the last unit it was told to forget, which lets a test see that the map
    // passed the word on.
    void forget_target(const MapObject& unit) override { forgot = &unit; }
    const MapObject* forgot = nullptr;
};

class QRival : public MapActor {
public:
    QRival(int wish, Vec2i at) : wish(wish) { base = at; }
    void tick(double) override {}
    // A wish of 99 plays a rival that finds no room for its base. The taken spots are noted either
    // way, so a test can see which ones the map handed over.
    bool start(const std::vector<Vec2i>& taken) override {
        seen_taken = taken;
        return wish != 99;
    }
    // A fixed rule on the origin, so the index and the scan get the same answer for the same
    // building: one at (12, 12) is hidden, since 24 divides by 3, and one at (10, 12) is seen.
    bool sees(const MapBuilding& b) const override { return (b.origin.x + b.origin.y) % 3 != 0; }
    void add_villager(Mob& v) override { villagers.push_back(&v); }
    void on_worker_died(Mob& v) override { lost.push_back(&v); }
    int wish;
    std::vector<Vec2i> seen_taken;
    std::vector<Mob*> villagers;
    std::vector<Mob*> lost;
};

// The map's `place` takes ownership and enters the unit in the list; the unit's own `place` sets
// its position. The returned pointer does not own the unit.
QMob* mob_on(GameMap& m, int seat, Vec2 at) {
    QMob* u = m.place(std::make_unique<QMob>(), m.mobs);
    u->init_mob(m, "74", {}, seat);
    u->place(at);
    return u;
}

QBuilding* building_on(GameMap& m, int seat, std::string kind, Vec2i at, int n = 1, bool finished = true) {
    // The player's buildings and everyone else's are kept in two lists, and the queries rely on a
    // building being in the one for its seat.
    auto& list = seat == 0 ? m.buildings : m.foes;
    return m.place(std::make_unique<QBuilding>(std::move(kind), seat, at, n, finished), list);
}

class TargetQueries : public ::testing::Test {
protected:
    GameMap& map() { return *world.map; }
    QMob* mob(int seat, Vec2 at) { return mob_on(map(), seat, at); }
    QBuilding* building(int seat, std::string kind, Vec2i at, int n = 1, bool finished = true) {
        return building_on(map(), seat, std::move(kind), at, n, finished);
    }

    test::LoadedRules rules;
    MapInTree world{64};
};

// Every query through the index against the plain scan, on random layouts
// with ties, points exactly a radius away, dead entries, units off the map,
// moves, deaths, seat changes and new units between rounds.
TEST_F(TargetQueries, TheIndexAnswersExactlyAsTheScan) {
    const char* kinds[] = {"house", "farm", "wall", "gate", "mill", "lumber_camp", "tc", "mining_camp"};
    const char* drops[] = {"wood", "food", "gold", "stone"};
    // The player, four rivals and the wild, used both as owners of units and as the side that
    // asks.
    const int seats[] = {0, 1, 2, 3, 4, GameMap::WILD};
    // Zero must find nothing, infinity sets no limit, and the whole numbers match distances
    // between units on whole tiles, where the edge of the radius matters.
    const double radii[] = {0.0, 1.0, 2.5, 3.0, 5.0, 10.0, 28.0, INF};
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // A fresh map for each seed, so no layout carries over into the next. The fixture's own
        // map is not used here.
        MapInTree w(64);
        GameMap& m = *w.map;
        Rng rng(seed);
        // In about one case in five a rival joins group 0, the player's; otherwise it stands alone
        // in a group of its own.
        for (int s = 1; s < 5; ++s) m.alliances.set_group(s, int(rng.randi_range(0, 4)) == 0 ? 0 : s);
        QRival seer(0, {0, 0});
        const auto spot = [&]() -> Vec2 {
            switch (rng.randi_range(0, 5)) {
                // Reaches up to three tiles beyond the 64 by 64 map, as units off the map must be
                // found too.
                case 0: return {float(rng.randi_range(-3, 66)), float(rng.randi_range(-3, 66))};
                case 1: return {float(rng.randi_range(20, 24)), float(rng.randi_range(20, 24))};  // crowds of ties
                default: return {float(rng.randf_range(0.0, 64.0)), float(rng.randf_range(0.0, 64.0))};
            }
        };
        std::vector<QMob*> units;
        for (int i = 0; i < 160; ++i) {
            QMob* u = mob_on(m, seats[rng.randi_range(0, 5)], spot());
            u->threat = rng.randi_range(0, 4) > 0;
            u->rally = rng.randi_range(0, 1) == 0;
            // The flag is cleared directly, without `die`, so the entry stays in the list and the
            // queries have to skip it.
            if (rng.randi_range(0, 19) == 0) u->alive = false;
            if (i % 9 == 0) u->kind = "21";  // a warship, which the rivals' towers leave be
            units.push_back(u);
        }
        // Comparisons with a coordinate that is not a number are false, so the index has to treat
        // such a unit just as the scan does.
        units[7]->place({NAN, 3.0f});
        for (int i = 0; i < 70; ++i) {
            const int seat = i % 2 == 0 ? 0 : int(rng.randi_range(1, 4));
            const Vec2i at{int(rng.randi_range(0, 60)), int(rng.randi_range(0, 60))};
            QBuilding* b = building_on(m, seat, kinds[rng.randi_range(0, 7)], at, int(rng.randi_range(1, 4)),
                                       rng.randi_range(0, 3) > 0);
            // Set after the building has entered the map, so its state at the time of the query
            // has to count, not the one it was added with.
            b->alive = rng.randi_range(0, 9) > 0;
        }

        // Asks both sides the same question with nothing changed in between. Pointers are
        // compared, not distances, so a tie settled differently is a failure as well.
        const auto check_all = [&](int round) {
            for (int q = 0; q < 120; ++q) {
                // The first query of each round asks from a point that is not a number.
                const Vec2 p = q == 0 ? Vec2{NAN, 1.0f} : spot();
                const double r = radii[rng.randi_range(0, 7)];
                const int seat = seats[rng.randi_range(0, 5)];
                SCOPED_TRACE(testing::Message()
                             << "round " << round << " at " << p.x << "," << p.y << " r " << r << " seat " << seat);
                ASSERT_EQ(m.nearest_hostile(p, r), TargetScan::nearest_hostile(m, p, r));
                ASSERT_EQ(m.nearest_enemy_mob(seat, p, r), TargetScan::nearest_enemy_mob(m, seat, p, r));
                ASSERT_EQ(m.nearest_player_mob(p, r), TargetScan::nearest_player_mob(m, p, r));
                ASSERT_EQ(m.nearest_building(p), TargetScan::nearest_building(m, p));
                ASSERT_EQ(m.nearest_enemy_building(seat, p), TargetScan::nearest_enemy_building(m, seat, p));
                ASSERT_EQ(m.nearest_enemy_building(seat, p, &seer),
                          TargetScan::nearest_enemy_building(m, seat, p, &seer));
                ASSERT_EQ(m.nearest_enemy_thing(seat, p, r), TargetScan::nearest_enemy_thing(m, seat, p, r));
                ASSERT_EQ(m.nearest_foe_building(p, r), TargetScan::nearest_foe_building(m, p, r));
                const char* res = drops[rng.randi_range(0, 3)];
                ASSERT_EQ(m.find_dropoff(res, p), TargetScan::find_dropoff(m, res, p));
                ASSERT_EQ(m.threats_within(p, r), TargetScan::threats_within(m, p, r));
                ASSERT_EQ(m.enemies_within(seat, p, r), TargetScan::enemies_within(m, seat, p, r));
                ASSERT_EQ(m.ally_within(seat, p, r), TargetScan::ally_within(m, seat, p, r));
            }
            // A call to arms reaches exactly the scan's units.
            QMob* attacker = mob_on(m, 1, spot());
            const Vec2 p = spot();
            // Targets are cleared first, so one found afterwards can only come from this call to
            // arms.
            for (QMob* u : units) u->target.reset();
            m.rally_defenders(attacker, p);
            for (Mob* u : TargetScan::rally_reach(m, p)) {
                // Units within reach take the attacker as target exactly when they can rally.
                // Their targets are then cleared, so any target left over in the next loop belongs
                // to a unit out of reach.
                EXPECT_EQ(u->target.get() == attacker, static_cast<QMob*>(u)->rally);
                u->target.reset();
            }
            for (QMob* u : units) EXPECT_EQ(u->target.get(), nullptr);
            // Taken off again so that the rounds do not pile up extra attackers.
            m.remove_mob(*attacker);
        };

        check_all(0);
        for (int round = 1; round <= 3; ++round) {
            // Forty random edits: about a quarter change seats, a quarter kill and half move. The
            // dead stay in `units`, so they can be moved or change seats too, and must still not
            // be found.
            for (int i = 0; i < 40; ++i) {
                QMob* u = units[size_t(rng.randi_range(0, int(units.size()) - 1))];
                switch (rng.randi_range(0, 3)) {
                    case 0: u->change_seat(seats[rng.randi_range(0, 5)]); break;
                    case 1:
                        if (u->alive) u->die();
                        break;
                    default: u->place(spot());
                }
            }
            for (int i = 0; i < 10; ++i) units.push_back(mob_on(m, seats[rng.randi_range(0, 5)], spot()));
            check_all(round);
        }
    }
}

TEST_F(TargetQueries, EditsBehindTheMapsBackAreCaughtUp) {
    GameMap& m = map();
    QMob* a = mob(1, {10.0f, 10.0f});
    QMob* b = mob(1, {30.0f, 30.0f});
    // Moved without place, then levelled as every step does first.
    b->tp = {11.0f, 10.0f};
    m.refresh_targets();
    // Now `b` is 1 tile away and `a` is 2. An index that still held `b` at (30, 30) would answer
    // `a`.
    EXPECT_EQ(m.nearest_enemy_mob(0, {12.0f, 10.0f}, 5.0), TargetScan::nearest_enemy_mob(m, 0, {12.0f, 10.0f}, 5.0));
    EXPECT_EQ(m.nearest_enemy_mob(0, {12.0f, 10.0f}, 5.0), b);
    // Lists edited by hand: the counts or the order differ, so it refills.
    std::swap(m.mobs[0], m.mobs[1]);
    m.refresh_targets();
    b->place({9.0f, 10.0f});  // as near as `a` from (10, 10) the other way
    a->place({11.0f, 10.0f});
    EXPECT_EQ(m.nearest_enemy_mob(0, {10.0f, 10.0f}, 5.0), b);  // first in the list now
    m.mobs.erase(m.mobs.begin());
    // No refresh comes between the erase and this query, so the query itself has to notice that
    // the list has changed.
    EXPECT_EQ(m.nearest_enemy_mob(0, {10.0f, 10.0f}, 5.0), a);
    m.foes.push_back(Ref<MapBuilding>(building(1, "house", {20, 20})));  // listed twice
    EXPECT_EQ(m.nearest_enemy_building(0, {20.0f, 20.0f}), TargetScan::nearest_enemy_building(m, 0, {20.0f, 20.0f}));
}

TEST_F(TargetQueries, TiesGoToTheFirstInListOrderAndRadiiAreExclusive) {
    QMob* first = mob(1, {10.0f, 13.0f});
    QMob* second = mob(1, {13.0f, 10.0f});
    // Both are exactly 3 tiles away, so the order in the list decides.
    EXPECT_EQ(map().nearest_enemy_mob(0, {10.0f, 10.0f}, 5.0), first);
    first->place({40.0f, 40.0f});
    first->place({10.0f, 13.0f});  // moving keeps its place in the list
    EXPECT_EQ(map().nearest_enemy_mob(0, {10.0f, 10.0f}, 5.0), first);
    // A distance of 3 is not within a radius of 3; a slightly larger radius takes it in.
    EXPECT_EQ(map().nearest_enemy_mob(0, {10.0f, 10.0f}, 3.0), nullptr);
    EXPECT_EQ(map().nearest_enemy_mob(0, {10.0f, 10.0f}, 3.0001), first);
    second->place({12.0f, 10.0f});
    EXPECT_EQ(map().nearest_enemy_mob(0, {10.0f, 10.0f}, 3.0), second);
    // Equal seats, the wild and allies are no enemies.
    EXPECT_EQ(map().nearest_enemy_mob(1, {10.0f, 10.0f}, 50.0), nullptr);
    map().alliances.set_group(1, 0);
    // Sharing group 0 makes seat 1 an ally of the player, so even a radius of 50 finds no enemy.
    EXPECT_EQ(map().nearest_enemy_mob(0, {10.0f, 10.0f}, 50.0), nullptr);
}

TEST_F(TargetQueries, ABuildingWinsOverAUnitOnlyWhenMoreThanATileNearer) {
    GameMap& m = map();
    const Vec2 at{10.0f, 9.5f};
    QMob* unit = mob(0, {10.0f, 13.0f});                // 3.5 tiles
    QBuilding* three = building(0, "house", {10, 13});  // its near edge 3 tiles off
    // The building is nearer by just 3.5 - 3 = 0.5 tiles, so the unit is chosen.
    EXPECT_EQ(m.nearest_enemy_thing(1, at, 10.0), unit);
    QBuilding* two = building(0, "house", {10, 12});  // 2 tiles
    // Now the building is nearer by 3.5 - 2 = 1.5 tiles, more than one, and it wins.
    EXPECT_EQ(m.nearest_enemy_thing(1, at, 10.0), two);
    // No unit in the radius: a building counts only inside it.
    EXPECT_EQ(m.nearest_enemy_thing(1, at, 3.0), two);
    two->alive = false;
    // The unit at 3.5 is out of range, and the house left standing is exactly 3 away, which does
    // not count.
    EXPECT_EQ(m.nearest_enemy_thing(1, at, 3.0), nullptr);
    // The unit is now the one exactly on the edge, so only the house at 3 remains.
    EXPECT_EQ(m.nearest_enemy_thing(1, at, 3.5), three);
    // A farm is never a target; the player's own seat sees no enemy in its buildings.
    three->kind = "farm";
    EXPECT_EQ(m.nearest_enemy_thing(1, at, 3.5), nullptr);
    EXPECT_EQ(m.nearest_enemy_thing(0, at, 10.0), nullptr);
    // A rival that must see the building: none seen, none found.
    QRival blind(0, {0, 0});
    QBuilding* hidden = building(0, "house", {12, 12});  // (12 + 12) % 3 == 0: unseen
    // The other buildings cannot step in: one is dead and one is a farm. Without a viewer, the
    // next query does find the hidden house.
    EXPECT_EQ(m.nearest_enemy_building(1, at, &blind), nullptr);
    EXPECT_EQ(m.nearest_enemy_building(1, at), hidden);
}

TEST_F(TargetQueries, MakeUnitRefusesKindsTheRulesDoNotHold) {
    GameMap& m = map();
    // Covers empty text, words, a sign, trailing letters, a leading zero or space, and numbers
    // without a row. An animal's name is refused as well, since animals have a call of their own.
    for (const char* kind : {"", "abc", "-1", "74x", "074", "999999", "1234567890", "wolf", " 74"}) {
        SCOPED_TRACE(kind);
        // A refused call must draw nothing from the shared random stream, or a bad kind would
        // change what happens later in the match.
        const uint64_t before = m.rng.state();
        EXPECT_EQ(m.make_unit(kind, 0, {5.0f, 5.0f}), nullptr);
        EXPECT_EQ(m.rng.state(), before);
    }
    EXPECT_EQ(m.make_animal("lion", {5.0f, 5.0f}), nullptr);
    EXPECT_TRUE(m.mobs.empty());

    Mob* militia = m.make_unit("74", 2, {5.0f, 6.0f});
    ASSERT_NE(militia, nullptr);
    EXPECT_EQ(militia->team, 2);
    EXPECT_DOUBLE_EQ(militia->max_hp, 40.0);
    EXPECT_EQ(militia->tp, (Vec2{5.0f, 6.0f}));
    const uint64_t before = m.rng.state();
    Mob* villager = m.make_unit("villager", 0, {7.0f, 7.0f});
    ASSERT_NE(villager, nullptr);
    EXPECT_NE(m.rng.state(), before);  // the sex is drawn from the shared stream
    Mob* wolf = m.make_animal("wolf", {9.0f, 9.0f});
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->team, GameMap::WILD);
    EXPECT_TRUE(wolf->wild);
    EXPECT_EQ(m.mobs.size(), 3u);
    // The wolf is 1 tile away. The villager, at about 2.2, lies outside the radius.
    EXPECT_EQ(m.nearest_hostile({9.0f, 8.0f}, 2.0), wolf);
}

TEST_F(TargetQueries, ConversionRemakesVillagersAndTurnsSoldiersInPlace) {
    GameMap& m = map();
    // The factory must be set before the rivals are started. It passes the civ on as `wish`, and
    // having built only this type makes the casts below valid.
    m.make_rival = [](GameMap&, int, int civ) { return std::make_unique<QRival>(civ, Vec2i{50, 50}); };
    const GameSetup::AiEntry ask{1, 0};
    ASSERT_TRUE(m.start_rivals({10, 10}, std::span(&ask, 1)));
    auto* rival = static_cast<QRival*>(m.rival_of(1));
    ASSERT_NE(rival, nullptr);

    Mob* theirs = m.make_unit("villager", 1, {20.0f, 20.0f});
    ASSERT_EQ(rival->villagers.size(), 1u);
    // Half health shows that the share of hit points is carried over to the unit that replaces
    // this one.
    theirs->hp = theirs->max_hp / 2.0;
    Mob* ours = m.convert_mob(*theirs, 0);
    // A villager is replaced by a new object: the old one is no longer alive, its rival is told of
    // the loss and the list still holds one unit. The soldier below keeps its address, so pointers
    // to it stay good.
    ASSERT_NE(ours, theirs);
    EXPECT_EQ(ours->team, 0);
    EXPECT_DOUBLE_EQ(ours->hp, ours->max_hp / 2.0);
    EXPECT_FALSE(theirs->alive);
    EXPECT_EQ(rival->lost, std::vector<Mob*>{theirs});
    EXPECT_EQ(m.mobs.size(), 1u);
    EXPECT_EQ(m.nearest_player_mob({20.0f, 20.0f}, 1.0), ours);

    Mob* soldier = m.make_unit("74", 1, {30.0f, 30.0f});
    Mob* hunter = m.make_unit("74", 0, {31.0f, 30.0f});
    Mob* mate = m.make_unit("74", 1, {29.0f, 30.0f});
    hunter->target = soldier;
    mate->target = hunter;
    QBuilding* tower = building(0, "tower", {33, 33});
    EXPECT_EQ(m.convert_mob(*soldier, 0), soldier);
    EXPECT_EQ(soldier->team, 0);
    EXPECT_EQ(hunter->target.get(), nullptr);  // a friend now
    // This target stays, since seats 1 and 0 are still enemies. Only the hunter's was dropped,
    // because its target had joined its own seat.
    EXPECT_EQ(mate->target.get(), hunter);
    EXPECT_EQ(tower->forgot, soldier);
    // The index has to know the new seat at once: for seat 1, its former soldier is now an enemy.
    EXPECT_EQ(m.nearest_enemy_mob(1, {30.0f, 30.0f}, 0.5), soldier);
}

TEST_F(TargetQueries, RivalsStartInSeatOrderAndAimAtTheirEnemiesBases) {
    GameMap& m = map();
    m.make_rival = [](GameMap& map, int seat, int civ) {
        return std::make_unique<QRival>(civ, Vec2i{seat * 10, map.size - 8});
    };
    // Each entry holds a civ and a team. The first cannot start, so the other three take seats 1
    // to 3, with bases at x = 10, 20 and 30.
    const GameSetup::AiEntry specs[] = {{99, 0}, {3, 1}, {4, 1}, {5, 2}};
    ASSERT_TRUE(m.start_rivals({32, 32}, specs, 1));
    ASSERT_EQ(m.rivals.size(), 3u);
    EXPECT_EQ(m.opponent, "rival");
    // The one that found no room left its seat to the next.
    EXPECT_EQ(m.rivals[0]->seat, 1);
    EXPECT_EQ(static_cast<QRival&>(*m.rivals[0]).wish, 3);
    EXPECT_EQ(static_cast<QRival&>(*m.rivals[2]).seen_taken.size(), 3u);
    EXPECT_EQ(m.rival.get(), m.rivals[0].get());
    // A chosen team becomes the group 10 + team, which keeps it apart from the seats' own groups:
    // team 1 gives 11, team 2 gives 12, and the unused seat 4 keeps 4.
    EXPECT_EQ(m.alliances.groups[0], 11);
    EXPECT_EQ(m.alliances.groups[1], 11);
    EXPECT_EQ(m.alliances.groups[2], 11);
    EXPECT_EQ(m.alliances.groups[3], 12);
    EXPECT_EQ(m.alliances.groups[4], 4);
    // Seats 1 and 2 share a team with the player: only seat 3 is their enemy.
    EXPECT_EQ(m.rivals[0]->target_base, (Vec2{30.0f, 56.0f}));
    // From (30, 56), seat 2's base is 10 tiles away, seat 1's is 20 and the player's about 24.
    EXPECT_EQ(m.rivals[2]->target_base, (Vec2{20.0f, 56.0f}));  // seat 2's, nearer than the player's
    EXPECT_EQ(m.enemy_base_for(4), (Vec2{32.0f, 32.0f}));

    MapInTree lonely;
    lonely.map->make_rival = [](GameMap&, int, int) { return std::make_unique<QRival>(99, Vec2i{}); };
    const GameSetup::AiEntry one{99, 3};
    EXPECT_FALSE(lonely.map->start_rivals({5, 5}, std::span(&one, 1)));
    EXPECT_EQ(lonely.map->opponent, "raids");
    // With no rival started, the requested team 3 is not applied and seat 1 keeps its own group.
    EXPECT_EQ(lonely.map->alliances.groups[1], 1);
}

}  // namespace
}  // namespace quill
