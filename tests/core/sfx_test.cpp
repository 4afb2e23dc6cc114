/*
 * Runs Sfx against a manually fed AudioMixer and a data store built in a temporary directory, and
 * checks what the mixer is asked to play. The mixer's play hook copies each request into plays,
 * where the tests read the file, bus, level and pitch. Time comes from a ManualClock, so gaps
 * between starts are stepped through and not waited for. Files that a test wants Sfx to see at
 * start, such as sound.cfg, damaged samples or music, have to be written before start() is called.
 */
#include "core/sfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../engine/audio_fixtures.h"
#include "core/game_data.h"
#include "engine/audio_mixer.h"
#include "engine/files.h"
#include "engine/manual_clock.h"
#include "engine/settings_file.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// The stream closes on return, so a caller can load or truncate the file straight away.
void write(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Whole MPEG-1 layer III frames at 128 kbit/s: enough for the frame walk.
std::vector<uint8_t> mp3_frames(int count) {
    // A frame walk jumps from one header to the next by the length the header implies, so the
    // buffer must have exactly that length or the second header would be missed.
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> frame(417, 0);
        frame[0] = 0xFF, frame[1] = 0xFB, frame[2] = 0x90, frame[3] = 0x00;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

class SfxTest : public ::testing::Test {
protected:
    // With manual feeding the sound moves on only when a test calls mix, so started voices keep
    // their players and can be counted. Sfx is not started here, which lets a test change the
    // store or the settings first.
    SfxTest() : mixer(AudioMixer::DEFAULT_RATE, Sfx::PLAYERS, AudioMixer::Feeding::Manual) {
        store = dir.path() / "store";
        write(store / "manifest.json", "{}");
        write(store / "data/rules.json", "{}");
        // Every sample of the table, long enough to outlast a test.
        const std::vector<uint8_t> wav = test::wav_file(test::sine(440, 0.3, 22050, 3.0), 1, 22050, 16);
        for (const Sfx::Effect& e : Sfx::effects())
            for (std::string_view f : e.files) write(store / "snd" / (std::string(f) + ".wav"), wav);
        Files::set_private_root(dir.path() / "home");
        GameData::set_packed_dir_for_test(store);
        GameData::rescan();
        // The requests are copied, so they stay readable after the voices have ended.
        mixer.set_play_hook([this](const AudioPlay& p) { plays.push_back(p); });
    }
    // The roots are process-wide; the rescan makes GameData forget the temporary store before
    // another test uses it.
    ~SfxTest() override {
        GameData::set_packed_dir_for_test({});
        Files::set_private_root({});
        GameData::rescan();
    }
    // The clock goes in before the start so that no start time is taken from real time.
    void start() {
        sfx.set_clock(&clock);
        sfx.start(mixer);
    }
    void write_config(const std::string& text) { write(dir.path() / "home" / "sound.cfg", text); }
    int played(std::string_view effect) const {
        int n = 0;
        for (const AudioPlay& p : plays) n += p.effect == effect;
        return n;
    }

    // Members are destroyed in reverse order: sfx goes before the mixer it was started on, and the
    // directory goes last.
    test::TempDir dir;
    fs::path store;
    ManualClock clock{1'000'000'000};
    AudioMixer mixer;
    Sfx sfx;
    std::vector<AudioPlay> plays;
};

TEST_F(SfxTest, VolumesFromTheFileBecomeBusLevels) {
    struct Case {
        const char* file;  // the "volume" section's text
        const char* key;
        double volume;  // as read
        bool muted;
        double db;  // the bus level when not muted
    };
    // Levels are 20 * log10(volume): 0.5 gives -6.0206 dB and the default 0.35 gives -9.1186 dB.
    // Volumes are first held between 0 and 1, so 3 reads as 1 and -2 as 0. At 0.001 the formula
    // reaches -60 dB, the floor, and the bus is muted just as it is at 0.
    const Case cases[] = {
        {"Combat=0.5", "Combat", 0.5, false, -6.0206},
        {"Combat=0", "Combat", 0.0, true, -60.0},
        {"Combat=0.001", "Combat", 0.001, true, -60.0},
        {"Music=3", "Music", 1.0, false, 0.0},
        {"Music=-2", "Music", 0.0, true, -60.0},
        {"Master=0", "Master", 0.0, true, -60.0},
        {"Work=1", "Work", 1.0, false, 0.0},
        // Anything but a finite number is absent: the default holds.
        {"Music=nan", "Music", 0.35, false, -9.1186},
        {"Music=inf", "Music", 0.35, false, -9.1186},
        {"Music=-inf", "Music", 0.35, false, -9.1186},
        {"Music=1e999", "Music", 0.35, false, -9.1186},
        {"Music=\"loud\"", "Music", 0.35, false, -9.1186},
        {"Music=true", "Music", 0.35, false, -9.1186},
        {"Music=", "Music", 0.35, false, -9.1186},
        {"Alerts=0.9", "Alerts", 0.9, false, -0.9151},
    };
    // The file is read at start, so each case needs a fresh Sfx, and a fresh mixer keeps the last
    // case's bus levels out.
    for (const Case& c : cases) {
        write_config(std::string("[volume]\n") + c.file + "\n");
        AudioMixer m(AudioMixer::DEFAULT_RATE, Sfx::PLAYERS, AudioMixer::Feeding::Manual);
        Sfx s;
        s.start(m);
        EXPECT_NEAR(s.get_volume(c.key), c.volume, 1e-12) << c.file;
        const int bus = std::string_view(c.key) == "Master" ? AudioMixer::MASTER : m.bus(c.key);
        ASSERT_GE(bus, 0) << c.key;
        EXPECT_EQ(m.bus_muted(bus), c.muted) << c.file;
        EXPECT_NEAR(m.bus_db(bus), c.db, 1e-3) << c.file;
    }
}

TEST_F(SfxTest, WithoutAFileTheDefaultsHoldAndTheFileIsMadeOnTheFirstChange) {
    start();
    for (std::size_t i = 0; i < Sfx::KEYS.size(); ++i) EXPECT_EQ(sfx.get_volume(Sfx::KEYS[i]), Sfx::DEFAULTS[i]);
    EXPECT_EQ(mixer.bus_count(), 5);
    EXPECT_EQ(mixer.bus_name(1), "Music");
    EXPECT_FALSE(fs::exists(sfx.config_path()));

    // The first change writes the five volumes together, which is why Master is found in the file
    // at its default 0.8 though no call set it. Of the calls below, 1.5 is held to 1.0, while NaN
    // leaves Work at 0.25 and the unknown key adds no sixth entry.
    sfx.set_volume("Combat", 1.5);
    sfx.set_volume("Work", 0.25);
    sfx.set_volume("Work", std::nan(""));  // ignored
    sfx.set_volume("Loudness", 0.5);       // not a key
    EXPECT_EQ(sfx.get_volume("Combat"), 1.0);
    EXPECT_NEAR(mixer.bus_db(mixer.bus("Work")), -12.041, 1e-3);
    SettingsFile f;
    ASSERT_EQ(f.load(sfx.config_path()), SettingsFile::Status::Ok);
    ASSERT_EQ(f.sections().size(), 1u);
    EXPECT_EQ(f.sections()[0].name, "volume");
    EXPECT_EQ(f.sections()[0].entries.size(), 5u);
    EXPECT_EQ(f.get_real("volume", "Work", 0), 0.25);
    EXPECT_EQ(f.get_real("volume", "Combat", 0), 1.0);
    EXPECT_EQ(f.get_real("volume", "Master", 0), 0.8);
}

TEST_F(SfxTest, GapsPitchAndPoolOnTheWallClock) {
    start();
    // "wolf" waits 1.5 s between starts.
    sfx.play("wolf");
    // The play at 1.0 s is refused and must not restart the wait. At 2.0 s the gap is measured
    // from the first start, so 2.0 exceeds 1.5; measured from the refused play it would be 1.0 and
    // fail again.
    clock.advance(1.0);
    sfx.play("wolf");
    EXPECT_EQ(played("wolf"), 1);
    clock.advance(1.0);
    sfx.play("wolf");
    EXPECT_EQ(played("wolf"), 2);

    ASSERT_FALSE(plays.empty());
    const AudioPlay& p = plays.back();
    EXPECT_EQ(p.bus, "Combat");
    EXPECT_EQ(p.db, -4.0);
    // Pitch and sample vary from one play to the next, so the test accepts a range and any of the
    // three files.
    EXPECT_GE(p.pitch, 0.94);
    EXPECT_LT(p.pitch, 1.06);
    EXPECT_TRUE(p.file == "snd/wolff1.wav" || p.file == "snd/wolff2.wav" || p.file == "snd/wolff3.wav") << p.file;

    // Fill the pool of sixteen; the seventeenth is dropped without noting
    // its start, so the same effect starts again once a player is free.
    for (int i = 2; i < 16; ++i) {
        // Two wolves already hold players, so these fourteen hammers bring the pool to sixteen.
        // The 0.2 s step is enough to clear the hammer's own gap.
        clock.advance(0.2);
        sfx.play("hammer", 1.0);
    }
    EXPECT_EQ(mixer.voices_playing(), 16);
    // The caller's 1.0 dB is added to the hammer's own gain of 8.0.
    EXPECT_EQ(plays.back().db, 9.0);
    const std::size_t before = plays.size();
    clock.advance(0.2);
    sfx.play("hammer");
    EXPECT_EQ(plays.size(), before);
    // The mix lets the mixer act on the stop before the next play asks for a player. The clock
    // stands still meanwhile: had the dropped play noted its start, the hammer's gap would refuse
    // this one.
    mixer.stop_voice(5);
    std::vector<float> out(2 * 512);
    mixer.mix(out.data(), 512);
    sfx.play("hammer");
    EXPECT_EQ(plays.size(), before + 1);

    const std::size_t n = plays.size();
    // Names match exactly, capitals included, and an unknown one is ignored without an error.
    for (const char* name : {"", "nothing", "Wolf"}) sfx.play(name);
    EXPECT_EQ(plays.size(), n);
}

TEST_F(SfxTest, PlaysOnTheMapAreWeighedByTheirDistanceFromTheView) {
    start();
    Camera2D cam;
    cam.set_viewport_size({800, 600});
    cam.set_zoom(2.0f);
    cam.set_position({1000, 500});
    EXPECT_FALSE(sfx.attenuation_db({1000, 500}));  // no camera yet
    sfx.cam = Ref<Camera2D>(cam);
    // Half the view is 200 by 150 map pixels.
    struct Case {
        Vec2 at;
        std::optional<double> db;
    };
    // The expected levels follow a gain that falls in a straight line from 1 at 0.8 half views to
    // 0 at 1.4. At 1.1 it is 0.3 / 0.6 = 0.5, or -6.02 dB; at 1.39 it is 0.01 / 0.6, or -35.56 dB.
    // At 1.399 the formula gives about -55.6 dB, held at -40. Farther out there is no level at
    // all, and the sound is not played.
    const Case cases[] = {
        {{1000, 500}, 0.0},
        {{1000 + 0.8f * 200, 500}, 0.0},
        {{1000 + 1.1f * 200, 500}, -6.0206},
        {{1000 - 1.1f * 200, 500}, -6.0206},
        {{1000, 500 + 1.1f * 150}, -6.0206},
        {{1000 + 1.39f * 200, 500}, -35.56},
        {{1000 + 1.399f * 200, 500}, -40.0},
        {{1000 + 1.5f * 200, 500}, std::nullopt},
        {{1000, 500 - 1.5f * 150}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<double> db = sfx.attenuation_db(c.at);
        ASSERT_EQ(db.has_value(), c.db.has_value()) << c.at.x << ", " << c.at.y;
        if (db) {
            EXPECT_NEAR(*db, *c.db, 0.01) << c.at.x << ", " << c.at.y;
        }
    }
    sfx.at("sword", {1000 + 1.1f * 200, 500}, 2.0);
    ASSERT_EQ(played("sword"), 1);
    EXPECT_NEAR(plays.back().db, 2.0 - 6.0206, 1e-3);
    // Moving the clock on rules out the sword's gap as the cause of the silence, here and again
    // after the camera is gone.
    clock.advance(1.0);
    sfx.at("sword", {1000 + 1.5f * 200, 500});
    EXPECT_EQ(played("sword"), 1);
    // A freed camera makes positional plays silent.
    {
        Camera2D gone;
        sfx.cam = Ref<Camera2D>(gone);
    }
    clock.advance(1.0);
    sfx.at("sword", {0, 0});
    EXPECT_EQ(played("sword"), 1);
}

TEST_F(SfxTest, MissingOrDamagedSamplesAreSilentUntilTheStoreIsReloaded) {
    // The three wolf samples fail in different ways: a bare 16-byte header, a file cut to 60 bytes
    // and no file. The length is passed explicitly because the text contains zero bytes, at which
    // a plain literal would end.
    write(store / "snd/wolff1.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
    write(store / "snd/wolff2.wav", test::wav_file(test::sine(440, 0.3, 22050, 0.1), 1, 22050, 16));
    fs::resize_file(store / "snd/wolff2.wav", 60);
    fs::remove(store / "snd/wolff3.wav");
    start();
    // The sample is picked anew for each play, so twenty rounds make it very likely that each bad
    // file is tried. Steps of 2.0 s stay clear of the wolf's 1.5 s gap.
    for (int i = 0; i < 20; ++i) {
        sfx.play("wolf");
        clock.advance(2.0);
    }
    EXPECT_EQ(played("wolf"), 0);
    // The failed loads are remembered, even once the files are mended.
    const std::vector<uint8_t> good = test::wav_file(test::sine(440, 0.3, 22050, 0.1), 1, 22050, 16);
    for (const char* f : {"wolff1", "wolff2", "wolff3"}) write(store / "snd" / (std::string(f) + ".wav"), good);
    sfx.play("wolf");
    EXPECT_EQ(played("wolf"), 0);
    // The reload forgets the failed loads. The next play needs no clock step, because a play that
    // found no sample did not note a start.
    sfx.reload_data();
    sfx.play("wolf");
    EXPECT_EQ(played("wolf"), 1);
}

TEST_F(SfxTest, MusicRotatesTheStoreTracksThatHaveWholeFrames) {
    struct Case {
        bool m1, m2;
        std::vector<uint8_t> m1_bytes;
        int tracks;
    };
    const std::vector<uint8_t> junk(5000, 0x5A);
    std::vector<uint8_t> cut = mp3_frames(1);
    cut.resize(200);
    const Case cases[] = {
        {false, false, {}, 0},           {true, false, mp3_frames(20), 1},
        {true, true, mp3_frames(20), 2}, {true, true, junk, 1},  // m1 damaged
        {true, false, cut, 0},                                   // cut inside its only frame
    };
    for (const Case& c : cases) {
        // The music directory is emptied for each case, or tracks of the last one would be
        // counted.
        fs::remove_all(store / "music");
        if (c.m1) write(store / "music/m1.mp3", c.m1_bytes);
        if (c.m2) write(store / "music/m2.mp3", mp3_frames(30));
        plays.clear();
        AudioMixer m(AudioMixer::DEFAULT_RATE, Sfx::PLAYERS, AudioMixer::Feeding::Manual);
        m.set_play_hook([this](const AudioPlay& p) { plays.push_back(p); });
        Sfx s;
        s.start(m);
        EXPECT_EQ(s.track_count(), c.tracks);
        ASSERT_EQ(plays.size(), c.tracks > 0 ? 1u : 0u);
        if (c.tracks == 0) continue;
        EXPECT_EQ(plays[0].bus, "Music");
        EXPECT_GE(s.track(), 0);
        EXPECT_LT(s.track(), c.tracks);
        // With one usable track its file is known beforehand. With two, the start may pick either,
        // so the expected name is looked up through track().
        const std::string alone = c.m1 && c.m1_bytes != junk ? "music/m1.mp3" : "music/m2.mp3";
        EXPECT_EQ(plays[0].file, c.tracks == 2 ? std::string(Sfx::TRACKS[std::size_t(s.track())]) : alone);
    }
    // Without tracks a reload leaves the music that plays alone.
    fs::remove_all(store / "music");
    write(store / "music/m2.mp3", mp3_frames(30));
    start();
    // Sfx and the mixer each keep their own view of the music: after the reload Sfx counts no
    // tracks while the mixer goes on with the one it was given.
    ASSERT_TRUE(mixer.music_track() == 0);
    fs::remove_all(store / "music");
    sfx.reload_data();
    EXPECT_EQ(sfx.track_count(), 0);
    EXPECT_EQ(mixer.music_track(), 0);
}

TEST_F(SfxTest, BeforeStartEverythingIsSilent) {
    sfx.play("sword");
    sfx.set_volume("Music", 0.1);
    EXPECT_EQ(sfx.get_volume("Music"), 0.1);
    EXPECT_TRUE(plays.empty());
}

TEST(SfxTable, TwentyOneEffectsOnTheirBuses) {
    EXPECT_EQ(Sfx::effects().size(), 21u);
    // A set drops repeats, so its size equals the table's only if no name occurs twice.
    std::set<std::string_view> names;
    for (const Sfx::Effect& e : Sfx::effects()) {
        names.insert(e.name);
        EXPECT_FALSE(e.files.empty()) << e.name;
        EXPECT_TRUE(e.bus == "Combat" || e.bus == "Work" || e.bus == "Alerts") << e.name;
    }
    EXPECT_EQ(names.size(), 21u);
    EXPECT_EQ(Sfx::effect("sword")->files.back(), "sword7");
    EXPECT_EQ(Sfx::effect("death_m")->files.size(), 6u);
    EXPECT_EQ(Sfx::effect("hammer")->gain_db, 8.0);
    EXPECT_EQ(Sfx::effect("chant")->gap, 1.2);
}

}  // namespace
}  // namespace quill
