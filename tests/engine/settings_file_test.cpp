/*
 * Checks how settings text becomes typed values and how they get back to disk. One sample mixes
 * good and malformed lines for the parser, the typed readers are tried on wrong types and ranges,
 * and the writer is tested by parsing its own output. The file tests then go through load and the
 * static update, which merges changes into one section of an existing file, and compare the
 * resulting bytes. Every file test works in its own temporary directory.
 */
#include "engine/settings_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "engine/files.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using Value = SettingsFile::Value;

// The text opens with a UTF-8 byte order mark, which must be skipped or the first key would not be
// called top. That key precedes any header and so belongs to the section with the empty name. Line
// endings are mixed, and [audio] is opened twice.
const char* const SAMPLE = "\xEF\xBB\xBFtop=1\n"
                           "[audio]\r\n"
                           "music_db = -6\n"
                           "volume=0.75\n"
                           "muted=false\n"
                           "\n"
                           "; a comment\n"
                           "# another\n"
                           "[player]\n"
                           "name=\"Ana \\\"the Bold\\\" \\\\o/\"\n"
                           "civ=\"Celts\"\n"
                           "speed=1.5e0\n"
                           "plus=+4\n"
                           "broken line\n"
                           "=no key\n"
                           "bad=\"unterminated\n"
                           "junk=\"a\" tail\n"
                           "word=yes\n"
                           "nan=nan\n"
                           "inf=1e999\n"
                           "over=99999999999999999999\n"
                           "[audio]\n"
                           "music_db=-3\n";

TEST(SettingsFile, ParsesTypesAndSkipsMalformedLines) {
    SettingsFile f;
    ASSERT_TRUE(f.parse(SAMPLE));
    EXPECT_EQ(f.get("", "top"), Value(int64_t(1)));
    EXPECT_EQ(f.get("audio", "music_db"), Value(int64_t(-3)));  // the later line wins
    EXPECT_EQ(f.get("audio", "volume"), Value(0.75));
    EXPECT_EQ(f.get("audio", "muted"), Value(false));
    // In the text the quotes inside the name are written as \" and the backslash as \\; parsing
    // drops the outer quotes and undoes both escapes.
    EXPECT_EQ(f.get("player", "name"), Value(std::string("Ana \"the Bold\" \\o/")));
    EXPECT_EQ(f.get("player", "speed"), Value(1.5));
    EXPECT_EQ(f.get("player", "plus"), Value(int64_t(4)));
    // A rejected line leaves no key behind, not even one with a default. Numbers out of range
    // count as malformed: 1e999 doesn't fit a double, and over is past INT64_MAX and is not turned
    // into a real instead.
    for (const char* key : {"broken line", "", "bad", "junk", "word", "nan", "inf", "over"}) {
        EXPECT_FALSE(f.has("player", key)) << key;
    }
    // The sections are the unnamed one, audio and player, in order of first appearance. The second
    // [audio] header reopens the first, and its music_db replaces the earlier value, so audio
    // keeps three entries.
    ASSERT_EQ(f.sections().size(), 3u);
    EXPECT_EQ(f.sections()[1].name, "audio");
    EXPECT_EQ(f.sections()[1].entries.size(), 3u);
}

TEST(SettingsFile, TypedReadersKeepOnlyValidValues) {
    SettingsFile f;
    ASSERT_TRUE(f.parse("[s]\ni=5\nneg=-20\nr=2.5\nrnan=0.0\nb=true\nstr=\"hi\"\nmode=\"fast\"\n"));
    // The parser drops nan and inf as text, so these values are set in memory to reach the
    // readers. As rnan was parsed as 0.0 first, a reader returning 0 would show that the NaN had
    // not replaced it.
    f.set("s", "rnan", std::numeric_limits<double>::quiet_NaN());
    f.set("s", "rinf", -std::numeric_limits<double>::infinity());
    const int64_t sizes[] = {1, 5, 9};
    const std::string_view modes[] = {"slow", "fast"};

    EXPECT_EQ(f.get_int("s", "i", 0), 5);
    EXPECT_EQ(f.get_int("s", "r", 7), 7);  // a real is not an integer
    EXPECT_EQ(f.get_int("s", "str", 7), 7);
    EXPECT_EQ(f.get_int("s", "b", 7), 7);
    EXPECT_EQ(f.get_int("x", "i", 7), 7);  // missing section
    EXPECT_EQ(f.get_int_in("s", "i", 1, sizes), 5);
    // A value missing from the allowed list gives the default; it is not moved to the nearest
    // entry.
    EXPECT_EQ(f.get_int_in("s", "neg", 1, sizes), 1);
    // Clamping and falling back differ: 5 is above the range and becomes the bound 3, while the
    // string two lines down has the wrong type and gives the default 2.
    EXPECT_EQ(f.get_int_clamped("s", "i", 0, 0, 3), 3);
    EXPECT_EQ(f.get_int_clamped("s", "neg", 0, -10, 10), -10);
    EXPECT_EQ(f.get_int_clamped("s", "str", 2, 0, 3), 2);
    EXPECT_EQ(f.get_real("s", "r", 0), 2.5);
    EXPECT_EQ(f.get_real("s", "i", 0), 5.0);  // an integer is a fine real
    EXPECT_EQ(f.get_real("s", "rnan", 1.25), 1.25);
    EXPECT_EQ(f.get_real("s", "rinf", 1.25), 1.25);
    EXPECT_EQ(f.get_real("s", "b", 1.25), 1.25);
    EXPECT_EQ(f.get_real_clamped("s", "r", 0, 0, 1), 1.0);
    // The stored integer -20 is read as a real first and then clamped to -1.
    EXPECT_EQ(f.get_real_clamped("s", "neg", 0, -1, 1), -1.0);
    // A NaN gives the default 0.5, not one of the bounds.
    EXPECT_EQ(f.get_real_clamped("s", "rnan", 0.5, 0, 1), 0.5);
    EXPECT_EQ(f.get_bool("s", "b", false), true);
    EXPECT_EQ(f.get_bool("s", "i", false), false);
    EXPECT_EQ(f.get_string("s", "str", "d"), "hi");
    EXPECT_EQ(f.get_string("s", "i", "d"), "d");
    EXPECT_EQ(f.get_string_in("s", "mode", "slow", modes), "fast");
    EXPECT_EQ(f.get_string_in("s", "str", "slow", modes), "slow");
}

TEST(SettingsFile, ValuesRoundTripExactly) {
    // These are values that a careless writer would change: integers at the limits, reals needing
    // all their digits, a real with no fraction, a negative zero, the smallest denormal, and
    // strings containing quotes, backslashes, line breaks or the format's own punctuation.
    const Value values[] = {
        Value(true),
        Value(false),
        Value(int64_t(0)),
        Value(INT64_MIN),
        Value(INT64_MAX),
        Value(0.1),
        Value(1.0 / 3.0),
        Value(5.0),
        Value(-0.0),
        Value(1e300),
        Value(5e-324),
        Value(std::numeric_limits<double>::max()),
        Value(std::string("")),
        Value(std::string("quote \" back \\ slash \\\" both")),
        Value(std::string("lines\nand\r\ttabs")),
        Value(std::string("C:\\Games\\Stone")),
        Value(std::string("caf\xC3\xA9 = [x] ; #")),
        Value(std::string("\\n is two chars")),
    };
    SettingsFile f;
    for (std::size_t i = 0; i < std::size(values); ++i) f.set("v", "k" + std::to_string(i), values[i]);
    SettingsFile back;
    ASSERT_TRUE(back.parse(f.to_text()));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const auto got = back.get("v", "k" + std::to_string(i));
        ASSERT_TRUE(got.has_value()) << i << "\n" << f.to_text();
        // Comparing the variant index first reports a 5.0 that came back as the integer 5 as a
        // change of type.
        EXPECT_EQ(got->index(), values[i].index()) << i;
        EXPECT_EQ(*got, values[i]) << i;
        if (const auto* d = std::get_if<double>(&values[i])) {
            // -0.0 == 0.0 holds, so the comparison above can't notice a lost sign.
            EXPECT_EQ(std::signbit(*d), std::signbit(std::get<double>(*got))) << i;
        }
    }
}

TEST(SettingsFile, NamesThatCannotBeWrittenAreRefused) {
    SettingsFile f;
    f.set("a", "ok", int64_t(1));
    // None of these could be read back as the same key: = is the separator, a newline splits the
    // line, and the others are empty, padded, or start like a header or comment.
    for (const char* key : {"", "a=b", "line\nbreak", " padded", "[x", ";c", "#c"}) f.set("a", key, int64_t(2));
    f.set("bad\nsection", "k", int64_t(3));
    EXPECT_EQ(f.to_text(), "[a]\nok=1\n");
}

TEST(SettingsFile, LoadStatuses) {
    test::TempDir dir;
    SettingsFile f;
    EXPECT_EQ(f.load(dir / "missing.cfg"), SettingsFile::Status::Missing);
    // A directory exists but can't be read as settings, so it must not be reported as Missing.
    EXPECT_EQ(f.load(dir.path()), SettingsFile::Status::Unreadable);
    // The explicit length of 10 keeps the NUL and the byte after it; without it the string would
    // end at the NUL.
    std::ofstream(dir / "binary.cfg", std::ios::binary) << std::string("[a]\nk=1\n\0\x01", 10);
    EXPECT_EQ(f.load(dir / "binary.cfg"), SettingsFile::Status::Unreadable);
    // Were it not one byte over the limit, this file would be a single valid comment, so size
    // alone is what gets it refused.
    std::ofstream(dir / "big.cfg") << std::string(SettingsFile::MAX_BYTES + 1, '#');
    EXPECT_EQ(f.load(dir / "big.cfg"), SettingsFile::Status::Unreadable);
    // A failed load leaves nothing half read: k=1 stood before the NUL and is still not there.
    EXPECT_TRUE(f.sections().empty());
    // Latin-1 text is still text: the odd byte becomes U+FFFD.
    std::ofstream(dir / "latin1.cfg", std::ios::binary) << "[p]\nname=\"Jos\xE9\"\n";
    EXPECT_EQ(f.load(dir / "latin1.cfg"), SettingsFile::Status::Ok);
    EXPECT_EQ(f.get_string("p", "name", ""), "Jos\xEF\xBF\xBD");
}

TEST(SettingsFile, UpdateKeepsOtherKeysAndOrder) {
    test::TempDir dir;
    const fs::path path = dir / "settings.cfg";
    EXPECT_TRUE(SettingsFile::update(path, "audio", {{"music_db", Value(int64_t(-6))}}));
    ASSERT_TRUE(Files::write_atomic(path, "first=1\n[video]\nw=800\nh=600\n[audio]\nmusic_db=-6\nmute=false\n"));
    // An existing key is changed in place and a new one goes to the end of its section. The next
    // call names a section that doesn't exist yet, which is added at the end of the file.
    ASSERT_TRUE(SettingsFile::update(path, "video", {{"h", Value(int64_t(720))}, {"full", Value(true)}}));
    ASSERT_TRUE(SettingsFile::update(path, "net", {{"host", Value(std::string("lobby \"1\""))}}));
    // Saving uses the writer's own layout, with a blank line before each header, although the
    // input had none.
    EXPECT_EQ(Files::read_file(path, 1000),
              "first=1\n\n[video]\nw=800\nh=720\nfull=true\n\n[audio]\nmusic_db=-6\nmute=false\n\n"
              "[net]\nhost=\"lobby \\\"1\\\"\"\n");
    EXPECT_FALSE(fs::exists(dir / "settings.cfg.part"));
}

TEST(SettingsFile, UpdateWritesOnlyWhenAValueChanges) {
    test::TempDir dir;
    const fs::path path = dir / "settings.cfg";
    // Laid out as no save would write it, so a rewrite shows.
    const std::string bytes = "keep=1\n[a]\nx=2\non=true\n";
    ASSERT_TRUE(Files::write_atomic(path, bytes));
    // Returning true means that the file holds these values, whether or not a write was needed. A
    // save would have put a blank line before [a], so equal bytes prove that none happened.
    EXPECT_TRUE(SettingsFile::update(path, "a", {{"x", Value(int64_t(2))}, {"on", Value(true)}}));
    EXPECT_EQ(Files::read_file(path, 1000), bytes);
    // The same number as another type is a change.
    EXPECT_TRUE(SettingsFile::update(path, "a", {{"x", Value(2.0)}}));
    EXPECT_NE(Files::read_file(path, 1000), bytes);
    EXPECT_TRUE(SettingsFile::update(path, "a", {{"on", Value(false)}}));
    SettingsFile f;
    ASSERT_EQ(f.load(path), SettingsFile::Status::Ok);
    // The default passed is true, so a false result must come from the file.
    EXPECT_FALSE(f.get_bool("a", "on", true));
    // A missing file is made even when the value is the reader's default.
    const fs::path fresh = dir / "fresh.cfg";
    EXPECT_TRUE(SettingsFile::update(fresh, "a", {{"on", Value(false)}}));
    EXPECT_TRUE(fs::exists(fresh));
}

TEST(SettingsFile, UpdateNeverReplacesAnUnreadableFile) {
    test::TempDir dir;
    const fs::path path = dir / "settings.cfg";
    // The length 18 covers 11 bytes of text, the NUL and the 6 letters after it.
    const std::string bytes = std::string("[a]\nkeep=1\n\0binary", 18);
    std::ofstream(path, std::ios::binary) << bytes;
    // Update merges into what it has loaded, so saving after a failed load would wipe the user's
    // other settings. An unreadable file is therefore an error, whereas a missing one is simply
    // created.
    EXPECT_FALSE(SettingsFile::update(path, "a", {{"new", Value(int64_t(2))}}));
    EXPECT_EQ(Files::read_file(path, 1000), bytes);

    const fs::path big = dir / "big.cfg";
    std::ofstream(big) << std::string(SettingsFile::MAX_BYTES + 10, ';');
    EXPECT_FALSE(SettingsFile::update(big, "a", {{"new", Value(int64_t(2))}}));
    EXPECT_EQ(fs::file_size(big), SettingsFile::MAX_BYTES + 10);
}

}  // namespace
}  // namespace quill
