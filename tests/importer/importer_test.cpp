/*
 * Drives the Importer from start to end with stage bodies that only count calls and return small
 * fixed results, so its own work is what gets tested: order of stages, progress, pausing,
 * stopping, resuming and errors. A test sets up a Probe, whose hooks run on the import's worker
 * thread, and uses Gates to hold that thread at a chosen point while it looks at a snapshot. Time
 * comes from the Probe's counter, which makes fractions and estimates exact. The fixture points
 * the private root at a temporary folder, and the store is checked there as files.
 */
#include "importer/importer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/log_sink.h"
#include "game_folder_fixture.h"
#include "importer/ai_stage.h"
#include "importer/base_stage.h"
#include "importer/rules_stage.h"
#include "importer/sounds_stage.h"
#include "importer/terrain_stage.h"
#include "importer/units_stage.h"
#include "support/stand_in.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

using test::make_game_folder;
using test::read_file;
using test::write_file;

// Opens once; a waiter gives up after a while so a failing test ends instead of hanging.
class Gate {
public:
    // The flag is set under the lock, so a waiter cannot miss it between testing it and going to
    // sleep. It is not reset, so a wait that comes after open returns at once.
    void open() {
        {
            std::lock_guard lock(_m);
            _open = true;
        }
        _cv.notify_all();
    }
    // Returns false when ten seconds pass without open. The predicate also covers early wake-ups
    // and a gate opened before the wait began.
    bool wait() {
        std::unique_lock lock(_m);
        return _cv.wait_for(lock, std::chrono::seconds(10), [&] { return _open; });
    }

private:
    std::mutex _m;
    std::condition_variable _cv;
    bool _open = false;
};

// What the test stages did, and hooks that let a test hold the worker.
struct Probe {
    // The atomics are shared between the worker and the test while an import runs. The plain
    // fields below are not protected, so a test sets them before start.
    std::atomic<int> rules{0}, base{0}, terrain{0}, sounds{0}, ai{0};
    // -1 means that no unit task has run yet.
    std::atomic<int> first_task{-1};
    std::atomic<int> tasks_run{0};
    std::size_t task_count = 50;
    // Stands for the time in microseconds. It moves only when a task or a test adds to it, so real
    // delays do not change any estimate.
    std::atomic<int64_t> clock_us{0};
    std::function<void(const ImportStage::Context&)> on_rules;
    std::function<void(std::size_t)> on_task;
    // Names the stage whose outcome fails: "rules", "base", "terrain", or "units" for its tasks.
    // Sounds and scripts do not look at it; they are made to fail through the two counts below.
    std::string fail_key;
    int sounds_written = 3;
    int scripts_written = 30;
};

class FakeUnits : public UnitTaskList {
public:
    explicit FakeUnits(Probe& p) : _p(p) { _man["units"] = JsonValue::object(); }
    std::size_t task_count() const override { return _p.task_count; }
    std::string describe(std::size_t i) const override { return "Unit " + std::to_string(i); }
    Status run_task(std::size_t i) override {
        int expected = -1;
        // Succeeds only while the value is still -1, so the index of the first task sticks. A
        // resumed run is recognised by it.
        _p.first_task.compare_exchange_strong(expected, static_cast<int>(i));
        // Counted before the hook, so a task held inside on_task is already included: with task 45
        // held, the count is 46.
        ++_p.tasks_run;
        if (_p.on_task) _p.on_task(i);
        _man["units"][std::to_string(i)] = {{"file", "u" + std::to_string(i) + ".png"}, {"frames", i * 3}};
        // A task costs one second, added after the hook. While task 40 is held, exactly the 40
        // seconds of tasks 0 to 39 have passed.
        _p.clock_us += 1000000;
        if (_p.fail_key == "units") return fail("unit task failed");
        return {};
    }
    JsonValue& man() override { return _man; }

private:
    Probe& _p;
    JsonValue _man;
};

// The standard table with the stages' bodies replaced: the driver and each
// stage's own checks run, the player's files are not read.
ImportStages fake_stages(Probe& p) {
    using Ctx = ImportStage::Context;
    // Copied into the stages but holding the Probe by reference, so the Probe has to outlive every
    // importer built from this table.
    auto outcome = [&p](const char* key, JsonValue v) -> Result<JsonValue> {
        if (p.fail_key == key) return fail(std::string("stage ") + key + " failed");
        return v;
    };
    // Stages that are not replaced below, such as "iso", stay the real ones.
    ImportStages s = ImportStages::standard();
    s.set(std::make_shared<RulesStage>([&p, outcome](const Ctx& ctx) {
        ++p.rules;
        ctx.progress("Unpacking the rules file");
        if (p.on_rules) p.on_rules(ctx);
        return outcome("rules", {{"rules", {{"units", {{"4", {{"hp", 25}}}}}}}, {"graphics", {{"4", "man"}}}});
    }));
    s.set(std::make_shared<BaseStage>([&p, outcome](const Ctx&) {
        ++p.base;
        return outcome("base", {{"anims", JsonValue::object()}});
    }));
    s.set(std::make_shared<UnitsStage>(
        [&p](const Ctx&, const JsonValue& rules, const JsonValue&) -> Result<std::unique_ptr<UnitTaskList>> {
            // Checks that the rules reach this stage intact, including in a resumed run where the
            // rules stage itself is not called again.
            EXPECT_EQ(Json::get_int(rules["units"]["4"], "hp", 0), 25);
            return std::unique_ptr<UnitTaskList>(std::make_unique<FakeUnits>(p));
        }));
    s.set(std::make_shared<TerrainStage>([&p, outcome](const Ctx&, const JsonValue&) {
        ++p.terrain;
        return outcome("terrain", {{"tiles", JsonValue::object()}});
    }));
    s.set(std::make_shared<SoundsStage>([](const Ctx&) -> Result<JsonValue> { return JsonValue::object(); },
                                        [&p](const Ctx&, const JsonValue&) -> Result<int> {
                                            // Only a count is returned and no sound is written.
                                            // Whether that count is enough is left to the stage's
                                            // own check.
                                            ++p.sounds;
                                            return p.sounds_written;
                                        }));
    s.set(std::make_shared<AiStage>([&p](const Ctx&) -> Result<int> {
        ++p.ai;
        return p.scripts_written;
    }));
    return s;
}

class ImporterTest : public ::testing::Test {
protected:
    // The importer's static functions find the store through the private root, so it has to be set
    // before any of them is used.
    void SetUp() override {
        _home = _tmp.path() / "home";
        _game = _tmp.path() / "Stonecrown";
        make_game_folder(_game);
        Files::set_private_root(_home);
    }
    // The root is shared by the whole process, so it is reset before the temporary folder goes
    // away with the fixture.
    void TearDown() override { Files::set_private_root({}); }

    std::unique_ptr<Importer> make(Probe& p) {
        // The clock also refers to the Probe, so p must outlive the returned importer.
        return std::make_unique<Importer>(fake_stages(p), [&p] { return p.clock_us.load(); });
    }
    // Runs one import to its end.
    Importer::Snapshot run(Probe& p) {
        auto imp = make(p);
        imp->start(_game.string());
        imp->wait();
        return imp->snapshot();
    }
    fs::path store() const { return _home / "gamedata"; }

    TempDir _tmp;
    fs::path _home;
    fs::path _game;
};

TEST(ImporterRoot, FoundFromEveryFolderAPlayerMightPick) {
    TempDir tmp;
    fs::path root = tmp.path() / "Games" / "Stonecrown";
    make_game_folder(root);
    write_file(root / "Sound/music/music1.mp3");
    fs::create_directories(tmp.path() / "Games" / "Other" / "Data");
    // A folder above the root is searched downwards, here up to two levels, and one inside it is
    // followed upwards. The pick containing ".." must still give the plain root path. An empty
    // string means that nothing was found, which includes picking a file instead of a folder.
    const struct {
        fs::path pick;
        std::string want;
    } cases[] = {
        {root, root.string()},
        {root.string() + "/", root.string()},
        {root.parent_path(), root.string()},
        {tmp.path(), root.string()},
        {root / "Data", root.string()},
        {root / "data" / ".." / "Data" / "Slp", root.string()},
        {root / "Bin" / "en", root.string()},
        {root / "Sound" / "music", root.string()},
        {root / "Data" / "Slp" / "foak_nn.slp", ""},
        {tmp.path() / "Games" / "Other", ""},
        {tmp.path() / "missing", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Importer::find_game_root(c.pick), c.want) << c.pick;
}

TEST(ImporterRoot, DataWithRulesFileIsEnoughAndSiblingsGoInNameOrder) {
    TempDir tmp;
    // "b" is created before "a", so taking the folders in order of creation would give the wrong
    // answer. "0" sorts before both but does not qualify, so it has to be passed over.
    write_file(tmp.path() / "b" / "Data" / "stonecrown2_x1_p1.dat");
    write_file(tmp.path() / "a" / "Data" / "stonecrown2_x1_p1.dat");
    fs::create_directories(tmp.path() / "0" / "Data");  // neither Bin nor rules file
    EXPECT_EQ(Importer::find_game_root(tmp.path()), (tmp.path() / "a").string());
}

TEST(ImporterCheck, ReportsMissingFilesInTableOrderAndIgnoresOptionalOnes) {
    TempDir tmp;
    Importer::CheckResult none = Importer::check(tmp.path());
    EXPECT_FALSE(none.ok);
    // An assertion, because the loop below indexes REQUIRED by the same positions.
    ASSERT_EQ(none.missing.size(), 13u);
    for (std::size_t i = 0; i < none.missing.size(); ++i) {
        EXPECT_EQ(none.missing[i].first, Importer::REQUIRED[i].path);
        EXPECT_EQ(none.missing[i].second, Importer::REQUIRED[i].use);
    }
    EXPECT_EQ(none.missing[0],
              std::make_pair(std::string("Data/stonecrown2_x1_p1.dat"), std::string("the game rules")));

    make_game_folder(tmp.path());
    Importer::CheckResult full = Importer::check(tmp.path());
    EXPECT_TRUE(full.ok);
    EXPECT_TRUE(full.missing.empty());

    fs::remove(tmp.path() / "Bin/en/language.dll");
    fs::create_directories(tmp.path() / "Bin/en/language.dll");  // a folder is not the file
    Importer::CheckResult one = Importer::check(tmp.path());
    ASSERT_EQ(one.missing.size(), 1u);
    EXPECT_EQ(one.missing[0].second, "names and descriptions");
}

TEST_F(ImporterTest, CompletedImportLeavesAReadyStoreAndNoProgressFiles) {
    std::atomic<int> rescans{0};
    Importer::set_rescan_hook([&] { ++rescans; });
    Probe p;
    Importer::Snapshot s = run(p);
    // The hook is shared by all importers and refers to a local counter, so it is cleared before
    // that counter goes out of scope.
    Importer::set_rescan_hook({});

    EXPECT_EQ(s.state, "done") << s.error;
    EXPECT_EQ(s.fraction, 1.0);
    // -1 stands for no estimate, which is also what a finished import reports.
    EXPECT_EQ(s.eta, -1.0);
    EXPECT_EQ(s.detail, "");
    EXPECT_FALSE(s.resumed);
    EXPECT_TRUE(Importer::complete());
    EXPECT_FALSE(Importer::has_unfinished());
    EXPECT_EQ(read_file(store() / ".complete"), "1");
    for (const char* f : {"data/rules.json", "data/graphics.json", "manifest.json", "units.json", "terrain.json"}) {
        EXPECT_TRUE(fs::is_regular_file(store() / f)) << f;
        EXPECT_FALSE(fs::exists(store() / (std::string(f) + ".part"))) << f;
    }
    EXPECT_FALSE(fs::exists(store() / "progress.json"));
    EXPECT_FALSE(fs::exists(store() / "units.part.json"));
    EXPECT_EQ(rescans.load(), 1);
    EXPECT_EQ(Json::parse(read_file(store() / "data/graphics.json")).value_or(JsonValue()), JsonValue({{"4", "man"}}));
    EXPECT_EQ(p.tasks_run.load(), 50);
}

TEST_F(ImporterTest, MarkerGoesAtTheStartAndEstimateWaitsForThreePercent) {
    // Pretends that an earlier import was finished. The marker must be gone by the time the first
    // stage runs, or a half-replaced store would count as complete.
    write_file(store() / ".complete", "1");
    Probe p;
    Gate reached, go;
    p.on_rules = [&](const ImportStage::Context& ctx) {
        // Added before the gate opens, so the snapshot below is certain to see the five seconds.
        p.clock_us += 5000000;
        ctx.progress("Reading units, buildings and technologies");
        reached.open();
        go.wait();
    };
    auto imp = make(p);
    imp->start(_game.string());
    ASSERT_TRUE(reached.wait());
    EXPECT_FALSE(Importer::complete());
    Importer::Snapshot s = imp->snapshot();
    EXPECT_EQ(s.state, "running");
    EXPECT_EQ(s.stage, "Reading the game rules");
    EXPECT_EQ(s.detail, "Reading units, buildings and technologies");
    EXPECT_EQ(s.fraction, 0.0);
    EXPECT_EQ(s.eta, -1.0);  // five busy seconds, but nothing to extrapolate from
    go.open();
    imp->wait();
    EXPECT_EQ(imp->snapshot().state, "done");
    EXPECT_TRUE(Importer::complete());
}

TEST_F(ImporterTest, PauseHoldsTheFractionAndPausedTimeIsNotBusyTime) {
    Probe p;
    p.task_count = 100;
    Gate at40, go40, at60, go60;
    std::atomic<int> ran_while_paused{-1};
    p.on_task = [&](std::size_t i) {
        if (i == 40) {
            at40.open();
            go40.wait();
        }
        if (i == 60) {
            at60.open();
            go60.wait();
        }
    };
    auto imp = make(p);
    imp->start(_game.string());
    ASSERT_TRUE(at40.wait());
    // Checkpoint before task 40: 40 busy seconds at 10 % + 40 % of 70 %.
    Importer::Snapshot before = imp->snapshot();
    // 0.10 for the stages before, plus 0.4 * 0.70 for the units, gives 0.38.
    EXPECT_DOUBLE_EQ(before.fraction, 0.38);
    // 40 seconds for 0.38 of the work means about 105 seconds in total, of which 0.62, or about 65
    // seconds, remain.
    EXPECT_NEAR(before.eta, 40.0 / 0.38 * 0.62, 1e-9);

    // Asked for while task 40 is still held, so the worker meets the pause before it can begin
    // task 41.
    imp->pause();
    go40.open();
    // Task 40 was counted before it was held, so letting it finish does not change this number.
    int tasks = p.tasks_run.load();
    p.clock_us += 1000000000;  // a long pause
    // Gives the worker real time to run further tasks if it ignored the pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Importer::Snapshot a = imp->snapshot();
    Importer::Snapshot b = imp->snapshot();
    ran_while_paused = p.tasks_run.load() - tasks;
    EXPECT_EQ(ran_while_paused.load(), 0);
    EXPECT_EQ(a.state, "paused");
    // Task 40 has finished by now, yet the fraction and the estimate stay at the values of the
    // last checkpoint.
    EXPECT_EQ(a.fraction, before.fraction);
    EXPECT_EQ(b.fraction, before.fraction);
    EXPECT_EQ(a.eta, before.eta);

    imp->resume();
    ASSERT_TRUE(at60.wait());
    Importer::Snapshot after = imp->snapshot();
    EXPECT_EQ(after.state, "running");
    EXPECT_GT(after.fraction, before.fraction);
    EXPECT_GT(after.eta, 0.0);
    EXPECT_LT(after.eta, 100.0);  // the 1000 paused seconds would make it thousands
    go60.open();
    imp->wait();
    EXPECT_EQ(imp->snapshot().state, "done");
}

TEST_F(ImporterTest, StopInUnitsThenResumeGivesTheSameStoreAsOneRun) {
    // The reference: one uninterrupted run in another store.
    Files::set_private_root(_tmp.path() / "reference");
    Probe ref;
    ASSERT_EQ(run(ref).state, "done");
    const std::string want = read_file(_tmp.path() / "reference" / "gamedata" / "units.json");
    // read_file gives "" for a file it cannot read, and comparing two such results at the end
    // would prove nothing.
    ASSERT_FALSE(want.empty());
    // Back to a store that has not been used, so the finished reference cannot help the run below.
    Files::set_private_root(_home);

    Probe p;
    Gate at45, go45;
    p.on_task = [&](std::size_t i) {
        if (i == 45) {
            at45.open();
            go45.wait();
        }
    };
    auto imp = make(p);
    imp->start(_game.string());
    ASSERT_TRUE(at45.wait());
    // Cancelled while task 45 is held, so the stop arrives in the middle of a task and between two
    // checkpoints.
    imp->cancel();
    go45.open();
    imp->wait();
    EXPECT_EQ(imp->snapshot().state, "cancelled");
    EXPECT_EQ(p.tasks_run.load(), 46);  // the stop is obeyed at the next task
    EXPECT_TRUE(Importer::has_unfinished());
    EXPECT_FALSE(Importer::complete());
    EXPECT_FALSE(fs::exists(store() / "units.json"));
    JsonValue prog = Json::parse(read_file(store() / "progress.json")).value_or(JsonValue());
    EXPECT_EQ(prog["version"], 1);
    EXPECT_EQ(prog["source"], _game.string());
    EXPECT_EQ(prog["done"], JsonValue({"rules", "base"}));
    // Tasks 40 to 45 ran after the last checkpoint, so they are not recorded and will run again.
    EXPECT_EQ(prog["units_next"], 40);
    EXPECT_TRUE(fs::exists(store() / "units.part.json"));

    // A new Probe, so its counters show only what the resumed run did.
    Probe again;
    auto second = make(again);
    second->start(_game.string() + "/");  // the same folder, spelled differently
    second->wait();
    Importer::Snapshot s = second->snapshot();
    EXPECT_EQ(s.state, "done") << s.error;
    EXPECT_TRUE(s.resumed);
    EXPECT_EQ(again.rules.load(), 0);
    EXPECT_EQ(again.base.load(), 0);
    EXPECT_EQ(again.first_task.load(), 40);
    EXPECT_EQ(again.terrain.load(), 1);
    EXPECT_TRUE(Importer::complete());
    // Equal byte for byte: units 0 to 39 come from the partial file and the rest from this run,
    // with no gap or trace of the repeated tasks.
    EXPECT_EQ(read_file(store() / "units.json"), want);
    EXPECT_FALSE(fs::exists(store() / "progress.json"));
    EXPECT_FALSE(fs::exists(store() / "units.part.json"));
}

TEST_F(ImporterTest, ProgressOfAnotherSourceOrVersionIsIgnored) {
    // In order: another source, another version, a unit position that is not a checkpoint, JSON
    // that is not an object, and text that breaks off. None of them may be resumed from.
    const std::string stale[] = {
        R"({"version":1,"source":"/another/copy","done":["rules","base","units","terrain","sounds"],"units_next":40})",
        R"({"version":2,"source":"SRC","done":["rules","base","units","terrain","sounds"],"units_next":40})",
        R"({"version":1,"source":"SRC","done":[],"units_next":7})",  // not a step this driver saves
        R"([1,2,3])",
        R"({"version":1,"source":"SRC","done":)",
    };
    // Taken by value, because the placeholder SRC is replaced with the real game folder below.
    for (std::string text : stale) {
        SCOPED_TRACE(text);
        // Clears the store finished in the previous round. It must come before the two files are
        // written, as it would remove them too.
        Importer::erase();
        if (auto at = text.find("SRC"); at != std::string::npos) text.replace(at, 3, _game.string());
        write_file(store() / "progress.json", text);
        write_file(store() / "units.part.json", R"({"units":{"0":"stale"}})");
        Probe p;
        Importer::Snapshot s = run(p);
        EXPECT_EQ(s.state, "done") << s.error;
        EXPECT_FALSE(s.resumed);
        EXPECT_EQ(p.rules.load(), 1);
        EXPECT_EQ(p.base.load(), 1);
        EXPECT_EQ(p.first_task.load(), 0);
        // The first two texts list sounds as done, so one call here shows that the list was not
        // believed.
        EXPECT_EQ(p.sounds.load(), 1);
        EXPECT_EQ(read_file(store() / "units.json").find("stale"), std::string::npos);
    }
}

TEST_F(ImporterTest, FailuresEndInTheErrorStateWithTheirMessageLogged) {
    std::vector<std::string> errors;
    std::mutex m;
    // The listener can be called on the worker thread, so the list of errors is guarded by a
    // mutex.
    int id = LogSink::instance().add_listener([&](LogLevel level, std::string_view text) {
        std::lock_guard lock(m);
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    // The last two cases have stages that return a number without an error. Their own checks turn
    // 0 sounds, or 24 scripts instead of 30, into a failure.
    const struct {
        std::string fail_key;
        int sounds;
        int scripts;
        std::string message;
    } cases[] = {
        {"terrain", 3, 30, "stage terrain failed"},
        {"units", 3, 30, "unit task failed"},
        {"", 0, 30, "No sounds could be read"},
        {"", 3, 24, "The computer player's scripts could not be read (Data/gamedata_x1.drs)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Without this a case would resume from the one before and skip stages it is meant to run.
        Importer::erase();
        errors.clear();
        Probe p;
        p.fail_key = c.fail_key;
        p.sounds_written = c.sounds;
        p.scripts_written = c.scripts;
        Importer::Snapshot s = run(p);
        EXPECT_EQ(s.state, "error");
        EXPECT_EQ(s.error, c.message);
        EXPECT_FALSE(Importer::complete());
        EXPECT_TRUE(Importer::has_unfinished());
        std::lock_guard lock(m);
        EXPECT_EQ(errors, std::vector<std::string>{"import: " + c.message});
    }

    // A retry does not redo what the failed run finished.
    Probe retry;
    // The store was not erased after the last case, which failed on the scripts. Everything before
    // them is recorded as done, so only that stage is left to run.
    Importer::Snapshot s = run(retry);
    EXPECT_EQ(s.state, "done") << s.error;
    EXPECT_EQ(retry.rules.load() + retry.base.load() + retry.terrain.load() + retry.sounds.load(), 0);
    EXPECT_EQ(retry.tasks_run.load(), 0);
    EXPECT_EQ(retry.ai.load(), 1);

    // With a required file gone, the start is refused before any stage is called.
    fs::remove(_game / "Data/pal_4.pal");
    Probe missing;
    errors.clear();
    s = run(missing);
    EXPECT_EQ(s.state, "error");
    EXPECT_EQ(s.error, "Files are missing in " + _game.string());
    EXPECT_EQ(missing.rules.load(), 0);
    EXPECT_TRUE(Importer::complete());  // a refused start leaves the finished store alone
    // The listener refers to the local list and mutex, so it must not stay registered after the
    // test.
    LogSink::instance().remove_listener(id);
}

TEST_F(ImporterTest, DiscImportRunsItsStageFirstAndRemovesTheStagingFolder) {
    // A disc that is not there fails in the disc stage with the reader's message.
    Importer plain;
    plain.start_iso((_tmp.path() / "disc.iso").string());
    plain.wait();
    Importer::Snapshot s = plain.snapshot();
    EXPECT_EQ(s.state, "error");
    EXPECT_EQ(s.stage, "Reading the files from the disc image");
    EXPECT_EQ(s.error, "The disc image cannot be opened.");
    EXPECT_EQ(plain.source(), Importer::stage_dir().string());

    // The incomplete copy comes first and leaves its staging folder behind, so the second round
    // also has to cope with one that already exists.
    for (bool whole : {false, true}) {
        Probe p;
        ImportStages stages = fake_stages(p);
        Gate at_copy, go_copy;
        // The body reports success even when it leaves a file out, so the error about an
        // incomplete copy has to come from the importer's check after this stage.
        stages.set(std::make_shared<test::StandIn>(*stages.find("iso"), [&](const ImportStage::Context& ctx) {
            make_game_folder(ctx.root);
            if (!whole) fs::remove(ctx.root / "Data/graphics.drs");
            at_copy.open();
            go_copy.wait();
            ctx.step(0.5);
            return Status();
        }));
        Importer imp(stages, [&p] { return p.clock_us.load(); });
        imp.start_iso((_tmp.path() / "disc.iso").string());
        ASSERT_TRUE(at_copy.wait());
        // The stage is held before its first step, so no progress may show yet.
        EXPECT_EQ(imp.snapshot().fraction, 0.0);
        go_copy.open();
        imp.wait();
        s = imp.snapshot();
        if (!whole) {
            EXPECT_EQ(s.error, "The files copied from the disc image are incomplete");
            // A failed import keeps the copied files; the folder is removed only when the import
            // completes.
            EXPECT_TRUE(fs::exists(Importer::stage_dir()));
        } else {
            EXPECT_EQ(s.state, "done") << s.error;
            EXPECT_TRUE(Importer::complete());
            EXPECT_FALSE(fs::exists(Importer::stage_dir()));
        }
    }
}

TEST_F(ImporterTest, EraseRemovesStoreAndStagingFolder) {
    EXPECT_TRUE(Importer::erase());  // nothing there yet is no error
    Probe p;
    ASSERT_EQ(run(p).state, "done");
    // An import from a folder needs no staging folder, so one is made by hand for erase to remove.
    write_file(Importer::stage_dir() / "Data" / "graphics.drs");
    std::atomic<int> rescans{0};
    // Set after the import has ended, so the single rescan counted below belongs to erase.
    Importer::set_rescan_hook([&] { ++rescans; });
    EXPECT_TRUE(Importer::erase());
    Importer::set_rescan_hook({});
    EXPECT_FALSE(fs::exists(store()));
    EXPECT_FALSE(fs::exists(Importer::stage_dir()));
    EXPECT_FALSE(Importer::complete());
    EXPECT_EQ(rescans.load(), 1);
}

}  // namespace
}  // namespace quill
