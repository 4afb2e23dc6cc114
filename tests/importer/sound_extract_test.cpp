/*
 * Writes small sound archives, music files and a matching rules record into a temp folder, runs
 * SoundExtract::run over them and compares the store with what should be there. The fixture's
 * archive builds the input, and its run gathers the count, progress texts and log lines of one
 * extraction in an Outcome. The tests cover which archive and which record entry wins, how music
 * is cut, how damaged archives fail, and that a second run clears out the first. The last two
 * check the name lookup and the WAV test directly.
 */
#include "importer/sound_extract.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "formats/drs_writer.h"
#include "game_folder_fixture.h"
#include "media_fixture.h"
#include "support/sprite_fixtures.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::wav_bytes;

// The rules record's sound lists: one sound per list of (file name, resource).
JsonValue record_of(const std::vector<std::vector<std::pair<std::string, int>>>& sounds) {
    JsonValue list = JsonValue::array();
    for (const auto& items : sounds) {
        JsonValue rows = JsonValue::array();
        for (const auto& [file, id] : items) rows.push_back({{"filename", file}, {"resource_id", id}});
        // The id is the list's size before the push, so sounds are numbered from 0 in order.
        list.push_back({{"sound_id", list.size()}, {"sound_items", rows}});
    }
    return {{"sounds", list}};
}

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> out;
    // With the error code a folder that does not exist gives an empty set instead of throwing.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.insert(e.path().filename().string());
    return out;
}

class SoundExtractTest : public ::testing::Test {
protected:
    // What one extraction left behind: the number of sounds or an error, the progress texts, and
    // the log lines written during the call.
    struct Outcome {
        Result<int> count = 0;
        std::vector<std::string> texts;
        std::vector<std::string> log;
    };
    Outcome run(const JsonValue& record) {
        // Capturing lasts as long as this object, so the lines are copied out before the function
        // returns.
        test::LogCapture capture;
        Outcome o;
        o.count = SoundExtract::run(_root, _store, record, [&](const std::string& t) { o.texts.push_back(t); });
        o.log = capture.lines();
        return o;
    }
    // Replaces the whole archive at rel, so calling it twice for one path leaves only the second
    // set of sounds.
    void archive(const char* rel, const std::vector<std::pair<uint32_t, Bytes>>& sounds) {
        DrsWriter w;
        for (const auto& [id, bytes] : sounds) w.add("wav", id, bytes);
        ASSERT_TRUE(w.write(_root / rel));
    }

    // Must stay declared before the two paths, since members are initialised in order of
    // declaration and both ask _tmp for its path.
    test::TempDir _tmp;
    fs::path _root = _tmp.path() / "game";
    fs::path _store = _tmp.path() / "store";
};

TEST_F(SoundExtractTest, EffectsComeFromTheExpansionFirstUnderOurOwnNames) {
    // Names compare without regard to case, so sword1 is resource 101, and 999 and 998 are ignored
    // even though the expansion archive holds both. "convert1" shows that a name without an
    // extension still counts.
    const JsonValue record = record_of({
        {{"sword1.wav", 101}, {"Sword1.WAV", 999}, {"arrow1.wav", 102}},
        {{"ready.wav", 103}, {"../../escape.wav", 104}, {"", 105}, {"convert1", 106}},
        {{"SWORD1.wav", 998}},
    });
    // Resource 102 is deliberately no WAV here, so arrow1 has to come from the base archive.
    // Resource 104 is a good sound under a name that climbs out of the store.
    archive(SoundExtract::SOUNDS_X1_DRS, {{101, wav_bytes(10, 1)},
                                          {102, Bytes(60, 7)},
                                          {104, wav_bytes(5, 0)},
                                          {999, wav_bytes(8, 8)},
                                          {998, wav_bytes(8, 8)}});
    archive(SoundExtract::SOUNDS_DRS,
            {{101, wav_bytes(10, 2)}, {102, wav_bytes(12, 3)}, {103, wav_bytes(14, 4)}, {106, wav_bytes(16, 5)}});
    archive(SoundExtract::INTERFACE_DRS, {{50313, wav_bytes(40, 9)}});

    const Outcome o = run(record);
    EXPECT_EQ(o.count.error(), "");
    // sword1, arrow1, ready and convert1 from the sound archives, plus convhorn from the interface
    // archive.
    EXPECT_EQ(o.count.value_or(-1), 5);
    EXPECT_EQ(names_in(_store / "snd"),
              (std::set<std::string>{"arrow1.wav", "convert1.wav", "convhorn.wav", "ready.wav", "sword1.wav"}));
    // The first item of a name wins; a resource that is no WAV file counts as absent.
    EXPECT_EQ(test::read_bytes(_store / "snd/sword1.wav"), wav_bytes(10, 1));
    EXPECT_EQ(test::read_bytes(_store / "snd/arrow1.wav"), wav_bytes(12, 3));
    EXPECT_EQ(test::read_bytes(_store / "snd/convhorn.wav"), wav_bytes(40, 9));
    EXPECT_EQ(names_in(_store), (std::set<std::string>{"music", "snd"}));
    // From store/snd, "../../escape.wav" would land in this folder, so its listing shows that
    // nothing was written outside the store.
    EXPECT_EQ(names_in(_tmp.path()), (std::set<std::string>{"game", "store"}));

    EXPECT_EQ(o.texts, (std::vector<std::string>{"Sound effects"}));
    EXPECT_TRUE(names_in(_store / "music").empty());
    int missing = 0;
    for (const std::string& line : o.log) missing += line.find("missing sound ") != std::string::npos;
    // Of the 54 names in SOUNDS four were found through the record, and each of the others is
    // logged once.
    EXPECT_EQ(missing, 50);
    EXPECT_NE(std::find_if(o.log.begin(), o.log.end(),
                           [](const std::string& l) { return l.find("missing sound FDIE3") != std::string::npos; }),
              o.log.end());
}

TEST_F(SoundExtractTest, MusicKeepsItsFirstSixMillionBytes) {
    archive(SoundExtract::SOUNDS_DRS, {{7, wav_bytes(4, 4)}});
    Bytes long_track(9000000), short_track(4000000, 0x5A);
    // The bytes change along the track, for example 31 at index 8 and 34 at index 9, so a shifted
    // or repeated block shows in the comparison, which a constant fill would hide.
    for (std::size_t i = 0; i < long_track.size(); ++i) long_track[i] = static_cast<uint8_t>(i * 31 >> 3);
    test::write_bytes(_root / "Sound/music/music1.mp3", long_track);
    test::write_bytes(_root / "Sound/music/xmusic1.mp3", short_track);

    const Outcome o = run(record_of({{{"ready.wav", 7}}}));
    // Only sound effects are counted; the two tracks appear in the progress texts but not in the
    // number. The archives that do not exist here are no error.
    EXPECT_EQ(o.count.value_or(-1), 1);
    EXPECT_EQ(o.texts, (std::vector<std::string>{"Sound effects", "Music m1.mp3", "Music m2.mp3"}));
    // A longer track is cut at exactly 6000000 bytes, and the shorter one below is copied whole.
    EXPECT_EQ(test::read_bytes(_store / "music/m1.mp3"), Bytes(long_track.begin(), long_track.begin() + 6000000));
    EXPECT_EQ(test::read_bytes(_store / "music/m2.mp3"), short_track);
}

TEST_F(SoundExtractTest, DamagedArchivesFailNamingTheFileNeverCrash) {
    std::vector<std::vector<std::pair<std::string, int>>> items(1);
    std::vector<std::pair<uint32_t, Bytes>> sounds;
    // Gives every wanted name its own resource from 200 up, so the intact archive yields all of
    // them and sets the baseline for the damage below.
    for (std::size_t i = 0; i < SoundExtract::SOUNDS.size(); ++i) {
        items[0].push_back({std::string(SoundExtract::SOUNDS[i]) + ".wav", int(200 + i)});
        sounds.push_back({uint32_t(200 + i), wav_bytes(20 + i, uint8_t(i))});
    }
    const JsonValue record = record_of(items);
    archive(SoundExtract::SOUNDS_DRS, sounds);
    const fs::path drs = _root / SoundExtract::SOUNDS_DRS;
    const Bytes good = test::read_bytes(drs);
    EXPECT_EQ(run(record).count.value_or(-1), 54);

    test::write_bytes(_root / SoundExtract::SOUNDS_X1_DRS, Bytes(30, 0xFF));  // not an archive
    const Outcome foreign = run(record);
    // rfind with position 0 matches only at the start of the text, so 0 means the message begins
    // with these words.
    EXPECT_EQ(foreign.count.error().rfind("The sound archive (Data/sounds_x1.drs) could not be read: ", 0), 0u)
        << foreign.count.error();
    // Removed so that the next failures can only come from the base archive. A missing expansion
    // archive is accepted, but one that cannot be read is not.
    fs::remove(_root / SoundExtract::SOUNDS_X1_DRS);

    // A damaged archive fails the stage rather than losing its sounds quietly.
    const struct {
        const char* what;
        Bytes bytes;
    } cut[] = {
        {"empty", {}},
        {"cut in the index", Bytes(good.begin(), good.begin() + 100)},
        {"cut to 60 %", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() * 6 / 10))},
        {"cut by a byte", Bytes(good.begin(), good.end() - 1)},
    };
    for (const auto& c : cut) {
        test::write_bytes(drs, c.bytes);
        const Outcome o = run(record);
        // A run that wrongly succeeds has an empty error text, so the prefix is not found and the
        // case fails.
        EXPECT_EQ(o.count.error().rfind("The sound archive (Data/sounds.drs) could not be read: ", 0), 0u)
            << c.what << ": " << o.count.error();
    }
    // Flipped bits: an error, or only whole WAV files written.
    std::mt19937 rng(5);
    for (int i = 0; i < 12; ++i) {
        Bytes b = good;
        for (int k = 0; k < 3; ++k) b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        // Emptied first, so the files checked below come from this round alone.
        fs::remove_all(_store);
        test::write_bytes(drs, b);
        const Outcome o = run(record);
        // A refused archive counts as -1 and passes; when the run succeeds, damage must not yield
        // more sounds than the intact archive held.
        EXPECT_LE(o.count.value_or(-1), 54) << i;
        for (const std::string& name : names_in(_store / "snd"))
            EXPECT_TRUE(SoundExtract::is_wav(test::read_bytes(_store / "snd" / name))) << i << ": " << name;
    }
}

TEST_F(SoundExtractTest, ASecondCopyLeavesOnlyItsOwnSoundsAndMusic) {
    archive(SoundExtract::SOUNDS_DRS, {{7, wav_bytes(4, 4)}, {8, wav_bytes(5, 5)}, {9, wav_bytes(6, 6)}});
    archive(SoundExtract::INTERFACE_DRS, {{50313, wav_bytes(40, 9)}});
    test::write_bytes(_root / "Sound/music/music1.mp3", Bytes(100, 1));
    test::write_bytes(_root / "Sound/music/xmusic1.mp3", Bytes(100, 2));
    const Outcome first = run(record_of({{{"ready.wav", 7}, {"sword1.wav", 8}, {"arrow1.wav", 9}}}));
    // Three listed sounds and the horn. The two tracks are not part of the count.
    EXPECT_EQ(first.count.value_or(-1), 4);
    EXPECT_EQ(names_in(_store / "music"), (std::set<std::string>{"m1.mp3", "m2.mp3"}));

    // Copy B: one tune, fewer sounds, no interface horn.
    archive(SoundExtract::SOUNDS_DRS, {{7, wav_bytes(7, 7)}});
    // An archive without entries is still readable, so the horn is merely missing and the run
    // succeeds.
    archive(SoundExtract::INTERFACE_DRS, {});
    fs::remove(_root / "Sound/music/xmusic1.mp3");
    test::write_file(_store / "snd" / "stray.txt", "");
    // The record still lists sword1 as resource 8, but the archive no longer has it. The file from
    // the first run must go too, or copy B would play a sound it does not own.
    const Outcome second = run(record_of({{{"ready.wav", 7}, {"sword1.wav", 8}}}));
    EXPECT_EQ(second.count.error(), "");
    EXPECT_EQ(second.count.value_or(-1), 1);
    // The stray file disappears as well, so the folder ends up holding just what this run wrote.
    EXPECT_EQ(names_in(_store / "snd"), (std::set<std::string>{"ready.wav"}));
    EXPECT_EQ(test::read_bytes(_store / "snd/ready.wav"), wav_bytes(7, 7));
    EXPECT_EQ(names_in(_store / "music"), (std::set<std::string>{"m1.mp3"}));
}

TEST(SoundExtract, NamesAreFileNamesLessTheirExtensionInCapitals) {
    // Entries that must be passed over sit among the good ones: a null sound, a repeated name in
    // other capitals, a name that is nothing but an extension, and an item without a file name.
    const JsonValue record = {
        {"sounds", JsonValue::array({nullptr,
                                     {{"sound_items", JsonValue::array({
                                                          {{"filename", "hammer1.wav"}, {"resource_id", 5}},
                                                          {{"filename", "Hammer1.WaV"}, {"resource_id", 6}},
                                                          {{"filename", "a.b.wav"}, {"resource_id", 7}},
                                                          {{"filename", ".wav"}, {"resource_id", 8}},
                                                          {{"resource_id", 9}},
                                                      })}}})}};
    // Only the last extension is dropped, so "a.b.wav" becomes "A.B". For HAMMER1 the first
    // resource, 5, is kept over 6.
    EXPECT_EQ(SoundExtract::sound_ids(record), (std::map<std::string, int64_t>{{"HAMMER1", 5}, {"A.B", 7}}));
}

TEST(SoundExtract, WavFilesNeedTheirMarksAndAFormatBeforeTheData) {
    const Bytes good = wav_bytes(10, 1);
    // Overwrites letters in place, so the length stays the same and only the mark at that offset
    // is wrong.
    auto with = [&](std::size_t at, const char* text) {
        Bytes b = good;
        for (std::size_t i = 0; text[i]; ++i) b[at + i] = static_cast<uint8_t>(text[i]);
        return b;
    };
    Bytes fmt_too_long = good;
    // Offset 16 holds the length of the format chunk and offset 40 that of the data chunk. The
    // same excess of 4000 is refused in the first and accepted in the second.
    test::put32(fmt_too_long, 16, 4000);
    Bytes data_runs_on = good;
    test::put32(data_runs_on, 40, 4000);  // cut short by the archive: the decoder stops at the end
    const struct {
        const char* what;
        Bytes bytes;
        bool ok;
    } cases[] = {
        {"a whole file", good, true},
        {"its data running past the end", data_runs_on, true},
        {"empty", {}, false},
        {"no RIFF mark", with(0, "RIFX"), false},
        {"no WAVE mark", with(8, "AVI "), false},
        {"no format chunk", with(12, "junk"), false},
        {"a format chunk past the end", fmt_too_long, false},
        {"no data chunk", Bytes(good.begin(), good.begin() + 36), false},
    };
    // The case cut to 36 bytes keeps the RIFF and format parts and ends right where the data chunk
    // would begin.
    for (const auto& c : cases) EXPECT_EQ(SoundExtract::is_wav(c.bytes), c.ok) << c.what;
}

}  // namespace
}  // namespace quill
