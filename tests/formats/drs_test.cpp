/*
 * Builds small DRS archives with DrsWriter, opens them through Drs::open or Drs::from_bytes, and
 * checks lookups, tag decoding, the order of duplicates and the refusal of broken files. The tests
 * that damage an archive patch 32-bit fields in the writer's bytes. They count on a 64-byte header
 * with the table count at 56, then 12-byte table records (tag, list offset, file count) and
 * 12-byte entries with the offset at +4, so a change of layout breaks these positions too.
 */
#include "formats/drs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/drs_writer.h"
#include "support/sprite_fixtures.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

using Bytes = std::vector<uint8_t>;
using test::put32;

Bytes text_bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The empty slp 12 is there so that an empty resource can be told from an absent one: get_file
// gives no bytes for both, and only has() separates them.
DrsWriter sample_writer() {
    DrsWriter w;
    w.add("bina", 50500, text_bytes("JASC-PAL"));
    w.add("slp", 3405, Bytes(300, 7));
    w.add("wav", 50313, text_bytes("RIFF"));
    w.add("slp", 12, {});
    w.add("bina", 60001, text_bytes("(defrule)"));
    return w;
}

TEST(Drs, RoundTripFromFileAndMemory) {
    test::TempDir dir;
    const auto path = dir / "graphics.drs";
    ASSERT_TRUE(sample_writer().write(path));
    auto from_file = Drs::open(path);
    auto from_memory = Drs::from_bytes(sample_writer().bytes());
    ASSERT_TRUE(from_file && from_memory);
    EXPECT_EQ(from_file->path(), path);
    for (const Drs* drs : {&*from_file, &*from_memory}) {
        EXPECT_EQ(drs->file_count(), 5u);
        EXPECT_EQ(drs->get_file("bina", 50500), text_bytes("JASC-PAL"));
        EXPECT_EQ(drs->get_file("slp", 3405), Bytes(300, 7));
        EXPECT_EQ(drs->get_file("wav", 50313), text_bytes("RIFF"));
        EXPECT_TRUE(drs->has("slp", 12));
        EXPECT_TRUE(drs->get_file("slp", 12).empty());
        EXPECT_EQ(drs->ids("bina"), (std::vector<uint32_t>{50500, 60001}));
        // Absent resources: wrong type, wrong id, ids that cannot exist.
        EXPECT_FALSE(drs->has("wav", 3405));
        EXPECT_FALSE(drs->has("slp", -1));
        EXPECT_FALSE(drs->has("slp ", 3405));
        EXPECT_TRUE(drs->get_file("slp", 99).empty());
    }
    // Moving keeps the open file usable.
    Drs moved = std::move(*from_file);
    EXPECT_EQ(moved.get_file("wav", 50313), text_bytes("RIFF"));
}

TEST(Drs, TypeTagsAreStoredBackwards) {
    const Bytes bytes = sample_writer().bytes();
    // Table records are 12 bytes apart, so the tags sit at 64, 76 and 88. A short name is padded
    // with spaces before it is reversed: "slp" becomes "slp " and is stored as " pls".
    EXPECT_EQ(std::string(bytes.begin() + 64, bytes.begin() + 68), "anib");
    EXPECT_EQ(std::string(bytes.begin() + 76, bytes.begin() + 80), " pls");
    EXPECT_EQ(std::string(bytes.begin() + 88, bytes.begin() + 92), " vaw");
    // Padding is dropped at either end of the name but kept inside it: " a b" reads backwards as
    // "b a ", which gives "b a".
    const std::pair<std::string, std::string> tags[] = {
        {"anib", "bina"}, {" pls", "slp"}, {"pls ", "slp"}, {" vaw", "wav"}, {"    ", ""}, {" a b", "b a"},
    };
    for (const auto& [stored, name] : tags) {
        const Bytes tag(stored.begin(), stored.end());
        EXPECT_EQ(Drs::type_name(std::span<const uint8_t, 4>(tag.data(), 4)), name) << stored;
    }
}

TEST(Drs, LaterDuplicateWins) {
    DrsWriter w;
    w.add("slp", 5, text_bytes("first"));
    w.add("wav", 5, text_bytes("sound"));
    w.add("slp", 5, text_bytes("second"));
    // " slp" is a table of its own, after the first, whose tag ("pls ") also
    // reads as "slp": order among tables counts, not the order of adding.
    w.add(" slp", 6, text_bytes("last table"));
    w.add("slp", 6, text_bytes("first table"));
    // Id 5 now stands in both tables that read as slp, and the entry in the later table hides
    // those in the first. The wav entry stays visible because the type is part of the key.
    w.add(" slp", 5, text_bytes("third"));
    auto drs = Drs::from_bytes(w.bytes());
    ASSERT_TRUE(drs);
    EXPECT_EQ(drs->get_file("slp", 5), text_bytes("third"));
    EXPECT_EQ(drs->get_file("slp", 6), text_bytes("last table"));
    EXPECT_EQ(drs->get_file("wav", 5), text_bytes("sound"));
}

TEST(Drs, EntriesPastTheEndFailTheOpen) {
    DrsWriter w;
    w.add("slp", 1, text_bytes("keep"));
    w.add("slp", 2, text_bytes("lost"));
    w.add("slp", 3, text_bytes("cut!"));
    const Bytes whole = w.bytes();
    const std::size_t list = 64 + 12;
    Bytes cut = whole;
    cut.resize(cut.size() - 2);  // the last entry runs past the end
    Bytes moved = whole;
    put32(moved, list + 12 + 4, 0xFFFFFFF0u);  // entry 2's offset past the end
    for (const auto& [bytes, want] :
         {std::pair{cut, "1 file lies past the end"}, {moved, "1 file lies past the end"}}) {
        auto drs = Drs::from_bytes(bytes);
        EXPECT_FALSE(drs);
        EXPECT_NE(drs.error().find(want), std::string::npos) << drs.error();
    }
    test::TempDir dir;
    const auto path = dir / "graphics.drs";
    ASSERT_TRUE(w.write(path));
    std::filesystem::resize_file(path, whole.size() - 10);
    auto drs = Drs::open(path);
    EXPECT_FALSE(drs);
    EXPECT_NE(drs.error().find(path.string()), std::string::npos) << drs.error();
    EXPECT_NE(drs.error().find("cut short"), std::string::npos) << drs.error();
}

TEST(Drs, DamagedIndexFailsTheOpen) {
    const Bytes good = sample_writer().bytes();
    auto damaged = [&](std::size_t at, uint32_t v) {
        Bytes b = good;
        put32(b, at, v);
        return b;
    };
    // 1000 tables would need 12000 bytes. The huge counts also test the arithmetic: 0x40000000 *
    // 12 is 0x300000000, which would wrap to 0 in 32 bits. "list outside" leaves four bytes for
    // bina's two 12-byte entries.
    const std::pair<std::string, Bytes> cases[] = {
        {"too short", Bytes(good.begin(), good.begin() + 63)},
        {"too many tables", damaged(56, 1000)},
        {"huge table count", damaged(56, 0xFFFFFFFFu)},
        {"list outside", damaged(64 + 4, static_cast<uint32_t>(good.size() - 4))},
        {"too many files", damaged(64 + 8, 0x40000000u)},
    };
    for (const auto& [name, bytes] : cases) {
        auto drs = Drs::from_bytes(bytes);
        EXPECT_FALSE(drs) << name;
        EXPECT_FALSE(drs.error().empty()) << name;
    }
    EXPECT_TRUE(Drs::from_bytes(damaged(56, 0)));  // no tables is an empty archive
}

TEST(Drs, FilesThatCannotBeOpened) {
    test::TempDir dir;
    auto missing = Drs::open(dir / "missing.drs");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing.drs"), std::string::npos);
    EXPECT_FALSE(Drs::open(dir.path()));
    const auto fifo = dir / "pipe.drs";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so
    // Drs::open must refuse it without waiting.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(Drs::open(fifo));
}

TEST(Drs, FileCutShortAfterOpeningReadsAsEmpty) {
    test::TempDir dir;
    const auto path = dir / "sounds.drs";
    ASSERT_TRUE(sample_writer().write(path));
    auto drs = Drs::open(path);
    ASSERT_TRUE(drs);
    // The records alone take 64 + 3 * 12 + 5 * 12 = 160 bytes, so 150 leaves no room for the
    // payloads. The index was accepted while the file was whole, so the loss can only show when
    // get_file reads.
    std::filesystem::resize_file(path, 150);
    EXPECT_TRUE(drs->get_file("slp", 3405).empty());
    EXPECT_TRUE(drs->get_file("wav", 50313).empty());
}

}  // namespace
}  // namespace quill
