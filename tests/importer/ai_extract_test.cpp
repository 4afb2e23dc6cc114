/*
 * Builds small archives of numbered scripts, runs AiExtract::run on them, and checks both the
 * returned count and the files under store/ai. The text of a script carries its own id, so a copy
 * stored under the wrong number shows up as a content mismatch. With no archive, or one cut short,
 * the expected result is a count of 0 and no error.
 */
#include "importer/ai_extract.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "formats/drs_writer.h"
#include "media_fixture.h"
#include "support/sprite_fixtures.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

Bytes script(int id) {
    const std::string text = "(defrule (true) => (chat-to-all \"" + std::to_string(id) + "\"))\r\n";
    return Bytes(text.begin(), text.end());
}

TEST(AiExtract, CopiesTheScriptsOfItsRangeUnchanged) {
    // The count has to follow what the archive holds: 24 fills ids 60001 to 60024, while 29
    // reaches 60029, the last id before the excluded 60030.
    for (int held : {24, 25, 29}) {
        test::TempDir tmp;
        DrsWriter w;
        w.add("bina", 60000, script(60000));
        for (int id = 60001; id < 60001 + held; ++id) w.add("bina", uint32_t(id), script(id));
        w.add("bina", 60030, script(60030));
        // Its id lies inside the range, so only the type can keep it out of the count.
        w.add("slp", 60029, script(1));  // not a script
        ASSERT_TRUE(w.write(tmp.path() / "game" / AiExtract::ARCHIVE));

        const Result<int> c = AiExtract::run(tmp.path() / "game", tmp.path() / "store");
        EXPECT_EQ(c.error(), "");
        // A failed result would read as -1, which cannot be mistaken for an empty extraction.
        EXPECT_EQ(c.value_or(-1), held);
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(tmp.path() / "store" / "ai")) names.insert(e.path().filename());
        EXPECT_EQ(names.size(), std::size_t(held));
        EXPECT_TRUE(names.count("x1_60001.txt"));
        EXPECT_FALSE(names.count("x1_60000.txt"));
        EXPECT_FALSE(names.count("x1_60030.txt"));
        EXPECT_EQ(test::read_bytes(tmp.path() / "store/ai/x1_60017.txt"), script(60017));
    }
}

TEST(AiExtract, AMissingOrDamagedArchiveGivesNoScripts) {
    test::LogCapture quiet;
    test::TempDir tmp;
    const fs::path game = tmp.path() / "game";
    EXPECT_EQ(AiExtract::run(game, tmp.path() / "store").value_or(-1), 0);
    DrsWriter w;
    for (int id = 60001; id <= 60029; ++id) w.add("bina", uint32_t(id), script(id));
    Bytes bytes = w.bytes();
    bytes.resize(200);  // the index lists more than the archive holds
    test::write_bytes(game / AiExtract::ARCHIVE, bytes);
    const Result<int> c = AiExtract::run(game, tmp.path() / "store");
    EXPECT_EQ(c.value_or(-1), 0);
    EXPECT_EQ(c.error(), "");
}

}  // namespace
}  // namespace quill
