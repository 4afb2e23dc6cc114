// Soldiers at war on a match made from the store the sample copy imports to,
// stepped headless with a fixed frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/path_grids.h"
#include "map_fixtures.h"
#include "sample_store.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/match_start.h"
#include "units/projectile.h"
#include "units/soldier.h"

namespace quill {
namespace {

constexpr double DT = 0.05;

class SampleSoldiers : public ::testing::Test {
protected:
    // The store has to be loaded before the map is made from its rules. If loading fails, the
    // fatal assertion skips the test body, yet TearDown still runs, where resetting an empty
    // pointer does nothing.
    void SetUp() override {
        ASSERT_TRUE(test::SampleStore::load());
        world = std::make_unique<test::MapInTree>(96);
        centre = MatchStart::centre_of(map());
        map().clear_resources(centre, 20.0);
    }
    // The reverse of SetUp: the map goes first, while the rules it was made from are still loaded.
    void TearDown() override {
        world.reset();
        test::SampleStore::unload();
    }
    GameMap& map() { return *world->map; }
    Vec2 at(float dx, float dy) const { return {float(centre.x) + dx, float(centre.y) + dy}; }
    // Returns null if the kind is refused or is not a T. The failure is only recorded here, so
    // callers that go on to use the unit assert on it themselves.
    template <class T = Mob>
    T* unit(std::string_view kind, int seat, Vec2 p) {
        T* u = dynamic_cast<T*>(map().make_unit(kind, seat, p));
        EXPECT_NE(u, nullptr) << kind;
        return u;
    }
    template <class F>
    double run_until(F done, double seconds) {
        // Returns the simulated time that passed. A result of `seconds` or more means the time ran
        // out before the condition was seen to hold.
        double t = 0.0;
        for (; t < seconds && !done(); t += DT) world->tree.frame(DT);
        return t;
    }

    std::unique_ptr<test::MapInTree> world;
    Vec2i centre;
};

TEST_F(SampleSoldiers, AMangonelsGroundAttackHurtsBothSidesInTheSplashButNotItself) {
    map().attacks_paused = true;  // the enemy under the stones holds still
    auto* mangonel = unit<Soldier>("280", 0, at(0.0f, 0.0f));
    ASSERT_NE(mangonel, nullptr);
    ASSERT_TRUE(mangonel->can_attack_ground());
    EXPECT_DOUBLE_EQ(mangonel->min_range(), 3.0);
    // The spot lies inside its least range: it backs off first.
    const Vec2 spot = at(2.0f, 0.0f);
    Mob* own = unit("villager", 0, spot);
    Mob* enemy = unit("74", 1, {spot.x, spot.y + 0.3f});
    ASSERT_TRUE(own && enemy);
    const double own_hp = own->hp, enemy_hp = enemy->hp;
    mangonel->order_attack_ground(spot);
    // Collects each projectile once, over all frames. The map's own list shows just those present
    // at the moment, so its size would not give the number of shots.
    std::vector<Ref<MapObject>> stones;
    size_t shots = 0;
    run_until(
        [&] {
            for (const Ref<MapObject>& p : map().projectiles) {
                if (std::find(stones.begin(), stones.end(), p) == stones.end()) stones.push_back(p);
            }
            shots = stones.size();
            return own->hp < own_hp && enemy->hp < enemy_hp && shots >= 2;
        },
        60.0);
    EXPECT_LT(own->hp, own_hp);
    EXPECT_LT(enemy->hp, enemy_hp);
    // It began 2 tiles from the spot, inside its least range of 3, so this holds only if it moved
    // away before firing.
    EXPECT_GE(PathGrids::distance(mangonel->tp, spot), 3.0);
    EXPECT_DOUBLE_EQ(mangonel->hp, mangonel->max_hp);
    EXPECT_GE(shots, 2u);
    EXPECT_TRUE(mangonel->ground_on);

    // A move order ends it.
    mangonel->order_move(PathGrids::cell_of(at(-4.0f, 0.0f)));
    EXPECT_FALSE(mangonel->ground_on);
}

TEST_F(SampleSoldiers, FiveSoldiersBringAHouseDownToRubble) {
    Building* house = map().place_foe_building("house", {centre.x + 6, centre.y}, true);
    ASSERT_NE(house, nullptr);
    std::vector<Soldier*> squad;
    for (int i = 0; i < 5; ++i) {
        auto* s = unit<Soldier>("74", 0, at(-4.0f, float(i) - 2.0f));
        ASSERT_NE(s, nullptr);
        s->order_attack(*house);
        squad.push_back(s);
    }
    // The raw pointer must not be used once the house has been removed, so the wait and the search
    // below go through this reference.
    const Ref<MapObject> held(house);
    const double t = run_until([&] { return !MapObject::valid(held); }, 300.0);
    EXPECT_LT(t, 300.0);
    EXPECT_TRUE(
        std::none_of(map().foes.begin(), map().foes.end(), [&](const Ref<MapBuilding>& b) { return b == held; }));
    int rubble = 0;
    // The comparison adds 1 for each child with that name, so the sum shows that the house left
    // one heap, not one for each attacker.
    for (const auto& c : map().ground->children()) rubble += c->name() == "rubble";
    EXPECT_EQ(rubble, 1);
    for (Soldier* s : squad) EXPECT_TRUE(s->alive);
}

}  // namespace
}  // namespace quill
