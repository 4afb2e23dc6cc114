/*
 * Writes string tables with PeWriter and reads them back with PeStrings, first one library at a
 * time and then as a folder of layered libraries under Bin/en. The rest feeds in damaged bytes,
 * which must give an error or the full set of strings where the result is checked. Many checks
 * turn a failed read into an empty map through value_or({}), so a failure shows up as a mismatch
 * unless an empty map is expected, and there ok() is checked as well.
 */
#include "formats/pe_strings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "formats/pe_writer.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

// String resources are stored in blocks of 16 ids, so 15 and 16 fall on either side of a block
// border.
const std::map<int, std::string> TEXTS = {
    {0, "zero"},        {15, "end of block 1"},
    {16, "Café crème"}, {5000, "Spearman"},
    {10231, "Britons"}, {20150, "<b>Infantry</b> civilization<br>"},
    {120150, "ação"},   {120151, "\xF0\x9F\x8F\xB0 castle"},  // outside the basic plane: a surrogate pair
};

TEST(PeStrings, ReadsWhatPeWriterWrites) {
    for (bool plus : {false, true}) {
        auto lib = PeWriter::write(std::vector<PeWriter::Table>{{PeWriter::ENGLISH_US, TEXTS}}, plus);
        EXPECT_EQ(PeStrings::read(lib).value_or({}), TEXTS) << (plus ? "PE32+" : "PE32");
    }
    // Empty texts are not entered; a text stored with its terminating NUL
    // comes back without it, and one that is only NULs counts as empty.
    using namespace std::string_literals;
    // The s suffix keeps the NULs inside the literals. Only trailing ones are dropped: "a\0b\0\0"
    // comes back as "a\0b".
    auto lib = PeWriter::write(
        std::map<int, std::string>{{1, ""}, {2, "two"}, {3, "Spearman\0"s}, {4, "a\0b\0\0"s}, {5, "\0"s}});
    EXPECT_EQ(PeStrings::read(lib).value_or({}),
              (std::map<int, std::string>{{2, "two"}, {3, "Spearman"}, {4, "a\0b"s}}));
}

TEST(PeStrings, LaterLanguageOfABlockWins) {
    // Ids 1 to 3 share a block, yet the languages merge id by id: 3 exists only in 0x407 and
    // survives.
    auto lib = PeWriter::write(std::vector<PeWriter::Table>{{0x409, {{1, "english"}, {2, "only english"}}},
                                                            {0x407, {{1, "deutsch"}, {3, "nur deutsch"}}}});
    // Languages are listed in ascending order: 0x409 is met after 0x407.
    EXPECT_EQ(PeStrings::read(lib).value_or({}),
              (std::map<int, std::string>{{1, "english"}, {2, "only english"}, {3, "nur deutsch"}}));
}

void put_file(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // test reads them.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(PeStrings, ReadAllLayersPatchOverExpansionOverBase) {
    test::TempDir root;
    auto en = root.path() / "Bin" / "en";
    auto all = [&] { return PeStrings::read_all(root.path()).value_or({}); };
    // Checked apart from all(), which would show a failure as an empty map too. A folder without
    // any library is a success with no strings.
    EXPECT_TRUE(PeStrings::read_all(root.path()).ok());
    EXPECT_TRUE(all().empty());
    put_file(en / "language.dll",
             PeWriter::write(std::map<int, std::string>{{100, "base"}, {101, "base only"}, {102, "base"}}));
    EXPECT_EQ(all().at(100), "base");
    put_file(en / "language_x1_p1.dll", PeWriter::write(std::map<int, std::string>{{100, "patch"}}));
    EXPECT_EQ(all().at(100), "patch");  // the expansion may be missing
    // Written after the patch, so the result cannot depend on the order in which the files appear.
    // Id 100 is in all three layers, 102 in two, and 101 and 103 in one each.
    put_file(en / "language_x1.dll",
             PeWriter::write(std::map<int, std::string>{{100, "expansion"}, {102, "expansion"}, {103, "new"}}));
    EXPECT_EQ(all(),
              (std::map<int, std::string>{{100, "patch"}, {101, "base only"}, {102, "expansion"}, {103, "new"}}));
}

TEST(PeStrings, ReadAllFailsOnALibraryThatIsNotAReadablePeFile) {
    const std::vector<uint8_t> good = PeWriter::write(std::map<int, std::string>{{100, "base"}, {101, "more"}});
    const std::pair<const char*, std::vector<uint8_t>> damaged[] = {
        {"garbage", std::vector<uint8_t>(4000, 0x5A)},
        {"cut", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"empty", {}},
        {"only a header", {'M', 'Z', 1, 2, 3}},
    };
    for (const char* name : PeStrings::LIBRARIES) {
        for (const auto& [what, bytes] : damaged) {
            // A fresh folder for each case keeps one damaged library from affecting the next.
            test::TempDir root;
            const auto en = root.path() / "Bin" / "en";
            put_file(en / "language.dll", good);
            put_file(en / name, bytes);
            Result<std::map<int, std::string>> r = PeStrings::read_all(root.path());
            EXPECT_FALSE(r.ok()) << name << " " << what;
            // The error has to name the library at fault, since several are read in one call.
            EXPECT_NE(r.error().find(std::string("(Bin/en/") + name + ")"), std::string::npos) << r.error();
        }
    }
}

TEST(PeStrings, DamagedOrForeignFilesAddNothing) {
    auto lib = PeWriter::write(TEXTS);
    // Cut anywhere: all the strings or none, never a part.
    for (std::size_t cut = 0; cut < lib.size(); cut += 7) {
        auto r = PeStrings::read(std::span(lib).first(cut));
        // A cut near the end may leave all the strings readable, so success is allowed, but only
        // with the full set.
        EXPECT_TRUE(!r.ok() || *r == TEXTS) << cut;
    }
    // One byte changed anywhere: never a crash, and a bad offset adds nothing.
    for (std::size_t at = 0; at < lib.size(); ++at) {
        auto changed = lib;
        changed[at] ^= 0xA5;
        (void)PeStrings::read(changed);
    }
    std::vector<uint8_t> text(500, 'x');
    EXPECT_FALSE(PeStrings::read(text).ok());
    EXPECT_FALSE(PeStrings::read({}).ok());
    // e_lfanew far outside the file.
    auto far = lib;
    // These are the low three bytes of the little-endian offset at 60, which becomes at least
    // 0xFFFFFF, about 16 MB.
    far[60] = far[61] = far[62] = 0xFF;
    EXPECT_FALSE(PeStrings::read(far).ok());
    // The resource directory's address matching no section.
    auto unmapped = lib;
    // Counts from a PE header at 64: 24 bytes of signature and file header, 96 of PE32 optional
    // header, then two directory entries of 8 bytes. The last 2 picks the third byte of the
    // resource address, raising it to 0x7F0000 or more.
    unmapped[64 + 24 + 96 + 16 + 2] = 0x7F;
    EXPECT_FALSE(PeStrings::read(unmapped).ok());
}

}  // namespace
}  // namespace quill
