// Two online matches wired back to back, with no network: what one sends
// the other receives in the same call.
#include "net/mp_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../units/fake_art.h"
#include "../units/loaded_rules.h"
#include "engine/files.h"
#include "engine/manual_clock.h"
#include "net/mp_api.h"
#include "net/mp_resume.h"
#include "support/fake_http.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "units/building.h"
#include "units/foe_building.h"
#include "units/game_map.h"
#include "units/match_start.h"
#include "units/mob.h"
#include "units/resource_registry.h"

namespace quill {
namespace {

// Even, so the host's wished start is (40, 40) and the guest's (104, 104), as the parity test
// below spells out.
constexpr int64_t SEED = 8;

JsonValue ok_reply() { return JsonValue{{"ok", true}}; }

// A batch with one message. The data is text even when it holds JSON, so the receiver parses it a
// second time.
JsonValue msg(std::string kind, std::string data) { return JsonValue::array({{{"kind", kind}, {"data", data}}}); }

// Two matches in one process, slot 0 and slot 1 (A and B in the tests), each with its own map
// generated from the same seed. Every batch a side sends is recorded in sent, and is handed to the
// other side while deliver is true.
class MpMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::set_private_root(dir.path());
        Clock::set_current(&clock);
        for (int slot = 0; slot < 2; ++slot) {
            maps[slot] = std::make_unique<GameMap>();
            maps[slot]->set_art(&art);
            maps[slot]->generate(MpMatch::SIZE, SEED);
            const auto st = MpMatch::starts(*maps[slot]);
            tcs[slot] = MatchStart::online(*maps[slot], st, slot, MpMatch::GHOST_TEAM);
            links[slot] = std::make_unique<MpMatch>(*maps[slot], nullptr, slot, false);
        }
        // A second loop, because each sender keeps a raw pointer to the other match and both must
        // exist first.
        for (int slot = 0; slot < 2; ++slot) {
            MpMatch* other = links[1 - slot].get();
            links[slot]->sender = [this, other, slot](const JsonValue& msgs, MpMatch::Reply done) {
                sent[slot].push_back(msgs);
                if (deliver) other->on_messages(msgs);
                // The batch is confirmed before the sender returns, so the flush loops below can
                // empty the queue without waiting for anything.
                done(ok_reply());
            };
            links[slot]->begin(tcs[slot].first, tcs[slot].second);
        }
    }
    void TearDown() override {
        // The matches go before the maps they were built on, and the global clock is cleared
        // before the fixture's own clock is destroyed.
        links[0].reset();
        links[1].reset();
        maps[0].reset();
        maps[1].reset();
        Clock::set_current(nullptr);
        Files::set_private_root({});
    }
    GameMap& map(int s) { return *maps[s]; }
    MpMatch& link(int s) { return *links[s]; }
    // A's snapshot of the given kind as B receives it.
    void send_units(int from) {
        // A snapshot is only queued by this call; flushing goes on until nothing is left, so that
        // all its parts are out on return.
        link(from).snapshot_units();
        while (link(from).queued() > 0) link(from).flush();
    }
    void send_buildings(int from) {
        link(from).snapshot_buildings();
        while (link(from).queued() > 0) link(from).flush();
    }
    Vec2 cell_of_tc(int s) const { return maps[s]->buildings.front()->tp; }

    test::LoadedRules rules;
    test::TempDir dir;
    test::FakeArt art;
    ManualClock clock{1'000'000'000};
    std::unique_ptr<GameMap> maps[2];
    std::unique_ptr<MpMatch> links[2];
    std::pair<Building*, Building*> tcs[2];
    std::vector<JsonValue> sent[2];
    // While false, batches are still recorded and confirmed, but the other side does not see them.
    bool deliver = true;
};

TEST_F(MpMatchTest, BothSidesBuildOneWorldAndSeeEachOthersTownCenter) {
    const auto st = MpMatch::starts(map(0));
    EXPECT_EQ(st, MpMatch::starts(map(1)));
    // The wished places lie 64 cells apart on both axes, about 90.5 in a straight line. The search
    // for dry land may move them, so the test asks only for more than 50.
    EXPECT_GT(std::hypot(st[0].x - st[1].x, st[0].y - st[1].y), 50.0);
    EXPECT_EQ(map(0).tgrid, map(1).tgrid);
    std::string cells[2];
    for (int s = 0; s < 2; ++s) {
        map(s).resources->res_by_cell().for_each(
            [&](int cell, ResNode* n) { cells[s] += std::to_string(cell) + n->rname + ","; });
        EXPECT_EQ(map(s).opponent, "mp");
        EXPECT_EQ(map(s).stock.at("wood"), 20000);
        EXPECT_EQ(map(s).rivals.size(), 0u);
        EXPECT_TRUE(map(s).online());
        // The other's Town Center is the ghost of number 1, on the same cells.
        ASSERT_NE(link(s).ghosts().building(1), nullptr);
        EXPECT_EQ(link(s).ghosts().building(1)->origin, tcs[1 - s].first->origin);
        EXPECT_EQ(tcs[s].first->nid, 1);
    }
    EXPECT_EQ(cells[0], cells[1]);
    // Two maps without resources would also compare equal.
    EXPECT_FALSE(cells[0].empty());
}

TEST_F(MpMatchTest, StartPlacesFollowTheSeedsParityOntoDryLand) {
    struct Case {
        int64_t seed;
        Vec2i host, guest;
    };
    for (const Case& c : {Case{8, {40, 40}, {104, 104}}, Case{7, {40, 104}, {104, 40}}}) {
        GameMap m;
        m.generate(MpMatch::SIZE, c.seed);
        const auto st = MpMatch::starts(m);
        const Vec2i wanted[2] = {c.host, c.guest};
        for (int i = 0; i < 2; ++i) {
            // The distance is the larger of the two axis offsets, so a start may move up to 35
            // cells along each axis from its wished place.
            EXPECT_LE(std::max(std::abs(st[i].x - wanted[i].x), std::abs(st[i].y - wanted[i].y)), 35) << c.seed;
            for (int y = st[i].y - 9; y <= st[i].y + 9; ++y) {
                for (int x = st[i].x - 9; x <= st[i].x + 9; ++x) {
                    const int t = m.terrain_at({x, y});
                    ASSERT_TRUE(m.in_bounds({x, y}) && t != 1 && t != 2 && t != 4) << c.seed << " " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(MpMatchTest, UnitsBecomeGhostsThatFollowAndLeaveOnlyWithACompleteSnapshot) {
    // 250 units go as three messages; the stale ghost goes with the third.
    for (int i = 0; i < 243; ++i) map(0).make_unit("74", 0, {float(20 + i % 40), float(20 + i / 40)});
    send_units(0);
    // The 243 units made here join the 7 that the start had already placed, which gives 250.
    const size_t first = link(1).ghosts().unit_count();
    EXPECT_EQ(first, 250u);
    Mob* old = link(1).ghosts().unit(2);
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->ghost);
    EXPECT_EQ(old->team, MpMatch::GHOST_TEAM);
    EXPECT_EQ(old->tint(), &FoeBuilding::team_material(MpMatch::GHOST_TEAM)) << "drawn in the other side's colour";

    // The unit numbered 2 leaves A's list (it went into a building).
    Mob* mine = nullptr;
    for (const Ref<Mob>& m : map(0).mobs)
        if (m && m->nid == 2) mine = m.get();
    ASSERT_NE(mine, nullptr);
    map(0).remove_mob(*mine);
    // Held back so that the three messages can be handed over one at a time below.
    deliver = false;
    link(0).snapshot_units();
    while (link(0).queued() > 0) link(0).flush();
    deliver = true;
    ASSERT_EQ(sent[0].back().size(), 3u);
    EXPECT_EQ(sent[0].back()[0]["kind"], "u");
    std::vector<JsonValue> parts;
    for (const JsonValue& m : sent[0].back()) parts.push_back(JsonValue::array({m}));
    link(1).on_messages(parts[0]);
    link(1).on_messages(parts[1]);
    EXPECT_NE(link(1).ghosts().unit(2), nullptr) << "only the last part removes";
    const size_t corpses = map(1).corpses.size();
    link(1).on_messages(parts[2]);
    EXPECT_EQ(link(1).ghosts().unit(2), nullptr);
    EXPECT_EQ(link(1).ghosts().unit_count(), 249u);
    EXPECT_EQ(map(1).corpses.size(), corpses) << "removed quietly, no death";

    // An empty side still sends one empty snapshot, which clears every ghost.
    for (const Ref<Mob>& m : std::vector<Ref<Mob>>(map(0).mobs))
        if (m && m->team == 0) map(0).remove_mob(*m);
    send_units(0);
    EXPECT_EQ(link(1).ghosts().unit_count(), 0u);
}

TEST_F(MpMatchTest, RowsFromThePeerAreCheckedAndClamped) {
    struct Case {
        const char* what;
        std::string row;
        bool made;
        Vec2 at;
    };
    // A row has eight fields, starting with number, kind, x and y and ending with a direction and
    // an index into the key table k. Positions are sent in sixteenths of a cell. A position that
    // is not a number counts as 0, and one off the map is clamped to it. An unknown kind, number 0
    // or a missing field drops the row.
    const std::vector<Case> cases = {
        {"far outside", R"([50,"74",99999999,-400,30,30,2,0])", true, {float(143.5 - MpRelayReader::EDGE_IN), 0.0f}},
        {"texts for numbers", R"([51,"74","x",null,"7",30,2,0])", true, {0.0f, 0.0f}},
        {"unknown kind", R"([52,"9999",16,16,30,30,2,0])", false, {}},
        {"not a kind", R"([53,"wolf",16,16,30,30,2,0])", false, {}},
        {"short row", R"([54,"74",16,16,30,30,2])", false, {}},
        {"number zero", R"([0,"74",16,16,30,30,2,0])", false, {}},
    };
    for (const Case& c : cases) {
        // Marked as having more to come, so the snapshot stays incomplete and removes nothing.
        // That keeps ghost 50 alive for the checks after the loop.
        link(1).on_messages(msg("u", R"({"k":["walk"],"u":[)" + c.row + R"(],"more":true})"));
        const int nid = int(Json::parse(c.row)->at(0).get<int>());
        Mob* g = link(1).ghosts().unit(nid);
        ASSERT_EQ(g != nullptr, c.made) << c.what;
        if (!g) continue;
        EXPECT_EQ(g->gt, c.at) << c.what;
        EXPECT_TRUE(map(1).on_map(g->gt.x, g->gt.y)) << c.what;
        EXPECT_LE(g->hp, g->max_hp) << c.what;
        EXPECT_EQ(g->g_key, "walk") << c.what;
    }
    // A kind change replaces the ghost at once, at the row's place.
    Mob* before = link(1).ghosts().unit(50);
    link(1).on_messages(msg("u", R"({"k":[],"u":[[50,"villager",320,320,25,25,9,4]],"more":true})"));
    Mob* after = link(1).ghosts().unit(50);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->kind, "villager");
    EXPECT_EQ(after->tint(), &FoeBuilding::team_material(MpMatch::GHOST_TEAM));
    // 320 sixteenths of a cell are 20 cells.
    EXPECT_EQ(after->gt, (Vec2{20.0f, 20.0f}));
    EXPECT_EQ(after->g_key, "") << "a key index outside the table";
    // Direction 9 wraps round the eight directions to 1.
    EXPECT_EQ(after->g_dir, 1);

    // Buildings: unknown keys skipped, footprints kept wholly on the map.
    link(1).on_messages(msg("b", R"({"b":[[7,"tower_of_babel",1,1,5,5,1,"x",100],)"
                                 R"([8,"house",500,-3,"a",9e999,1,"q",100]],"more":true})"));
    EXPECT_EQ(link(1).ghosts().building(7), nullptr);
    MapBuilding* house = link(1).ghosts().building(8);
    if (house) {
        // Where the ghost is made, y of -3 is raised to 0 and x of 500 is pulled back until the
        // far edge of the footprint meets the map's edge.
        EXPECT_EQ(house->origin.y, 0);
        EXPECT_EQ(house->origin.x + house->bsize, map(1).size);
        EXPECT_EQ(house->gate_axis, "x");
        EXPECT_GE(house->max_hp, 1.0);
    }
    // Bad data changes nothing.
    for (const char* data : {"", "{", "[1,2]", R"({"u":[]})", R"({"k":{},"u":[]})"}) {
        // An accepted complete snapshot without rows would clear every ghost, so unit 50 still
        // standing shows that the message was dropped as a whole.
        link(1).on_messages(msg("u", data));
        EXPECT_NE(link(1).ghosts().unit(50), nullptr) << data;
    }
}

TEST_F(MpMatchTest, TheLastTownCenterWinsButOneUnderANewNumberDoesNot) {
    send_buildings(0);
    ASSERT_TRUE(link(1).ghosts().has_town_center());
    // A resumed side numbers afresh: its Town Center comes back as 1001.
    map(0).number(*tcs[0].first, 1001);
    // One snapshot both brings 1001 and no longer lists 1. The loss of the last Town Center may
    // therefore be judged only after all its rows are applied, or this renumbering would end the
    // match.
    send_buildings(0);
    EXPECT_FALSE(link(1).over);
    EXPECT_EQ(link(1).ghosts().building(1), nullptr);
    MapBuilding* again = link(1).ghosts().building(1001);
    ASSERT_NE(again, nullptr);
    const Recti r = again->rect();
    // The old and the new ghost share one footprint, so removing number 1 must not free the cells
    // that 1001 now holds.
    EXPECT_TRUE(map(1).is_occupied({r.x, r.y}) && map(1).is_solid({r.x, r.y})) << "the cells stay taken";

    // Its Town Center falls on A: the next complete snapshot is B's victory.
    tcs[0].first->take_damage(1e9, nullptr);
    EXPECT_TRUE(link(0).over);
    EXPECT_EQ(link(0).result, MpMatch::End::Defeat);
    send_buildings(0);
    EXPECT_TRUE(link(1).over);
    EXPECT_EQ(link(1).result, MpMatch::End::Victory);
    EXPECT_EQ(map(1).victory_reason, "conquest");
}

TEST_F(MpMatchTest, HitReportsKeepTheirBudgetsAndNeedAnAttackerInReach) {
    MapBuilding& tc = *tcs[1].first;
    tc.max_hp = tc.hp = 1e6;
    const auto hits = [](int rows, int nid, double damage) {
        JsonValue a = JsonValue::array();
        for (int i = 0; i < rows; ++i) a.push_back(JsonValue::array({nid, damage, 1}));
        return msg("hit", Json::dump(a));
    };
    // No ghost of A near B's Town Center yet: nothing lands.
    link(1).on_messages(hits(1, 1, 50.0));
    EXPECT_EQ(tc.hp, 1e6);

    // The reach check looks at ghosts, so A needs a unit three cells from B's Town Center, and B
    // must have received it before the hits arrive.
    map(0).make_unit("74", 0, {tc.tp.x + 3.0f, tc.tp.y});
    send_units(0);
    struct Case {
        const char* what;
        int rows;
        double damage;
        double lost;
    };
    // The cases share one budget of 700 damage a second. 61 rows of 1 apply 60, one huge hit is
    // capped at 300, and of 5 x 300 only 700 - 60 - 300 = 340 still fit. The limit of 60 rows
    // counts per message, as the second message still lands.
    for (const Case& c : {Case{"61 rows apply 60", 61, 1.0, 60.0}, Case{"capped per row", 1, 99999999.0, 300.0},
                          Case{"budget per second", 5, 300.0, 340.0}, Case{"budget spent", 1, 10.0, 0.0}}) {
        const double before = tc.hp;
        link(1).on_messages(hits(c.rows, 1, c.damage));
        EXPECT_DOUBLE_EQ(before - tc.hp, c.lost) << c.what;
    }
    // 21 frames of 0.05 make 1.05 seconds, just past the second that renews the budget. Of the 900
    // damage sent next, 700 lands.
    for (int i = 0; i < 21; ++i) link(1).process(0.05);
    const double before = tc.hp;
    link(1).on_messages(hits(3, 1, 300.0));
    EXPECT_DOUBLE_EQ(before - tc.hp, 700.0) << "a second later the budget is whole";

    // Numbers never used, and ghosts' own numbers on this side, do nothing.
    for (int nid : {0, -1, 77777}) {
        const double hp = tc.hp;
        link(1).on_messages(hits(1, nid, 10.0));
        EXPECT_EQ(tc.hp, hp) << nid;
    }
}

TEST_F(MpMatchTest, ReportedHitsGoOutRoundedAndTheOldestAreDropped) {
    deliver = false;
    // After 205 reports the 100 oldest are gone: 205 - 100 leaves 105, and the first row kept is
    // number 101. Its damage of 1.26 goes out as 1.3, and its flag is 0 because 101 is odd.
    for (int i = 1; i <= 205; ++i) link(0).report_hit(i, 1.26, i % 2 == 0);
    EXPECT_EQ(link(0).pending_hits(), 105u);
    link(0).process(0.06);
    ASSERT_FALSE(sent[0].empty());
    const JsonValue& m = sent[0].back().back();
    EXPECT_EQ(m["kind"], "hit");
    const JsonValue rows = *Json::parse(m["data"].get<std::string>());
    ASSERT_EQ(rows.size(), 105u);
    EXPECT_EQ(rows[0], JsonValue::array({101, 1.3, 0}));
    EXPECT_EQ(link(0).pending_hits(), 0u);
}

TEST_F(MpMatchTest, PingSetsTheRoundTripThenFollowsIt) {
    deliver = false;
    const int64_t t0 = clock.now_ms();
    // A pong carries back the time its ping was sent, so the round trip is the present time minus
    // that one. The first sample is taken as it is.
    link(0).on_messages(msg("pong", std::to_string(t0 - 200)));
    EXPECT_DOUBLE_EQ(link(0).rtt_ms, 200.0);
    link(0).on_messages(msg("pong", std::to_string(t0 - 300)));
    // Later samples move the value by 0.4 of the difference: 200 + 0.4 x (300 - 200) = 240.
    EXPECT_DOUBLE_EQ(link(0).rtt_ms, 240.0);
    // Refused samples are a time in the future, a round trip of 30 seconds, a number with a letter
    // behind it and an empty text. None of them may shift the average.
    for (const std::string& bad :
         {std::to_string(t0 + 5), std::to_string(t0 - 30000), std::string("12x"), std::string()}) {
        link(0).on_messages(msg("pong", bad));
        EXPECT_DOUBLE_EQ(link(0).rtt_ms, 240.0) << bad;
    }
    // A ping is answered on the next frame with its own data.
    link(0).on_messages(msg("ping", "12345"));
    link(0).process(0.001);
    ASSERT_FALSE(sent[0].empty());
    EXPECT_EQ(sent[0].back().back(), (JsonValue{{"kind", "pong"}, {"data", "12345"}}));
}

TEST_F(MpMatchTest, EachWayOfEndingGivesItsResult) {
    using End = MpMatch::End;
    struct Case {
        const char* what;
        std::function<void(MpMatch&)> cause;
        End result;
        const char* reason;
        bool map_ends = true;  // leaving goes to the title instead
    };
    const auto closed = [](const char* winner) {
        JsonValue room{{"id", 5}, {"status", "closed"}};
        room["result"] = winner ? JsonValue{{"winner", winner}, {"reason", "left"}} : JsonValue();
        return room;
    };
    // The match under test plays slot 0, the host, so a room won by "host" is a victory and one
    // won by "guest" a defeat. A room closed without a winner counts as a defeat too.
    const std::vector<Case> cases = {
        {"own defeat", [](MpMatch& m) { m.map->lose(); }, End::Defeat, "town_destroyed"},
        {"forfeit", [](MpMatch& m) { m.forfeit(); }, End::Defeat, "left", false},
        {"three end messages",
         [](MpMatch& m) {
             // The data tells how the sender fared, so "lost" means victory for the receiver.
             // Repeated copies must settle the match only once.
             JsonValue three = JsonValue::array();
             for (int i = 0; i < 3; ++i) three.push_back({{"kind", "end"}, {"data", "lost"}});
             m.on_messages(three);
         },
         End::Victory, "town_destroyed"},
        {"room closed for us", [&](MpMatch& m) { m.check_room(closed("host")); }, End::Victory, "opponent_left"},
        {"room closed against us", [&](MpMatch& m) { m.check_room(closed("guest")); }, End::Defeat, "closed"},
        {"room closed, no winner", [&](MpMatch& m) { m.check_room(closed(nullptr)); }, End::Defeat, "closed"},
    };
    for (const Case& c : cases) {
        GameMap m;
        m.set_art(&art);
        m.generate(48, 3);
        MpMatch match(m, nullptr, 0, false);
        match.begin(nullptr, nullptr);
        int victories = 0, defeats = 0;
        auto v = m.victory.connect([&] { ++victories; });
        auto d = m.game_over.connect([&] { ++defeats; });
        c.cause(match);
        EXPECT_TRUE(match.over) << c.what;
        EXPECT_EQ(match.result, c.result) << c.what;
        EXPECT_EQ(match.end_reason, c.reason) << c.what;
        // Summing both counters also catches a match that ends twice or fires the opposite signal
        // as well.
        EXPECT_EQ(victories + defeats, c.map_ends ? 1 : 0) << c.what;
        EXPECT_EQ(m.finished, c.map_ends) << c.what;
    }
    // A room the server no longer reports, or one still playing, settles nothing.
    GameMap m;
    m.generate(48, 3);
    MpMatch match(m, nullptr, 0, false);
    match.begin(nullptr, nullptr);
    match.check_room(std::nullopt);
    match.check_room(JsonValue{{"id", 5}, {"status", "playing"}});
    EXPECT_FALSE(match.over);
}

TEST_F(MpMatchTest, AfterTheEndNoSnapshotsGoOutButPingsAreAnswered) {
    link(0).forfeit();
    sent[0].clear();
    deliver = false;
    for (int i = 0; i < 40; ++i) link(0).process(0.1);
    EXPECT_TRUE(sent[0].empty());
    link(0).on_messages(msg("ping", "9"));
    link(0).process(0.01);
    ASSERT_EQ(sent[0].size(), 1u);
    EXPECT_EQ(sent[0][0][0]["kind"], "pong");
    // Snapshots and hits that arrive are ignored.
    link(0).on_messages(msg("u", R"({"k":[],"u":[[60,"74",16,16,30,30,2,0]],"more":false})"));
    EXPECT_EQ(link(0).ghosts().unit(60), nullptr);
}

TEST_F(MpMatchTest, ResumeRecordsLiveFifteenMinutesForTheirOwnServer) {
    struct Case {
        double age;
        std::string base;
        bool offered;
        bool kept;
    };
    const std::string base = "https://lobby.example/";
    // The limit is 15 x 60 = 900 seconds: age 899 is offered, while 900 is refused and the file
    // deleted. A record for another server is refused too, but its file stays, since it can still
    // be resumed on its own server.
    for (const Case& c : {Case{899.0, base, true, true}, Case{900.0, base, false, false},
                          Case{10.0, "https://other.example/", false, true}}) {
        JsonValue rec{{"room", 4}, {"slot", 1}, {"seed", 8}, {"saved", 1000.0}, {"next", 30}};
        ASSERT_TRUE(MpResume::write(rec, base, "tok-123").ok());
        const std::string file = *Files::read_file(MpResume::path(), 1 << 20);
        // The read below returns the token all the same, so it has to be kept apart from the
        // resume file.
        EXPECT_EQ(file.find("tok-123"), std::string::npos) << "no token in the file";
        std::optional<JsonValue> got = MpResume::read(c.base, 1000.0 + c.age);
        EXPECT_EQ(got.has_value(), c.offered) << c.age;
        if (got) {
            EXPECT_EQ(Json::get_string(*got, "token", ""), "tok-123");
        }
        EXPECT_EQ(std::filesystem::exists(MpResume::path()), c.kept) << c.age;
    }
    for (const char* bad : {"not json", R"({"v":2,"saved":1000})", R"({"v":1})"}) {
        // Text that is not JSON, an unexpected v and a record with nothing but v are all deleted
        // on reading, so none of them is tried again later.
        ASSERT_TRUE(Files::write_atomic(MpResume::path(), bad));
        EXPECT_FALSE(MpResume::read(base, 1001.0).has_value()) << bad;
        EXPECT_FALSE(std::filesystem::exists(MpResume::path())) << bad;
    }
}

TEST_F(MpMatchTest, WithASessionTheResumeFileIsWrittenAndGoesWithTheEnd) {
    test::FakeHttp http;
    MpApi session(&http);
    session.base = "http://lobby.test/stc/";
    session.token = "tok-9";
    session.nick = "Ann";
    // The guest's nick ends in U+202E, which reverses the direction of the text after it. It is
    // stripped before the name is stored, so the record reads "Bob".
    session.room = JsonValue{{"id", 5}, {"status", "playing"}, {"you", "host"}, {"guest", {{"nick", "Bob\u202e"}}}};
    MpMatch match(map(0), &session, 0, false);
    match.game_snapshot = [] { return JsonValue{{"seed", SEED}}; };
    match.begin(nullptr, nullptr, 40);
    EXPECT_EQ(match.room_id, 5);
    std::optional<JsonValue> rec = MpResume::read(session.base);
    ASSERT_TRUE(rec);
    EXPECT_EQ((*rec)["room"], 5);
    EXPECT_EQ((*rec)["next"], 40);
    EXPECT_EQ((*rec)["opponent"], "Bob");
    EXPECT_EQ((*rec)["game"]["seed"], SEED);
    EXPECT_EQ((*rec)["token"], "tok-9");
    EXPECT_FALSE(MpResume::read("http://elsewhere.test/").has_value()) << "never for another server";

    // Leaving loses with "left", deletes the file at once and tells the other side.
    match.leave();
    EXPECT_EQ(match.end_reason, "left");
    EXPECT_FALSE(std::filesystem::exists(MpResume::path()));
    ASSERT_FALSE(http.open().empty());
    EXPECT_EQ(http.open().back()->body()["msgs"].size(), 3u);
    // Nothing has answered the request yet, so the session still counts the report of the result
    // as pending.
    EXPECT_EQ(session.reports_pending(), 1);

    // A file that cannot be written is logged, and the match plays on.
    test::LogCapture log;
    // The root is a path where a regular file is about to stand, so nothing can be created beneath
    // it and the write of the resume file fails.
    Files::set_private_root(dir.path() / "missing" / "blocked");
    std::filesystem::create_directories(dir.path() / "missing");
    std::ofstream(dir.path() / "missing" / "blocked") << "a file, not a folder";
    MpMatch again(map(1), &session, 1, true);
    again.begin(nullptr, nullptr, 1002);
    EXPECT_TRUE(log.has("resume")) << "the failed write is logged";
    EXPECT_FALSE(again.over);
}

TEST_F(MpMatchTest, ChatLinesOfTheMatchRoomRaiseToastsOnceLive) {
    int toasts = 0;
    auto c = link(0).chat_line.connect([&](const std::string&, const std::string&, const std::string&) { ++toasts; });
    const auto line = [](int id, const char* nick, const char* text) {
        return JsonValue{{"id", id}, {"nick", nick}, {"cc", "DEU"}, {"text", text}};
    };
    // A match without a session has room number 0, so lines for room 0 are its own and those for
    // room 99 further down are ignored.
    link(0).on_chat(0, JsonValue::array({line(1, "Bo", "history")}));
    EXPECT_EQ(link(0).chat_log.size(), 1u) << "the first delivery is the history";
    EXPECT_EQ(toasts, 0);
    link(0).on_chat(0, JsonValue::array({line(1, "Bo", "again"), line(2, "Bo", "hi\x01"), line(3, "", "notice")}));
    EXPECT_EQ(toasts, 1);
    EXPECT_EQ(link(0).unread, 1);
    ASSERT_EQ(link(0).chat_log.size(), 3u);
    // The three letters "DEU" are cut to two.
    EXPECT_EQ(link(0).chat_log.lines()[1].cc, "DE");
    link(0).on_chat(99, JsonValue::array({line(9, "Bo", "other room")}));
    EXPECT_EQ(link(0).chat_log.size(), 3u);
}

}  // namespace
}  // namespace quill
