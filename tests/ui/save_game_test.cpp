#include "ui/save_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "../core/rules_doc.h"
#include "ai/rival.h"
#include "core/fog.h"
#include "core/game_setup.h"
#include "core/iso.h"
#include "core/market.h"
#include "core/rules.h"
#include "engine/base64.h"
#include "engine/console_out.h"
#include "engine/files.h"
#include "engine/scene_tree.h"
#include "hud/rts_camera.h"
#include "support/temp_dir.h"
#include "ui/main.h"
#include "ui/save_building_rows.h"
#include "ui/save_mob_rows.h"
#include "ui/save_resource_rows.h"
#include "ui/save_rival_rows.h"
#include "units/animal.h"
#include "units/building.h"
#include "units/carcass.h"
#include "units/director.h"
#include "units/fish_node.h"
#include "units/foe_building.h"
#include "units/foe_villager.h"
#include "units/game_map.h"
#include "units/map_actor.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/relic.h"
#include "units/resource_registry.h"
#include "units/ship.h"
#include "units/soldier.h"
#include "units/tombstone.h"
#include "units/victory_rules.h"
#include "units/villager.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// The kinds the document holds; a kind added to the game joins this list,
// and the sweep below fails until a match with one of it round-trips.
const std::vector<std::string> KINDS = {"stock", "fog", "res", "buildings", "tech", "mobs", "relics"};

// Loom is researched outright and Wheelbarrow is still under way when a match is saved, so the two
// test different parts of the document. Both ids have to be among the rules loaded in SetUp.
constexpr int TECH_LOOM = 22;
constexpr int TECH_WHEEL = 213;
// With the Militia's 40 hit points from the rules, this factor gives the raider a maximum of 34.
constexpr double RAIDER_HP = 0.85;
constexpr double RAIDER_DAMAGE = 0.8;

class SaveGameTest : public ::testing::Test {
protected:
    // Nearly everything set here is shared by the whole process: the file root, the pending
    // document, the seed, the rules and the console capture. What a test could leave behind is put
    // back in TearDown.
    void SetUp() override {
        // Comes before the settings are saved, so that they land in the temporary folder.
        Files::set_private_root(dir.path());
        GameSetup::save_map_size("tiny");
        GameSetup::save_ai({});
        GameSetup::save_reveal("normal");
        Main::pending = JsonValue();
        Main::mp_params = JsonValue();
        Main::restart_seed = -1;
        // Restoring needs a map made from the same seed as the saved one, so every match in these
        // tests uses 7.
        Main::fixed_seed = 7;
        // Only what the tests name is defined. Three civilizations matter to the cleaning of a
        // document, where a civilization of 4000 comes back as 3.
        test::RulesDoc rules;
        for (int c = 1; c <= 3; ++c) rules.civ(c, "Civ " + std::to_string(c), -1);
        rules.tech(Rules::TECH_DARK_AGE, "Dark Age");
        rules.tech(TECH_LOOM, "Loom", {{"cost", {{0, 50}}}});
        rules.tech(TECH_WHEEL, "Wheelbarrow", {{"cost", {{0, 175}}}});
        rules.unit(123, "Lumberjack", {{"work_rate", 0.4}, {"capacity", 10}});
        rules.unit(74, "Militia", {{"class", 6}, {"hp", 40}, {"speed", 0.9}, {"atk", {{4, 4}}}});
        rules.unit(999, "Outpost", {{"type", 80}, {"hp", 500}});
        rules.unit(13, "Fishing Ship", {{"class", 21}, {"hp", 60}, {"work_rate", 0.5}, {"capacity", 15}});
        rules.unit(125, "Monk", {{"class", 18}, {"hp", 30}, {"speed", 0.7}, {"range", 9}});
        ASSERT_TRUE(Rules::instance().load_from(rules.doc));
        // An empty sink keeps the console output out of the test log.
        ConsoleOut::set_capture([](std::string_view) {});
    }
    void TearDown() override {
        ConsoleOut::set_capture({});
        Rules::instance().clear();
        Files::set_private_root({});
        // Repeated here in case a test stops at an ASSERT while the simulated write failure is
        // still on.
        Files::set_fail_before_rename_for_test(false);
        SaveMobRows::hooks() = {};
        // The building hooks go back to their defaults and not to empty ones, unlike those for
        // mobs and rivals.
        SaveBuildingRows::hooks() = SaveBuildingRows::defaults();
        SaveRivalRows::hooks() = {};
        Main::make_rival = nullptr;
        GameSetup::save_ai({});
        Main::fixed_seed = -1;
        Main::pending = JsonValue();
    }
    // A match scene as assembled, before its first step.
    Main& open() {
        // Each call adds another tree and keeps the earlier ones, so a test can hold a first and a
        // second match side by side. The trees are held by pointer, so a reference to one stays
        // good when the vector grows.
        trees.push_back(std::make_unique<SceneTree>());
        SceneTree& tree = *trees.back();
        tree.set_viewport_size({1280, 720});
        auto scene = std::make_unique<Main>();
        Main* main = scene.get();
        tree.change_scene(std::move(scene));
        // A frame of no length puts the scene in place without letting any game time pass, so a
        // restored match can be compared before it moves on.
        tree.frame(0.0);
        return *main;
    }
    // A match with something of every kind the document holds, and the
    // passing things it leaves out: moved prices, a carcass, a grave.
    Main& busy_match() {
        // State is written straight into the objects instead of being played out, so every value
        // is known and no step runs before the snapshot. Most numbers are unlike the defaults and
        // exact in binary, such as 321.5, so they can be compared without tolerance.
        Main& main = open();
        GameMap& map = *main.map;
        map.tech.research(TECH_LOOM);
        map.game_time = 321.5;
        map.stock["gold"] = 777;
        map.prices["wood"] = 140.0;
        map.resources->trees_cut = 12;
        map.attacks_paused = true;
        map.victory_rules->wonder_left = 300.25;
        // A spent tree, a school of fish and an animal's carcass.
        map.resources->res_by_cell().for_each([](int, ResNode* r) {
            // Every tree still holding 100 drops to 63, so the amounts in the document cannot
            // simply be those the seed would give again.
            if (r->kind == "wood" && r->amount == 100) r->amount = 63;
        });
        // Takes the first free water cell in row order; the index splits into a column by
        // remainder and a row by division.
        for (int i = 0; i < map.size * map.size; ++i) {
            const Vec2i c{i % map.size, i / map.size};
            if (map.is_water(c) && !map.resources->at(c)) {
                map.spawn_fish(456, c)->amount = 41;
                break;
            }
        }
        // Carcasses, graves and the changed wood price are put in so that a test can show the
        // document leaves them out.
        Carcass* carcass = map.spawn_carcass({Vec2{40.3f, 52.6f}, 140, 3, "u65_die_blue"});
        EXPECT_NE(carcass, nullptr);
        if (carcass) carcass->life = 99.5;
        Tombstone* tomb = Tombstone::spawn(*map.entities, Iso::to_world(Vec2{44.25f, 50.5f}));
        tomb->t = 2.5;
        map.tombs.emplace_back(tomb);
        // Explored: every third cell.
        std::vector<uint8_t> seen(size_t(map.size * map.size));
        // One byte for each cell, with 1 for explored: cells 0, 3, 6 and so on. The fog takes the
        // array as Base64 text.
        for (size_t i = 0; i < seen.size(); i += 3) seen[i] = 1;
        EXPECT_TRUE(map.fog->restore(Base64::encode(seen)));
        // Villagers at work: one sent to a tree with a load, one on a farm.
        std::vector<Villager*> folk;
        // Uses the villagers the new game starts with; the two tasks below need at least two.
        for (const Ref<Mob>& m : map.mobs) {
            if (auto* v = dynamic_cast<Villager*>(m.get())) folk.push_back(v);
        }
        EXPECT_GE(folk.size(), 2u);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, so the pointers and counts are tested again before use here and below.
        if (folk.size() >= 2) {
            if (ResNode* oak = map.find_resource("wood", folk[0]->cell(), 40)) folk[0]->order_gather(*oak);
            // The load is set by hand, since no step runs in which the villager could gather one.
            folk[0]->carry_n = 4;
            folk[0]->carry_kind = "wood";
            Building* farm = map.place_building("farm", {62, 64}, true);
            EXPECT_NE(farm, nullptr);
            if (farm) folk[1]->order_farm(*farm);
            EXPECT_EQ(folk[0]->job, "gather");
            EXPECT_EQ(folk[1]->job, "farm");
        }
        // The Town Center trains two villagers and researches.
        for (const Ref<MapBuilding>& b : map.buildings) {
            auto* tc = dynamic_cast<Building*>(b.get());
            // The loop also meets the farm placed above, which must not get a training queue.
            if (!tc || tc->kind != "tc") continue;
            tc->queue = {"villager", "villager"};
            tc->qt = 2.5;
            // Research under way is saved on the building's own row, apart from the list of
            // finished technologies.
            tc->start_research(TECH_WHEEL);
            tc->res_t = 6.75;
        }
        // A raider on guard, and a wounded soldier of the player's.
        auto* raider = dynamic_cast<Soldier*>(map.make_unit("74", 1, {50.5f, 60.25f}));
        EXPECT_NE(raider, nullptr);
        if (raider) {
            raider->foe_mode = "guard";
            raider->guard_pos = {48.0f, 61.5f};
        }
        // Runs before the monk is made, so the monk keeps its full hit points.
        for (const Ref<Mob>& m : map.mobs) {
            if (auto* s = dynamic_cast<Soldier*>(m.get()); s && s->team == 0) s->hp = 17.5;
        }
        // The raider carries a difficulty's factors, as the director arms it.
        if (raider) {
            // Current and maximum hit points are scaled along with the factor itself: 40 becomes
            // 34 for both. A load that applied the factor a second time would show up as a lower
            // maximum.
            raider->hp_mult *= RAIDER_HP;
            raider->max_hp *= RAIDER_HP;
            raider->hp *= RAIDER_HP;
            raider->dmg_mult = RAIDER_DAMAGE;
        }
        // A wolf away from home, a resting monk with a relic, and a ship
        // with a catch on its way to the dock from the school it fishes.
        auto* wolf = dynamic_cast<Animal*>(map.make_animal("wolf", {30.5f, 40.25f}));
        EXPECT_NE(wolf, nullptr);
        // The home differs from the place where the wolf stands, so a load that took one for the
        // other would be noticed.
        if (wolf) wolf->home = {33.0f, 41.5f};
        auto* monk = dynamic_cast<Soldier*>(map.make_unit("125", 0, {57.5f, 62.5f}));
        EXPECT_TRUE(monk && monk->healer);
        if (Relic* r = monk ? map.add_relic(monk->tp) : nullptr) {
            // The link is made from both ends: the relic is told its bearer, and the monk keeps a
            // reference to the relic.
            r->pick_up(*monk);
            monk->relic = Ref<Relic>(r);
        }
        for (int i = 0; i < map.size * map.size; ++i) {
            // The ship needs a water cell beside the school's, so two neighbours are looked for,
            // both free of resources and neither solid for ships.
            const Vec2i c{i % map.size, i / map.size}, next{c.x + 1, c.y};
            if (!map.is_water(c) || !map.is_water(next) || map.resources->at(c) || map.resources->at(next)) continue;
            if (map.grids.wastar().is_solid(c) || map.grids.wastar().is_solid(next)) continue;
            auto* ship = dynamic_cast<Ship*>(map.make_unit("13", 0, {float(next.x) + 0.5f, float(next.y) + 0.5f}));
            FishNode* school = map.spawn_fish(455, c, 80);
            EXPECT_TRUE(ship && school);
            if (ship && school) {
                ship->order_fish(*school);
                ship->carry_n = 7;
                // Set after the order to fish, so the ship has a load, a school to go back to and
                // a trip home all at once.
                ship->returning = true;
            }
            // One ship is enough; the first fitting pair of cells ends the search.
            break;
        }
        if (auto* d = dynamic_cast<Director*>(map.director.get())) {
            d->wave = 3;
            d->next_raid = 512.25;
        }
        main.cam->set_position({812.5f, 2001.25f});
        main.cam->set_zoom(1.3f);
        return main;
    }

    // Members are destroyed in reverse order, so the scenes in trees go before the folder they may
    // have files in.
    test::TempDir dir;
    std::vector<std::unique_ptr<SceneTree>> trees;
};

TEST_F(SaveGameTest, ASnapshotRestoredAndTakenAgainIsTheSameDocument) {
    Main& first = busy_match();
    const JsonValue doc = SaveGame::snapshot(first);
    for (const std::string& kind : KINDS) {
        // A kind that is missing stops the test, since the next line reads through the pointer.
        // One that is present but empty also fails, as it would prove nothing about the round
        // trip.
        const JsonValue* v = Json::get(doc, kind);
        ASSERT_TRUE(v) << kind;
        EXPECT_FALSE(v->empty()) << kind;
    }
    EXPECT_EQ(Json::get_int(doc, "version", 0), SaveGame::VERSION);
    EXPECT_EQ(Json::get_int(doc, "seed", 0), 7);
    // The finished Loom is the last entry; Wheelbarrow is not among them because it is still being
    // researched.
    EXPECT_EQ(doc["tech"].back(), TECH_LOOM);

    // Through the text a slot keeps, onto a map made again from the seed.
    Main::pending = Json::parse(Json::dump(doc)).value();
    Main& second = open();
    // The new scene takes the pending document for itself; if it stayed, the next match opened
    // would load it again.
    EXPECT_TRUE(Main::pending.is_null());
    const JsonValue again = SaveGame::snapshot(second);
    EXPECT_TRUE(again == doc);
    // Which kinds differ, shown whole rather than as one huge document.
    for (auto it = doc.begin(); again != doc && it != doc.end(); ++it) {
        EXPECT_EQ(Json::dump(again.value(it.key(), JsonValue())).substr(0, 2000),
                  Json::dump(it.value()).substr(0, 2000))
            << it.key();
    }
    GameMap& map = *second.map;
    EXPECT_TRUE(map.tech.is_researched(TECH_LOOM));
    const JsonValue& tc_row = doc["buildings"][0];
    EXPECT_EQ(tc_row["k"], "tc");
    EXPECT_EQ(tc_row["q"], JsonValue::array({"villager", "villager"}));
    EXPECT_EQ(tc_row["rt"], TECH_WHEEL);
    EXPECT_EQ(tc_row["rtt"], 6.75);
    EXPECT_EQ(second.cam->position(), (Vec2{812.5f, 2001.25f}));
    EXPECT_FLOAT_EQ(second.cam->zoom(), 1.3f);
    EXPECT_TRUE(map.attacks_paused);
    EXPECT_DOUBLE_EQ(map.victory_rules->wonder_left, 300.25);

    // What each new kind keeps came back to the objects, not only the text.
    int raiders = 0, wolves = 0, monks = 0, ships = 0;
    // Sorts the restored mobs by what marks them: team 1 for the raider, healer for the monk, the
    // exact position for the wolf. The counters catch a unit that was lost or made twice, which
    // the checks inside the branches would miss.
    for (const Ref<Mob>& m : map.mobs) {
        if (auto* s = dynamic_cast<Soldier*>(m.get()); s && s->team == 1) {
            ++raiders;
            EXPECT_DOUBLE_EQ(s->hp_mult, RAIDER_HP);
            EXPECT_DOUBLE_EQ(s->dmg_mult, RAIDER_DAMAGE);
            // The type's 40 hit points times the factor once, so 34; applied twice it would be
            // 28.9.
            EXPECT_DOUBLE_EQ(s->max_hp, 40.0 * RAIDER_HP);
        } else if (s && s->healer) {
            ++monks;
            EXPECT_TRUE(s->relic.valid());
        } else if (auto* a = dynamic_cast<Animal*>(m.get()); a && a->tp == Vec2{30.5f, 40.25f}) {
            ++wolves;  // the new game's packs hold others
            EXPECT_EQ(a->home, (Vec2{33.0f, 41.5f}));
        } else if (auto* ship = dynamic_cast<Ship*>(m.get())) {
            ++ships;
            EXPECT_EQ(ship->carry_n, 7);
            EXPECT_EQ(ship->job, "fish");
            EXPECT_TRUE(ship->returning);
            // An ASSERT, because the next line reads through the reference.
            ASSERT_TRUE(ship->fish.valid());
            EXPECT_EQ(ship->fish->amount, 80);
        }
    }
    EXPECT_EQ(raiders, 1);
    EXPECT_EQ(wolves, 1);
    EXPECT_EQ(monks, 1);
    EXPECT_EQ(ships, 1);
    auto* director = dynamic_cast<Director*>(map.director.get());
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->wave, 3);
    EXPECT_DOUBLE_EQ(director->next_raid, 512.25);
}

// Without stand-ins the units write their own rows and are made again by
// the map from them.
TEST_F(SaveGameTest, UnitsKeepTheirOwnRows) {
    Main& first = busy_match();
    GameMap& map = *first.map;
    // Rows follow the order of the map's list, so the villager made next is found at this index
    // and the boar right after it.
    const size_t start = map.mobs.size();  // the new game's villagers
    Mob* villager = map.make_unit("villager", 0, {58.5f, 63.25f});
    ASSERT_NE(villager, nullptr);
    villager->hp = 12.5;
    ASSERT_NE(map.make_animal("boar", {20.0f, 30.5f}), nullptr);
    Mob* ghost = map.make_unit("villager", 1, {70.0f, 70.0f});
    ghost->ghost = true;  // the online opponent's: never written
    const JsonValue doc = SaveGame::snapshot(first);
    // Three mobs were added but two rows are expected: the ghost is left out.
    ASSERT_EQ(doc["mobs"].size(), start + 2);
    const JsonValue& row = doc["mobs"][start];
    EXPECT_EQ(row["k"], "villager");
    EXPECT_EQ(row["p"], JsonValue::array({58.5, 63.25}));
    EXPECT_EQ(row["hp"], 12.5);
    EXPECT_EQ(row["job"], "");
    EXPECT_TRUE(row.contains("male") && row.contains("cn") && row.contains("ck") && row.contains("gk"));
    Main::pending = Json::parse(Json::dump(doc)).value();
    Main& second = open();
    EXPECT_EQ(SaveGame::snapshot(second), doc);
    ASSERT_EQ(second.map->mobs.size(), start + 2);
    // The boar was made with no team given and must come back as wild, by its team and by its
    // flag.
    EXPECT_EQ(second.map->mobs[start + 1]->team, GameMap::WILD);
    EXPECT_TRUE(second.map->mobs[start + 1]->wild);
}

// A computer player's buildings and villagers at work come back as they
// were saved: the site half built, the loads carried, the player's record.
TEST_F(SaveGameTest, ARivalsBuildingsAndVillagersRoundTrip) {
    // Two ways to make a computer player are needed: this one for a new match, and the hook below
    // for one rebuilt from its saved record.
    Main::make_rival = [](GameMap& map, int, int civ) { return std::make_unique<Rival>(map, civ); };
    SaveRivalRows::hooks().make = [](GameMap& map, const JsonValue& record, int seat) -> MapActor* {
        return Rival::remake(map, record, seat);
    };
    // Both settings are saved before open(), since the match reads them while it is being
    // assembled.
    GameSetup::save_ai({GameSetup::AiEntry{0, 0}});
    GameSetup::save_map_size("normal");  // room for a base far enough from the player's
    Main& first = open();
    GameMap& map = *first.map;
    auto* rival = dynamic_cast<Rival*>(map.rival_of(1));
    ASSERT_NE(rival, nullptr);
    Building* site = nullptr;
    // Tries up to nine places, 3 to 11 cells to the right of the rival's base, and stops at the
    // first where a house can stand. The false leaves it an unfinished site.
    for (int d = 3; d < 12 && !site; ++d) {
        site = map.place_foe_building("house", {rival->base.x + d, rival->base.y + 4}, false, "x", 1);
    }
    ASSERT_NE(site, nullptr);
    // Work done and time left unattended are set to odd values, so a site restarted from nothing
    // would not match.
    site->add_work(3.25);
    static_cast<FoeBuilding*>(site)->unattended = 4.5;
    // An ASSERT, since the first villager is used as the carrier just below.
    ASSERT_GE(rival->villagers.size(), 2u);
    auto& carrier = static_cast<FoeVillager&>(*rival->villagers[0]);
    carrier.carry_kind = "wood";
    carrier.carry_n = 7;
    carrier.gather_kind = "wood";
    const JsonValue doc = SaveGame::snapshot(first);
    // The rival's first building and the new site; the site was placed last and so has the second
    // row.
    ASSERT_EQ(doc["foes"].size(), 2u);
    EXPECT_EQ(doc["foes"][1]["ua"], 4.5);

    Main::pending = Json::parse(Json::dump(doc)).value();
    Main& second = open();
    const JsonValue again = SaveGame::snapshot(second);
    // Compares only the parts this test is about, each under its own key, so a failure names the
    // part.
    for (const char* key : {"foes", "mobs", "rivals"}) EXPECT_EQ(again[key], doc[key]) << key;
    auto* back = dynamic_cast<Rival*>(second.map->rival_of(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->villagers.size(), rival->villagers.size());
    const auto& loaded = static_cast<const FoeVillager&>(*back->villagers[0]);
    EXPECT_EQ(loaded.carry_n, 7);
}

// A hand-made hostile document is refused whole, or loses only its bad
// parts; either way nothing crashes and a refused one touches no map.
TEST_F(SaveGameTest, HostileDocumentsAreRefusedOrCleaned) {
    Main& main = busy_match();
    const JsonValue good = SaveGame::snapshot(main);
    // The cases that add bad rows expect exactly this many to be left after cleaning.
    const size_t res_rows = good["res"].size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A case either names a piece of the error text or leaves it empty and gives a test for the
    // cleaned document. The spoil function works on a fresh copy, so the cases do not affect each
    // other.
    struct Case {
        const char* what;
        std::function<void(JsonValue&)> spoil;
        const char* refusal;  // empty: cleaned, and `ok` holds of what is left
        std::function<bool(const JsonValue&)> ok;
    };
    const std::vector<Case> cases = {
        {"huge size", [](JsonValue& d) { d["size"] = 100000000; }, "map size", {}},
        {"odd size", [](JsonValue& d) { d["size"] = 130; }, "map size", {}},
        {"size as text", [](JsonValue& d) { d["size"] = "120"; }, "map size", {}},
        {"no seed", [](JsonValue& d) { d.erase("seed"); }, "has no seed", {}},
        {"seed with a fraction", [](JsonValue& d) { d["seed"] = 7.5; }, "seed", {}},
        {"version 5", [](JsonValue& d) { d["version"] = 5; }, "version", {}},
        {"no version", [](JsonValue& d) { d.erase("version"); }, "version", {}},
        {"not an object",
         [](JsonValue& d) {
             d = JsonValue::array({1, 2});
         },
         "JSON object",
         {}},
        {"resources as an object", [](JsonValue& d) { d["res"] = JsonValue::object(); }, "\"res\" is not a list", {}},
        {"more resources than cells",
         [](JsonValue& d) {
             d["res"] = JsonValue::array();
             // The map has 120 by 120 cells, so 14401 entries are one more than could ever be
             // placed. They are nulls, yet the count alone is enough to refuse the document.
             d["res"].get_ref<JsonValue::array_t&>().resize(120 * 120 + 1);
         },
         "more entries",
         {}},
        {"tech as text", [](JsonValue& d) { d["tech"] = "all"; }, "\"tech\" is not a list", {}},
        {"stock as text", [](JsonValue& d) { d["stock"]["gold"] = "lots"; }, "stock", {}},
        {"NaN game time", [=](JsonValue& d) { d["game_time"] = nan; }, "game_time", {}},
        {"paused as a number", [](JsonValue& d) { d["attacks_paused"] = 1; }, "attacks_paused", {}},
        {"cells off the map",
         [](JsonValue& d) {
             // Columns on the map run from 0 to 119, so 500 and -1 miss it on either side. Only
             // these rows are dropped, not the document.
             d["res"].push_back({"trees", 0, 500, 3, 100});
             d["res"].push_back({"gold", 0, -1, 3, 800});
         },
         "", [=](const JsonValue& d) { return d["res"].size() == res_rows; }},
        {"unknown resource kinds and fish",
         [](JsonValue& d) {
             // An unknown kind, a fish of an unknown id, and a row too short to hold an amount:
             // three ways for a single row to be unusable.
             d["res"].push_back({"lava", 0, 1, 1, 100});
             d["res"].push_back({"fish", 99999, 1, 2, 100});
             d["res"].push_back({"trees", 0, 1});
         },
         "", [=](const JsonValue& d) { return d["res"].size() == res_rows; }},
        {"NaN and huge amounts",
         [=](JsonValue& d) {
             // The two bad amounts are treated differently. The row with NaN is dropped, so the
             // one after it moves up to index 0, and its 1e300 is cut to the largest amount
             // allowed.
             d["res"][0][4] = nan;
             d["res"][1][4] = 1e300;
         },
         "",
         [=](const JsonValue& d) {
             return d["res"].size() == res_rows - 1 && d["res"][0][4] == SaveResourceRows::MAX_AMOUNT;
         }},
        {"unknown technology ids",
         [](JsonValue& d) {
             // An unknown id, a text, and a second Loom. The first two are dropped, and the
             // repeated one is kept once.
             d["tech"].push_back(99999);
             d["tech"].push_back("x");
             d["tech"].push_back(TECH_LOOM);
         },
         "",
         [](const JsonValue& d) {
             return std::count(d["tech"].begin(), d["tech"].end(), JsonValue(TECH_LOOM)) == 1 &&
                    std::none_of(d["tech"].begin(), d["tech"].end(), [](const JsonValue& v) { return v == 99999; });
         }},
        {"stock out of range",
         [](JsonValue& d) {
             // Numbers out of range are moved to the nearest bound: 1e15 becomes 1000000000 and -5
             // becomes 0.
             d["stock"]["gold"] = 1e15;
             d["stock"]["wood"] = -5;
         },
         "", [](const JsonValue& d) { return d["stock"]["gold"] == 1000000000 && d["stock"]["wood"] == 0; }},
        {"fifty queued units and an unknown research",
         [](JsonValue& d) {
             // The queue is cut from fifty to five, and the unknown research becomes -1, which
             // means none; the building itself stays.
             JsonValue& tc = d["buildings"][0];
             tc["q"] = JsonValue::array();
             for (int i = 0; i < 50; ++i) tc["q"].push_back("villager");
             tc["rt"] = 99999;
         },
         "",
         [](const JsonValue& d) {
             const JsonValue& tc = d["buildings"][0];
             return tc["q"].size() == 5 && tc["rt"] == -1;
         }},
        {"a fog of another map", [](JsonValue& d) { d["fog"] = "AAAA"; }, "",
         [](const JsonValue& d) { return d["fog"] == ""; }},
        {"relics off the map",
         [=](JsonValue& d) {
             d["relics"].push_back({-5, 3});
             d["relics"].push_back({3, 1e9});
         },
         "", [&](const JsonValue& d) { return d["relics"].size() == good["relics"].size(); }},
        {"unknown settings and a wild view",
         [=](JsonValue& d) {
             // Unknown words and a broken camera position are removed altogether, while numbers
             // are brought into range: the zoom of 40 goes to the maximum and civilization 4000 to
             // 3, the last one in the rules.
             d["reveal"] = "sideways";
             d["difficulty"] = "nightmare";
             d["cam"] = {nan, 3};
             d["zoom"] = 40;
             d["civ"] = 4000;
         },
         "",
         [](const JsonValue& d) {
             return !d.contains("reveal") && !d.contains("difficulty") && !d.contains("cam") &&
                    d["zoom"] == RtsCamera::MAX_ZOOM && d["civ"] == 3;
         }},
    };
    // Taken before any restore is tried, to prove afterwards that the refusals left the running
    // match alone.
    const JsonValue before = SaveGame::snapshot(main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JsonValue doc = good;
        c.spoil(doc);
        // Through text as well as in memory: non-finite numbers become null.
        for (const JsonValue& form : {doc, Json::parse(Json::dump(doc)).value_or(JsonValue())}) {
            Result<SaveGame::Checked> checked = SaveGame::check(form);
            if (*c.refusal) {
                ASSERT_FALSE(checked);
                EXPECT_NE(checked.error().find(c.refusal), std::string::npos) << checked.error();
                // restore() must refuse by itself too, since a caller could hand it a document
                // without checking first.
                EXPECT_FALSE(SaveGame::restore(*main.map, form));
            } else {
                ASSERT_TRUE(checked) << checked.error();
                EXPECT_TRUE(c.ok(checked->doc)) << Json::dump(checked->doc).substr(0, 400);
                // Cleaning has to be reported: a document that lost something comes with at least
                // one note.
                EXPECT_FALSE(checked->notes.empty());
            }
        }
    }
    EXPECT_EQ(SaveGame::snapshot(main), before);  // the match in play is as it was

    // A good document meant for another map is refused too.
    JsonValue other = good;
    // The check passes, because 8 is a valid seed on its own. Only restore() can tell that the map
    // it is given was made from seed 7.
    other["seed"] = 8;
    EXPECT_TRUE(SaveGame::check(other));
    EXPECT_FALSE(SaveGame::restore(*main.map, other));
    EXPECT_EQ(SaveGame::snapshot(main), before);
}

// The market, carcasses and graves are not kept: a loaded match trades at
// the market's start and has none of either, and what an older build of
// ours wrote of them is left unread, whatever its shape.
TEST_F(SaveGameTest, ARestoredMatchStartsItsMarketAfreshWithoutCarcassesOrGraves) {
    Main& first = busy_match();
    // Makes sure that there was something to leave out; without these the missing keys below would
    // prove little.
    ASSERT_EQ(first.map->carcasses().size(), 1u);
    ASSERT_EQ(first.map->tombs.size(), 1u);
    const JsonValue doc = SaveGame::snapshot(first);
    for (const char* key : {"prices", "carcasses", "tombs"}) EXPECT_FALSE(doc.contains(key)) << key;

    // Two forms of the same leftovers: one well formed, the other with a text, a number and a null
    // where lists and objects belong. Both must give the same result.
    JsonValue older = doc;
    older["prices"] = {{"food", 100}, {"wood", 140}, {"stone", 100}, {"gold", 100}};
    older["carcasses"] = JsonValue::array(
        {JsonValue{{"p", {40.3, 52.6}}, {"food", 140}, {"f", 3}, {"d", "u65_die_blue"}, {"life", 99.5}}});
    older["tombs"] = JsonValue::array({JsonValue{{"p", {44.25, 50.5}}, {"t", 2.5}}});
    JsonValue odd = doc;
    odd["prices"] = "lots";
    odd["carcasses"] = 5;
    odd["tombs"] = JsonValue::array({JsonValue{{"p", "here"}}, nullptr});
    for (const JsonValue& form : {older, odd}) {
        Result<SaveGame::Checked> checked = SaveGame::check(form);
        ASSERT_TRUE(checked) << checked.error();
        // Ignored keys are not damage, so unlike a cleaned row they leave no note.
        EXPECT_TRUE(checked->notes.empty());
        EXPECT_EQ(checked->doc, doc);

        // The form goes in unchecked and with its extra keys, so the loading path has to ignore
        // them as well, not just the check.
        Main::pending = form;
        GameMap& map = *open().map;
        EXPECT_TRUE(Main::pending.is_null());
        EXPECT_DOUBLE_EQ(map.game_time, 321.5);  // restored, not a new match
        for (const auto& [name, price] : map.prices) EXPECT_DOUBLE_EQ(price, Market::PRICE_HOME) << name;
        EXPECT_TRUE(map.carcasses().empty());
        EXPECT_TRUE(map.tombs.empty());
    }
}

TEST_F(SaveGameTest, AVersionSixDocumentIsRead) {
    Main& main = busy_match();
    JsonValue doc = SaveGame::snapshot(main);
    doc["version"] = 6;
    Result<SaveGame::Checked> checked = SaveGame::check(doc);
    ASSERT_TRUE(checked) << checked.error();
    // An accepted older document leaves the check with the current version number, so later code
    // sees a single layout.
    EXPECT_EQ(checked->doc["version"], SaveGame::VERSION);
    EXPECT_TRUE(checked->notes.empty());
}

TEST_F(SaveGameTest, LoadingARefusedSlotLeavesTheMatchInPlay) {
    Main& main = busy_match();
    // The tree that busy_match() has just opened; load_save() puts the new scene into it.
    SceneTree& tree = *trees.back();
    const fs::path slot = SaveGame::new_path("Broken");
    JsonValue doc = SaveGame::snapshot(main);
    doc.erase("seed");
    // write_document() stores the document as it is given, which is how a slot with no seed can be
    // made at all.
    ASSERT_TRUE(SaveGame::write_document(slot, doc, "Broken"));
    const std::string bytes = Files::read_file(slot, SaveGame::MAX_BYTES).value();

    Status loaded = Main::load_save(tree, slot);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find("no seed"), std::string::npos) << loaded.error();
    // A refused slot must leave nothing behind that would act at the next frame: no waiting scene
    // and no pending document.
    EXPECT_FALSE(tree.has_pending_scene());
    EXPECT_TRUE(Main::pending.is_null());
    EXPECT_EQ(Files::read_file(slot, SaveGame::MAX_BYTES).value(), bytes);  // the slot as it was
    EXPECT_FALSE(Main::load_save(tree, dir.path() / "missing.json"));

    // A good one opens the match scene on it at the end of the frame.
    ASSERT_TRUE(SaveGame::write(SaveGame::new_path("Good"), main, "Good"));
    // Asking for the same name again gives the slot just written, so the path need not be kept.
    ASSERT_TRUE(Main::load_save(tree, SaveGame::new_path("Good")));
    EXPECT_TRUE(tree.has_pending_scene());
    // The change of scene happens in this frame. From here on main may be gone, so it is compared
    // by address and not read.
    tree.frame(0.0);
    auto* loaded_match = dynamic_cast<Main*>(tree.current_scene());
    ASSERT_NE(loaded_match, nullptr);
    EXPECT_NE(loaded_match, &main);
    EXPECT_DOUBLE_EQ(loaded_match->map->game_time, 321.5);
}

// Stand-ins for the unit, building and computer-player classes, which keep
// their own keys through the hooks.
struct HookedMob : Mob {
    // Hides the hp of Mob, so a value set through a plain Mob pointer is not the one the hooks
    // write.
    double hp = 0.0;
    bool male = false;
};
struct HookedBuilding : MapBuilding {
    double hp = 0.0;
    int research = -1;
};
// Carries its record unread and hands it back as it came, so any difference after a round trip
// arises outside this class. Its empty tick keeps the record from changing with time.
struct HookedRival : MapActor {
    JsonValue record;
    void tick(double) override {}
    JsonValue snapshot() const override { return record; }
};

// Replaces the writers for mobs and buildings and the makers for all three kinds. The hooks are
// shared by the process and stay until TearDown puts them back.
void hook_everything() {
    // The new game's own units and Town Center are left out.
    SaveMobRows::hooks().write = [](const Mob& m, JsonValue& row) {
        const auto* h = dynamic_cast<const HookedMob*>(&m);
        // False means that no row is written for this mob; that is how the units of the new match
        // stay out of the document.
        if (!h) return false;
        row["hp"] = h->hp;
        // Only a villager's row has this key, though the helper in the test sets the field on the
        // wolf as well.
        if (m.kind == "villager") row["male"] = h->male;
        return true;
    };
    // The fallbacks hardly matter for a checked document, but the position is read without one, so
    // a row has to have both numbers.
    SaveMobRows::hooks().make = [](GameMap& map, const JsonValue& row) -> Mob* {
        auto m = std::make_unique<HookedMob>();
        m->kind = Json::get_string(row, "k", "");
        m->team = static_cast<int>(Json::get_int(row, "t", 0));
        m->tp = {float(row["p"][0].get<double>()), float(row["p"][1].get<double>())};
        m->hp = Json::get_double(row, "hp", 1.0);
        m->male = Json::get_bool(row, "male", false);
        return map.place(std::move(m), map.mobs);
    };
    SaveBuildingRows::hooks().write = [](const MapBuilding& b, JsonValue& row) {
        const auto* h = dynamic_cast<const HookedBuilding*>(&b);
        if (!h) return false;
        row["done"] = b.done;
        row["hp"] = h->hp;
        row["rt"] = h->research;
        return true;
    };
    SaveBuildingRows::hooks().make = [](GameMap& map, const JsonValue& row, int seat) -> MapBuilding* {
        auto b = std::make_unique<HookedBuilding>();
        b->kind = Json::get_string(row, "k", "");
        b->origin = {int(row["o"][0]), int(row["o"][1])};
        // The owner comes from the caller and not from the row, since the player's own buildings
        // and the others' are kept in separate lists.
        b->team = seat;
        b->done = Json::get_bool(row, "done", false);
        b->hp = Json::get_double(row, "hp", 1.0);
        b->research = static_cast<int>(Json::get_int(row, "rt", -1));
        // Seat 0 is the player; every other seat goes to the list of foes, matching how the test
        // places its buildings.
        return map.place(std::move(b), seat == 0 ? map.buildings : map.foes);
    };
    SaveRivalRows::hooks().make = [](GameMap& map, const JsonValue& record, int seat) -> MapActor* {
        auto r = std::make_unique<HookedRival>();
        r->seat = seat;
        r->record = record;
        return map.add_child(std::move(r));
    };
}

// Units, buildings and computer players reach the document through their
// classes' hooks, and their rows are checked like every other.
TEST_F(SaveGameTest, UnitsBuildingsAndRivalsRoundTripThroughTheirHooks) {
    hook_everything();
    Main& first = busy_match();
    GameMap& map = *first.map;
    auto mob = [&](std::string kind, int team, Vec2 tp, double hp) {
        auto m = std::make_unique<HookedMob>();
        m->kind = std::move(kind);
        m->team = team;
        m->tp = tp;
        m->hp = hp;
        m->male = true;
        map.place(std::move(m), map.mobs);
    };
    // One mob for each kind of owner: the player, the wild, and seat 2.
    mob("villager", 0, {58.5f, 63.0f}, 25.0);
    mob("wolf", GameMap::WILD, {20.25f, 30.0f}, 12.5);
    mob("villager", 2, {80.0f, 80.0f}, 25.0);
    auto building = [&](std::string kind, int team, Vec2i o, int research) {
        auto b = std::make_unique<HookedBuilding>();
        b->kind = std::move(kind);
        b->team = team;
        b->origin = o;
        b->done = true;
        b->hp = 600.0;
        b->research = research;
        map.place(std::move(b), team == 0 ? map.buildings : map.foes);
    };
    // A Town Center with research under way and a house with none, so both a real id and -1 go
    // through the document.
    building("tc", 0, {58, 58}, TECH_WHEEL);
    building("house", 2, {90, 90}, -1);
    auto rival = std::make_unique<HookedRival>();
    rival->seat = 1;
    rival->record = {{"civ", 2}, {"gold", 50}};
    // The map keeps a first rival and a list of rivals, and both have to know this one.
    map.rival = Ref<MapActor>(map.add_child(std::move(rival)));
    map.rivals.push_back(map.rival);
    // Puts seat 2 on team 1, which the loaded map reports below as group 11.
    map.alliances.set_team(2, 1);

    const JsonValue doc = SaveGame::snapshot(first);
    for (const char* kind : {"mobs", "buildings", "foes", "rivals", "groups", "player_base"}) {
        ASSERT_TRUE(Json::get(doc, kind)) << kind;
        EXPECT_FALSE(doc[kind].empty()) << kind;
    }
    Main::pending = Json::parse(Json::dump(doc)).value();
    Main& second = open();
    EXPECT_EQ(SaveGame::snapshot(second), doc);
    EXPECT_EQ(second.map->mobs.size(), 3u);
    EXPECT_EQ(second.map->alliances.group_of(2), 11);

    // Bad rows of these kinds are left out or cleaned; none crashes.
    JsonValue bad = doc;
    bad["mobs"].push_back({{"k", "villager"}, {"t", 5}, {"p", {3, 3}}, {"hp", 25}});              // no such seat
    bad["mobs"].push_back({{"k", "villager"}, {"t", GameMap::WILD}, {"p", {3, 3}}, {"hp", 25}});  // gone wild
    bad["mobs"].push_back({{"k", "wolf"}, {"t", 0}, {"p", {3, 3}}, {"hp", 25}});                  // a tame wolf
    bad["mobs"].push_back({{"k", "dragon"}, {"t", 0}, {"p", {3, 3}}, {"hp", 25}});
    bad["mobs"].push_back({{"k", "98765"}, {"t", 0}, {"p", {3, 3}}, {"hp", 25}});
    bad["mobs"].push_back({{"k", "999"}, {"t", 1}, {"p", {3, 3}}, {"hp", 25}});  // a building's row
    bad["mobs"].push_back({{"k", "villager"}, {"t", 0}, {"p", {3, 400}}, {"hp", 25}});
    bad["mobs"].push_back({{"k", "villager"}, {"t", 0}, {"p", {3, 3}}, {"hp", "full"}});
    bad["mobs"].push_back({{"k", "villager"}, {"t", 0}, {"p", {3, 3}}, {"hp", 0}});
    // The soldier is kept without its unknown mode, and the guard position goes too, as it has no
    // meaning without a mode.
    bad["mobs"].push_back({{"k", "74"}, {"t", 1}, {"p", {3, 3}}, {"hp", 10}, {"fm", "dance"}, {"gp", {3, 3}}});
    // Everything beyond kind, owner and place is wrong here, yet the villager survives: hit points
    // are cut to the maximum, and each other bad key is removed.
    bad["mobs"].push_back({{"k", "villager"},
                           {"t", 0},
                           {"p", {3, 3}},
                           {"hp", 1e9},
                           {"job", "dance"},
                           {"jt", {1, 2}},
                           {"male", "yes"},
                           {"gb", {-1, 0}},
                           {"gf", true}});
    bad["buildings"].push_back({{"k", "castle_in_the_air"}, {"o", {1, 1}}, {"done", true}, {"hp", 5}});
    bad["buildings"].push_back({{"k", "house"}, {"o", {119, 3}}, {"done", true}, {"hp", 5}});  // over the edge
    bad["buildings"].push_back({{"k", "house"}, {"o", {59, 59}}, {"done", true}, {"hp", 5}});  // on the tc
    // The one building that stays. Of its queue only "villager" is known, so the unknown name and
    // the number 7 are dropped, and the research 4242 becomes -1.
    bad["buildings"].push_back(
        {{"k", "house"}, {"o", {3, 3}}, {"done", true}, {"hp", 5}, {"rt", 4242}, {"q", {"villager", "dragon", 7}}});
    // There is no seat 9, so this house has no owner it could go to.
    bad["foes"].push_back({{"k", "house"}, {"o", {10, 10}}, {"done", true}, {"hp", 5}, {"ow", 9}});
    bad["foes"].push_back({{"k", "house"}, {"o", {3, 3}}, {"done", true}, {"hp", 5}, {"ow", 2}});  // on the house
    bad["rival"] = "ignored";
    // Two entries do not make a full list of groups, so the key is dropped instead of being filled
    // up.
    bad["groups"] = {0, 1};
    Result<SaveGame::Checked> checked = SaveGame::check(bad);
    ASSERT_TRUE(checked) << checked.error();
    const JsonValue& c = checked->doc;
    ASSERT_EQ(c["mobs"].size(), doc["mobs"].size() + 2);
    // Survivors keep their order, so the soldier is last but one and the villager last.
    const JsonValue& soldier = c["mobs"][c["mobs"].size() - 2];
    EXPECT_EQ(soldier["k"], "74");
    EXPECT_FALSE(soldier.contains("fm") || soldier.contains("gp")) << soldier.dump();
    const JsonValue& kept = c["mobs"].back();
    EXPECT_EQ(kept["hp"], SaveMobRows::MAX_HP);
    EXPECT_FALSE(kept.contains("job") || kept.contains("jt") || kept.contains("male") || kept.contains("gb") ||
                 kept.contains("gf"))
        << kept.dump();
    ASSERT_EQ(c["buildings"].size(), doc["buildings"].size() + 1);
    EXPECT_EQ(c["buildings"].back()["rt"], -1);
    EXPECT_EQ(c["buildings"].back()["q"], JsonValue({"villager"}));
    // Both added foes are gone. The second is sound by itself but overlaps the house kept at the
    // same origin in the player's list, so the two lists are checked against each other.
    EXPECT_EQ(c["foes"].size(), doc["foes"].size());
    EXPECT_FALSE(c.contains("groups"));
    EXPECT_FALSE(c.contains("rival"));

    // Version 6: the wild seat was 2.
    JsonValue six = doc;
    six["version"] = 6;
    // Row 1 is the wolf. With version 6 its owner of 2 has to be read as the wild seat and not as
    // the computer player of that number.
    six["mobs"][1]["t"] = 2;
    checked = SaveGame::check(six);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->doc["mobs"][1]["t"], GameMap::WILD);
    // A document from before "rivals" comes back with its one player.
    JsonValue old = doc;
    // The older layout holds a single record under "rival", which the check has to wrap into a
    // list of one.
    old["rival"] = old["rivals"][0];
    old.erase("rivals");
    checked = SaveGame::check(old);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->doc["rivals"], JsonValue::array({doc["rivals"][0]}));
}

// The slug rule, and saving under one name twice.
TEST_F(SaveGameTest, NewPathSlugs) {
    // Letters become lower case, every other character but a digit becomes an underscore, and one
    // underscore is taken off each end. So "!!!" turns into three and keeps one, while "!!" keeps
    // nothing and falls back to "save". The count goes by characters and not bytes: the accented
    // first letter of "Ça va? 100%" is one underscore. The name of the automatic slot is not given
    // out, so it becomes "save" as well.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"My first game", "my_first_game.json"},
        {"  Spaced Out  ", "spaced_out.json"},
        {"", "save.json"},
        {"!", "save.json"},
        {"!!", "save.json"},
        {"!!!", "_.json"},
        {"__a__", "_a_.json"},
        {"AutoSave", "save.json"},
        {"autosave ", "save.json"},
        {"Ça va? 100%", "a_va__100.json"},
        {"日本", "save.json"},
        {"a/../../b", "a_______b.json"},
    };
    for (const auto& [name, file] : table) EXPECT_EQ(SaveGame::new_path(name).filename(), file) << name;
    // A name too long for a file name keeps a slug that fits one.
    EXPECT_EQ(SaveGame::new_path(std::string(5000, 'x')).filename(), std::string(SaveGame::MAX_NAME, 'x') + ".json");
    EXPECT_EQ(SaveGame::new_path("x").parent_path(), SaveGame::dir());

    Main& main = busy_match();
    const fs::path first = SaveGame::new_path("My first game");
    ASSERT_TRUE(SaveGame::write(first, main, "My first game"));
    EXPECT_EQ(SaveGame::new_path("My first game"), first);  // the same name overwrites
    // The slug is the same but the name is not, so the slot of the first name must not be
    // overwritten and a number is added.
    EXPECT_EQ(SaveGame::new_path("MY FIRST GAME").filename(), "my_first_game_2.json");
    ASSERT_TRUE(SaveGame::write(SaveGame::new_path("MY FIRST GAME"), main, "MY FIRST GAME"));
    // The mark at the end becomes an underscore and is stripped, so this is a third name with the
    // same slug, and _2 is taken.
    EXPECT_EQ(SaveGame::new_path("my first game!").filename(), "my_first_game_3.json");
    const std::string long_name(5000, 'x');
    ASSERT_TRUE(SaveGame::write(SaveGame::new_path(long_name), main, long_name));
    // The whole name is remembered beside the slot, so even a name that was cut for the file finds
    // its own slot again and gets no number.
    EXPECT_EQ(SaveGame::new_path(long_name).filename(), std::string(SaveGame::MAX_NAME, 'x') + ".json");
    // A slot without a description counts as another name's.
    std::ofstream(SaveGame::dir() / "lone.json") << "{}";
    EXPECT_EQ(SaveGame::new_path("Lone").filename(), "lone_2.json");
}

TEST_F(SaveGameTest, ListLatestDeleteAndTheMetaFiles) {
    EXPECT_TRUE(SaveGame::list().empty());
    EXPECT_TRUE(SaveGame::latest().empty());
    Main& main = busy_match();
    const fs::path named = SaveGame::new_path("Castle rush");
    const fs::path autos = SaveGame::path_of(SaveGame::AUTO);
    ASSERT_TRUE(SaveGame::write(named, main, "Castle rush"));
    // The automatic slot is written without a name, which the list shows as an empty one.
    ASSERT_TRUE(SaveGame::write(autos, main));
    // The meta file says when, and what of the match the load page shows.
    const JsonValue meta = Json::read_file(SaveGame::meta_path(named)).value();
    EXPECT_EQ(meta["name"], "Castle rush");
    // The tiny map chosen in SetUp has 120 cells to a side.
    EXPECT_EQ(meta["size"], 120);
    EXPECT_EQ(meta["game_time"], 321.5);
    EXPECT_EQ(meta["mode"], "standard");
    EXPECT_NEAR(Json::get_double(meta, "saved", 0),
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(), 60.0);

    // Dated by hand: a meta file's own "path" and "auto" are not believed.
    JsonValue forged = meta;
    // A date far in the future puts this slot first in the list, whatever the times of the two
    // writes were.
    forged["saved"] = 5e9;
    forged["path"] = "/etc/passwd";
    forged["auto"] = true;
    ASSERT_TRUE(Files::write_atomic(SaveGame::meta_path(named), Json::dump(forged)));
    // Not listed: a meta file without its slot, a slot without its meta
    // file, a meta file that is no object.
    std::ofstream(SaveGame::dir() / "ghost.meta.json") << R"({"name": "Ghost", "saved": 9e9})";
    std::ofstream(SaveGame::dir() / "bare.json") << "{}";
    std::ofstream(SaveGame::dir() / "junk.meta.json") << "[1]";
    std::ofstream(SaveGame::dir() / "junk.json") << "{}";

    const JsonValue all = SaveGame::list();
    ASSERT_EQ(all.size(), 2u) << Json::dump(all);
    EXPECT_EQ(all[0]["name"], "Castle rush");
    // The path and the automatic mark come from the file's own place and name, so the forged
    // values do not show.
    EXPECT_EQ(all[0]["path"], named.string());
    EXPECT_EQ(all[0]["auto"], false);
    EXPECT_EQ(all[1]["path"], autos.string());
    EXPECT_EQ(all[1]["auto"], true);
    EXPECT_EQ(all[1]["name"], "");
    EXPECT_EQ(SaveGame::latest(), all[0]);

    ASSERT_TRUE(SaveGame::delete_slot(named));
    EXPECT_FALSE(fs::exists(named));
    EXPECT_FALSE(fs::exists(SaveGame::meta_path(named)));
    // With the named slot gone, the automatic one is the latest.
    EXPECT_EQ(SaveGame::latest()["auto"], true);
    // Only slots of the folder are deleted.
    std::ofstream(dir.path() / "precious.json") << "{}";
    EXPECT_FALSE(SaveGame::delete_slot(dir.path() / "precious.json"));
    // Even inside the folder the path must name a slot; a meta file cannot be deleted directly.
    EXPECT_FALSE(SaveGame::delete_slot(SaveGame::dir() / "ghost.meta.json"));
    EXPECT_TRUE(fs::exists(dir.path() / "precious.json"));
    EXPECT_TRUE(SaveGame::delete_slot(SaveGame::dir() / "ghost.json"));  // the meta file alone goes too
    EXPECT_FALSE(fs::exists(SaveGame::dir() / "ghost.meta.json"));
}

// A save killed between writing and renaming leaves the slot as it was; a
// slot that cannot be written is a failure, never reported as saved.
TEST_F(SaveGameTest, AnInterruptedSaveLeavesTheOldSlotReadable) {
    Main& main = busy_match();
    const fs::path slot = SaveGame::new_path("Keep");
    ASSERT_TRUE(SaveGame::write(slot, main, "Keep"));
    const JsonValue old_doc = SaveGame::read(slot);
    ASSERT_FALSE(old_doc.empty());

    // Changed so that a new snapshot would differ; otherwise an overwritten slot would look the
    // same as an untouched one.
    main.map->game_time = 999.0;
    Files::set_fail_before_rename_for_test(true);
    EXPECT_FALSE(SaveGame::write(slot, main, "Keep"));
    Files::set_fail_before_rename_for_test(false);
    EXPECT_EQ(SaveGame::read(slot), old_doc);
    // Readable is not enough: the old slot must also pass as a game that can be loaded.
    ASSERT_TRUE(SaveGame::load(slot));
    for (const auto& e : fs::directory_iterator(SaveGame::dir())) {
        // Slots and their meta files both end in .json, so any other ending would be a leftover of
        // the failed write.
        EXPECT_EQ(e.path().extension(), ".json") << e.path();  // no temporary left
    }

    // A folder standing where the slot should be.
    fs::create_directories(SaveGame::dir() / "blocked.json" / "x");
    Status blocked = SaveGame::write(SaveGame::dir() / "blocked.json", main, "Blocked");
    EXPECT_FALSE(blocked);
    EXPECT_NE(blocked.error().find("cannot write"), std::string::npos);
    // Its description blocked: not listed, so not saved.
    fs::create_directories(SaveGame::dir() / "nodesc.meta.json" / "x");
    // The slot file itself could be written here, but without its meta file it would not appear in
    // the list, so the whole save counts as failed.
    EXPECT_FALSE(SaveGame::write(SaveGame::dir() / "nodesc.json", main, "No description"));
}

TEST_F(SaveGameTest, ReadRefusesWhatIsNoSavedGame) {
    const fs::path p = dir.path() / "x.json";
    // From no text at all through broken and wrongly shaped JSON to versions that are too old,
    // missing or given as text. The last is valid JSON, but lists nested forty deep.
    const std::vector<std::string> texts = {"",
                                            "{",
                                            "[]",
                                            "42",
                                            R"({"version": 5, "seed": 1, "size": 120})",
                                            R"({"seed": 1, "size": 120})",
                                            R"({"version": "7"})",
                                            std::string(40, '[') + std::string(40, ']')};
    for (const std::string& t : texts) {
        std::ofstream(p, std::ios::trunc) << t;
        EXPECT_TRUE(SaveGame::read(p).empty()) << t;
        // The same file is tried both ways: read() answers with an empty value, and load() with a
        // failure.
        EXPECT_FALSE(SaveGame::load(p)) << t;
    }
    EXPECT_TRUE(SaveGame::read(dir.path() / "none.json").empty());
    // A version written as 6.0 is still the whole number 6 and is accepted, unlike the text "7"
    // above.
    std::ofstream(p, std::ios::trunc) << R"({"version": 6.0, "seed": 1, "size": 120})";
    EXPECT_FALSE(SaveGame::read(p).empty());
}

TEST_F(SaveGameTest, MigrationMovesTheOlderLayoutOnce) {
    Main& main = busy_match();
    const JsonValue doc = SaveGame::snapshot(main);
    const fs::path root = Files::private_root();
    // In the older layout the files lie straight in the private root and have no meta files beside
    // them.
    std::ofstream(root / "save.json") << Json::dump(doc);
    std::ofstream(root / "autosave.json") << "not a saved game";
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(48);
    // Set well into the past, so that a slot dated by the moment of the move would miss the
    // expected time by two days.
    fs::last_write_time(root / "save.json", old_time);

    SaveGame::migrate();
    EXPECT_FALSE(fs::exists(root / "save.json"));
    ASSERT_TRUE(fs::exists(SaveGame::dir() / "save1.json"));
    // What it could not read stays where it was, under its old name.
    EXPECT_TRUE(fs::exists(root / "autosave.json"));
    EXPECT_FALSE(fs::exists(SaveGame::path_of(SaveGame::AUTO)));
    const JsonValue all = SaveGame::list();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]["name"], "Saved game");
    // The file clock may count from another starting point than the system clock, so the time is
    // converted before it is compared with the saved seconds.
    const double want =
        std::chrono::duration<double>(std::chrono::file_clock::to_sys(old_time).time_since_epoch()).count();
    EXPECT_NEAR(Json::get_double(all[0], "saved", 0), want, 1.0);
    EXPECT_EQ(SaveGame::read(SaveGame::dir() / "save1.json"), doc);

    // Again: nothing changes, and a newer slot is never overwritten.
    std::ofstream(root / "save.json") << Json::dump(doc);
    const std::string meta_before = Files::read_file(SaveGame::meta_path(SaveGame::dir() / "save1.json"), 4096).value();
    SaveGame::migrate();
    EXPECT_TRUE(fs::exists(root / "save.json"));
    // Comparing the meta file as text also shows that the date and the name were not written
    // again.
    EXPECT_EQ(Files::read_file(SaveGame::meta_path(SaveGame::dir() / "save1.json"), 4096).value(), meta_before);
    EXPECT_TRUE(fs::exists(root / "autosave.json"));
}

}  // namespace
}  // namespace quill
