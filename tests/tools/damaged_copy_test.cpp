// import_dat on damaged or changed sample copies: a required file whose
// content is cut or broken fails the import naming the file and never
// leaves a store marked complete; a second, different copy imported over a
// first leaves exactly the second copy's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/files.h"
#include "formats/drs.h"
#include "formats/drs_writer.h"
#include "support/sample_copy.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const fs::path& sample_copy() { return test::SampleCopy::shared().game(); }

// A game folder of links to the sample copy's files, so a case replaces
// only the files it damages.
void link_copy(const fs::path& to, const std::set<std::string>& leave_out = {}) {
    for (const auto& e : fs::recursive_directory_iterator(sample_copy())) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), sample_copy());
        if (leave_out.count(rel.generic_string())) continue;
        fs::create_directories((to / rel).parent_path());
        fs::create_symlink(e.path(), to / rel);
    }
}

Bytes bytes_of(const fs::path& p) { return Files::read_bytes(p, std::size_t{1} << 30).value_or(Bytes()); }

// Replaces a link by a file of its own.
void put(const fs::path& p, const Bytes& bytes) {
    fs::remove(p);
    ASSERT_TRUE(Files::write_file(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.insert(e.path().filename().string());
    return out;
}

class DamagedCopy : public ::testing::Test {
protected:
    void SetUp() override {
        const test::SampleCopy& sample = test::SampleCopy::shared();
        ASSERT_TRUE(sample.ok()) << sample.error();
    }
    static test::ToolOutcome import(const fs::path& game, const fs::path& home) {
        return test::ToolRun::run("import_dat", {game.string(), "--home", home.string()});
    }
    test::TempDir _dir;
};

struct Damage {
    const char* name;
    const char* file;
    // The bytes of the damaged file from the sample copy's.
    Bytes (*damage)(const Bytes&);
    const char* message;  // what the failure says, besides the file
};

// Names the case in the test's output instead of its bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

Bytes cut_to(const Bytes& b, std::size_t per_thousand) {
    return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() * per_thousand / 1000));
}

const Damage DAMAGES[] = {
    {"graphics_60", "Data/graphics.drs", [](const Bytes& b) { return cut_to(b, 600); }, "past the end of the archive"},
    {"graphics_99_9", "Data/graphics.drs", [](const Bytes& b) { return cut_to(b, 999); },
     "past the end of the archive"},
    {"sounds_cut", "Data/sounds.drs", [](const Bytes& b) { return cut_to(b, 800); }, "past the end of the archive"},
    {"language_garbage", "Bin/en/language.dll", [](const Bytes& b) { return Bytes(b.size(), 0x5A); },
     "could not be read"},
    {"language_cut", "Bin/en/language.dll", [](const Bytes& b) { return cut_to(b, 500); }, "could not be read"},
    {"language_empty", "Bin/en/language.dll", [](const Bytes&) { return Bytes(); }, "could not be read"},
};

class DamagedRequiredFile : public DamagedCopy, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRequiredFile, FailsNamingTheFileAndLeavesNoMarker) {
    const Damage& d = GetParam();
    const fs::path game = _dir.path() / "game";
    const fs::path home = _dir.path() / "home";
    link_copy(game);
    put(game / d.file, d.damage(bytes_of(sample_copy() / d.file)));
    const test::ToolOutcome o = import(game, home);
    EXPECT_EQ(o.status, 1) << o.output;
    const std::size_t at = o.output.find("import_dat: ");
    ASSERT_NE(at, std::string::npos) << o.output;
    const std::string message = o.output.substr(at);
    EXPECT_NE(message.find(d.file), std::string::npos) << message;
    EXPECT_NE(message.find(d.message), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(home / "gamedata" / ".complete"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedRequiredFile, ::testing::ValuesIn(DAMAGES),
                         [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

// Copy B: the sample copy less its second tune, some sounds and some scripts.
void make_copy_b(const fs::path& game) {
    link_copy(game, {"Sound/music/xmusic1.mp3"});
    auto keep_some = [&](const char* rel, const char* type, std::size_t drop) {
        const Result<Drs> drs = Drs::open(sample_copy() / rel);
        ASSERT_TRUE(drs) << rel;
        DrsWriter w;
        std::vector<uint32_t> ids = drs->ids(type);
        ASSERT_GT(ids.size(), drop) << rel;
        ids.resize(ids.size() - drop);
        for (uint32_t id : ids) w.add(type, id, drs->get_file(type, id));
        fs::remove(game / rel);
        ASSERT_TRUE(w.write(game / rel));
    };
    keep_some("Data/sounds.drs", "wav", 5);
    keep_some("Data/sounds_x1.drs", "wav", 2);
    keep_some("Data/gamedata_x1.drs", "bina", 3);
}

TEST_F(DamagedCopy, ASecondCopyLeavesExactlyItsOwnFiles) {
    const fs::path copy_b = _dir.path() / "b";
    make_copy_b(copy_b);
    const fs::path both = _dir.path() / "both", only_b = _dir.path() / "only_b";
    // Copy A's store: the one the shared sample copy was imported into.
    fs::create_directories(both);
    fs::copy(test::SampleCopy::shared().store(), both / "gamedata", fs::copy_options::recursive);
    const std::set<std::string> sounds_a = names_in(both / "gamedata/snd");
    const std::set<std::string> scripts_a = names_in(both / "gamedata/ai");
    EXPECT_EQ(names_in(both / "gamedata/music"), (std::set<std::string>{"m1.mp3", "m2.mp3"}));

    const test::ToolOutcome b = import(copy_b, both);
    ASSERT_EQ(b.status, 0) << b.output;
    ASSERT_EQ(import(copy_b, only_b).status, 0);
    EXPECT_EQ(names_in(both / "gamedata/music"), (std::set<std::string>{"m1.mp3"}));
    EXPECT_LT(names_in(both / "gamedata/snd").size(), sounds_a.size());
    EXPECT_EQ(names_in(both / "gamedata/ai").size(), scripts_a.size() - 3);
    test::expect_same_files(both / "gamedata", only_b / "gamedata");
}

}  // namespace
}  // namespace quill
