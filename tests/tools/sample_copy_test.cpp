#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "importer/dat_reader.h"
#include "importer/pe_strings.h"
#include "importer/rules_builder.h"
#include "importer/sample_ids.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

const char* const REQUIRED[] = {
    "Data/stonecrown2_x1_p1.dat", "Data/graphics.drs",  "Data/interfac.drs",    "Data/terrain.drs",
    "Data/sounds.drs",            "Data/sounds_x1.drs", "Data/gamedata_x1.drs", "Data/blendomatic_x1.dat",
    "Data/pal_2.pal",             "Data/pal_4.pal",     "Data/Slp/foak_nn.slp", "Data/Slp/fpin_nn.slp",
    "Bin/en/language.dll"};

// Runs the tool without a shell; its exit status.
int run_tool(const std::vector<std::string>& args) {
    const std::string tool = std::string(QUILL_BINARY_DIR) + "/make_sample_copy";
    std::vector<char*> argv;
    std::vector<std::string> all = {tool};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> inflate_raw(const std::vector<uint8_t>& packed) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return {};
    std::vector<uint8_t> out;
    std::vector<uint8_t> chunk(1 << 20);
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = chunk.data();
        z.avail_out = uInt(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(chunk.size() - z.avail_out));
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

class SampleCopyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = new fs::path(fs::path(::testing::TempDir()) / ("sample_copy_" + std::to_string(getpid())));
        fs::remove_all(*root);
        status = run_tool({(*root / "a").string()});
    }
    static void TearDownTestSuite() {
        fs::remove_all(*root);
        delete root;
    }
    static fs::path game() { return *root / "a"; }

    static fs::path* root;
    static int status;
};

fs::path* SampleCopyTest::root = nullptr;
int SampleCopyTest::status = -1;

TEST_F(SampleCopyTest, WritesEveryRequiredFile) {
    ASSERT_EQ(status, 0);
    for (const char* f : REQUIRED) EXPECT_TRUE(fs::is_regular_file(game() / f)) << f;
    EXPECT_TRUE(fs::is_regular_file(game() / "Bin/en/language_x1.dll"));
    EXPECT_TRUE(fs::is_regular_file(game() / "Bin/en/language_x1_p1.dll"));
}

TEST_F(SampleCopyTest, RulesFileReadsWholeAndHoldsEveryNamedIdentifier) {
    ASSERT_EQ(status, 0);
    const std::vector<uint8_t> data = inflate_raw(bytes_of(game() / "Data/stonecrown2_x1_p1.dat"));
    ASSERT_GE(data.size(), 1000000u);
    EXPECT_EQ(std::string(data.begin(), data.begin() + 7), "VER 5.7");

    DatReader reader;
    ASSERT_TRUE(reader.ok()) << reader.error();
    const JsonValue record = reader.read(data);  // empty unless read to the last byte
    ASSERT_TRUE(record.contains("civs"));
    EXPECT_EQ(record["civs"].size(), 19u);
    EXPECT_EQ(record["civs"][14]["name"], "Españoles");  // a Latin-1 text of the file

    const std::map<int, std::string> strings = PeStrings::read_all(game());
    const JsonValue rules = RulesBuilder::build(record, strings)["rules"];
    EXPECT_EQ(rules["source"], "Stonecrown dat VER 5.7");
    const JsonValue& units = rules["units"];
    const JsonValue& techs = rules["techs"];
    for (int id : SampleIds::UNITS) {
        ASSERT_TRUE(units.contains(std::to_string(id))) << "unit " << id;
        EXPECT_FALSE(units[std::to_string(id)]["name"].get<std::string>().empty()) << "unit " << id;
    }
    for (int id : SampleIds::BUILDINGS) {
        ASSERT_TRUE(units.contains(std::to_string(id))) << "building " << id;
        EXPECT_EQ(units[std::to_string(id)]["type"], 80) << "building " << id;
    }
    for (int id : SampleIds::MISSILES) EXPECT_TRUE(units.contains(std::to_string(id))) << "missile " << id;
    for (int id : SampleIds::TECHS) EXPECT_TRUE(techs.contains(std::to_string(id))) << "tech " << id;
    std::set<std::string> unit_names, tech_names;
    for (auto& [k, row] : units.items()) unit_names.insert(row["name"].get<std::string>());
    for (auto& [k, row] : techs.items()) tech_names.insert(row["name"].get<std::string>());
    for (std::string_view n : SampleIds::UNIT_NAMES) EXPECT_TRUE(unit_names.count(std::string(n))) << n;
    for (std::string_view n : SampleIds::TECH_NAMES) EXPECT_TRUE(tech_names.count(std::string(n))) << n;
    ASSERT_EQ(rules["civ_info"].size(), 18u);
    EXPECT_EQ(rules["civ_info"][0]["name"], "Britons");
    EXPECT_EQ(rules["civ_info"][17]["name"], "Koreans");
    EXPECT_EQ(rules["style_gfx"].size(), 5u);
    // Every named unit and technology row has its name from the libraries.
    for (auto& [k, row] : techs.items())
        if (row["loc"] >= 0 && row["type"] != 2 && !row["name"].get<std::string>().empty()) {
            EXPECT_FALSE(row["desc"].get<std::string>().empty()) << "tech " << k;
        }
}

TEST_F(SampleCopyTest, LanguageLibrariesCarryAccentsAndThePatch) {
    ASSERT_EQ(status, 0);
    const std::map<int, std::string> all = PeStrings::read_all(game());
    const std::map<int, std::string> base = PeStrings::read(bytes_of(game() / "Bin/en/language.dll"));
    auto text = [](const std::map<int, std::string>& m, int id) {
        auto it = m.find(id);
        return it == m.end() ? std::string() : it->second;
    };
    EXPECT_NE(text(all, 20150).find("Ávila"), std::string::npos);
    EXPECT_NE(text(all, 20151).find("Château"), std::string::npos);
    EXPECT_NE(text(all, 20154).find("Ōnin"), std::string::npos);
    EXPECT_EQ(text(base, 5075), "Man at Arms");
    EXPECT_EQ(text(all, 5075), "Man-at-Arms");
    EXPECT_EQ(text(all, 10230 + 18), "Koreans");  // from the expansion library
    EXPECT_EQ(text(base, 10230 + 18), "");
}

TEST_F(SampleCopyTest, TwoRunsAreByteIdentical) {
    ASSERT_EQ(status, 0);
    ASSERT_EQ(run_tool({(*root / "b").string()}), 0);
    for (const auto& entry : fs::recursive_directory_iterator(game())) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), game());
        EXPECT_EQ(bytes_of(entry.path()), bytes_of(*root / "b" / rel)) << rel;
    }
}

TEST_F(SampleCopyTest, RejectsBadArguments) {
    EXPECT_NE(run_tool({}), 0);
    EXPECT_NE(run_tool({(*root / "c").string(), "--scale", "huge"}), 0);
    EXPECT_NE(run_tool({(*root / "c").string(), "--disc", "x.iso"}), 0);
    EXPECT_FALSE(fs::exists(*root / "c"));
}

}  // namespace
}  // namespace quill
