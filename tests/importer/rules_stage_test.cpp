/*
 * Builds a small game folder in a temp directory and runs the rules import over it, first through
 * RulesStage::tables alone and at the end through a whole import. rules_bytes makes the record,
 * deflate_raw packs it, and the fixture's write_rules puts it where the stage looks. The tests
 * then check the finished tables, the exact error texts for damaged input, and what a stopped
 * import leaves on disk.
 */
#include "importer/rules_stage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/json.h"
#include "formats/dat_writer.h"
#include "formats/pe_writer.h"
#include "game_folder_fixture.h"
#include "importer/importer.h"
#include "support/hooked_import.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

std::string deflate_raw(const std::vector<uint8_t>& data) {
    z_stream z{};
    // Negative window bits ask zlib for a raw stream without header or checksum, the form the
    // stage unpacks.
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so the single Z_FINISH call below can write the
    // whole stream without a loop; total_out then trims the slack.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A rules file the layout reads, padded with pictures past the size a real
// one always has.
std::vector<uint8_t> rules_bytes() {
    JsonValue t = JsonValue::object();
    t["versionstr"] = "VER 5.7";
    JsonValue pictures = JsonValue::array();
    // The count matters: the damage test shows a packed file of 999999 bytes refused as not
    // unpackable, while one of 1200000 bytes gets as far as the layout check.
    for (int k = 0; k < 12500; ++k) {
        pictures.push_back({{"graphic_id", k}, {"name", "G" + std::to_string(k)}, {"filename", "g"}});
    }
    t["graphics"] = pictures;
    // The record calls the unit VMAN and points at text 5083, which SetUp stores as "Villager" in
    // language.dll. Finding "Villager" in the tables therefore proves the name came from the
    // library.
    JsonValue villager = {{"unit_type", 70},  {"id0", 83},      {"language_dll_name", 5083},
                          {"hit_points", 25}, {"name", "VMAN"}, {"enabled", 1}};
    t["civs"] = JsonValue::array({{{"name", "Gaia"}, {"units", JsonValue::array()}},
                                  {{"name", "Britons"}, {"units", JsonValue::array({villager})}}});
    Result<std::vector<uint8_t>> bytes = DatWriter().write(t);
    // ASSERT macros need a void function, so a failed write is only reported here and the caller
    // goes on with empty bytes.
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes.value_or(std::vector<uint8_t>());
}

// Gives each test its own game folder, store and context. Progress texts collect in _texts in the
// order they arrive, so a test can compare the whole sequence.
class RulesStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = _tmp.path() / "game";
        test::make_game_folder(_root);
        std::vector<uint8_t> pe = PeWriter::write({{5083, "Villager"}});
        test::write_file(_root / "Bin/en/language.dll", std::string(pe.begin(), pe.end()));
        _ctx.root = _root;
        _ctx.store = _tmp.path() / "store";
        _ctx.progress = [this](const std::string& text) { _texts.push_back(text); };
        _ctx.step = [](double) { return true; };
    }
    void write_rules(const std::string& content) { test::write_file(_root / RulesStage::RULES_FILE, content); }

    test::TempDir _tmp;
    fs::path _root;
    ImportStage::Context _ctx;
    std::vector<std::string> _texts;
};

TEST_F(RulesStageTest, BuildsTheTablesFromTheRulesFileAndTheNames) {
    write_rules(deflate_raw(rules_bytes()));
    Result<JsonValue> r = RulesStage::tables(_ctx);
    ASSERT_EQ(r.error(), "");
    ASSERT_TRUE(r->contains("rules"));
    ASSERT_TRUE(r->contains("graphics"));
    EXPECT_TRUE((*r)["rules"].is_object());
    EXPECT_NE(Json::dump((*r)["rules"]).find("Villager"), std::string::npos);
    EXPECT_EQ(_texts, (std::vector<std::string>{"Unpacking the rules file", "Reading units, buildings and technologies",
                                                "Reading names and descriptions", "Building the rules tables"}));
}

TEST_F(RulesStageTest, DamagedRulesFilesFailWithTheirMessage) {
    const std::vector<uint8_t> good = rules_bytes();
    std::string cut = deflate_raw(good);
    // Half of a deflate stream lacks its final block, so unpacking runs out of input before the
    // end.
    cut.resize(cut.size() / 2);
    const struct {
        const char* what;
        std::string content;
        bool present;
        std::string message;
    } cases[] = {
        {"absent", "", false, "The rules file (Data/stonecrown2_x1_p1.dat) could not be read"},
        {"small", deflate_raw(std::vector<uint8_t>(999999, 7)), true,
         "The rules file (stonecrown2_x1_p1.dat) could not be unpacked"},
        {"not deflate", std::string(4096, '\xff'), true,
         "The rules file (stonecrown2_x1_p1.dat) could not be unpacked"},
        {"cut short", cut, true, "The rules file (stonecrown2_x1_p1.dat) could not be unpacked"},
        {"not rules", deflate_raw(std::vector<uint8_t>(1200000, 0)), true,
         "The rules file (Data/stonecrown2_x1_p1.dat) has an unknown layout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared on each pass so that no case reads the bytes of the one before; removing a file
        // that is not there is no error.
        fs::remove(_root / RulesStage::RULES_FILE);
        if (c.present) write_rules(c.content);
        Result<JsonValue> r = RulesStage::tables(_ctx);
        // error() is empty on success, so a case that wrongly passes fails here as well.
        EXPECT_EQ(r.error(), c.message);
    }
}

TEST_F(RulesStageTest, AnUnreadableLanguageLibraryFailsTheStageNamingIt) {
    write_rules(deflate_raw(rules_bytes()));
    // Replaces the good library from SetUp. The rules file stays valid, so the failure has to come
    // from reading the names.
    test::write_file(_root / "Bin/en/language.dll", std::string(3000, 'x'));
    Result<JsonValue> r = RulesStage::tables(_ctx);
    EXPECT_EQ(r.error(), "The language library (Bin/en/language.dll) could not be read: it is not a PE image");
}

TEST_F(RulesStageTest, TheStandardImportWritesTheRulesTablesThenStopsAtTheEmptyArchives) {
    write_rules(deflate_raw(rules_bytes()));
    Files::set_private_root(_tmp.path() / "home");
    Importer::Snapshot s = test::HookedImport().run(_root);
    // The private root is global state. It is put back before the first assertion, because a
    // failing ASSERT leaves the test at once and would pass the temp path on to later tests.
    Files::set_private_root({});
    EXPECT_EQ(s.state, "error");
    EXPECT_EQ(s.stage, "Terrain, trees, villagers and soldiers");
    EXPECT_NE(s.error.find("Data/graphics.drs could not be read"), std::string::npos) << s.error;
    const fs::path store = _tmp.path() / "home" / "gamedata";
    std::optional<JsonValue> rules = Json::read_file(store / "data/rules.json");
    ASSERT_TRUE(rules.has_value());
    EXPECT_NE(Json::dump(*rules).find("Villager"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(store / "data/graphics.json"));
    std::optional<JsonValue> progress = Json::read_file(store / "progress.json");
    ASSERT_TRUE(progress.has_value());
    // Only the finished stage is listed, although the import went on into the next one before it
    // stopped.
    EXPECT_EQ((*progress)["done"], JsonValue({"rules"}));
}

}  // namespace
}  // namespace quill
