/*
 * Checks reading game files out of an installer that sits in an ISO image or an unpacked folder:
 * opening, lookup, copying, and the exact error texts for bad input. One game folder and one image
 * of it are built on first use and shared between tests, so a test that needs damage works on its
 * own copy. Damage is put in either while the installer and image are being made, or into the
 * bytes of a finished image. The installer's own blocks are tested apart from any disc, with small
 * programs put together in memory and given straight to read_program.
 */
#include "formats/iso_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/sha1.h"
#include "sample_art/disc_image_writer.h"
#include "sample_art/installer_writer.h"
#include "sample_art/lzma_encoder.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The standard fixes the output of mt19937 for a given seed, so each run gets the same bytes; only
// the low byte of each number is kept.
Bytes random_bytes(std::size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (uint8_t& c : b) c = static_cast<uint8_t>(rng());
    return b;
}

// A small game folder: a file of three copy blocks, a long one for limits,
// small ones sharing a chunk, names in mixed case.
struct Game {
    // The content is kept twice, on disk as input for the writers and in the map as the reference
    // that copies are compared with.
    test::TempDir dir;
    std::map<std::string, Bytes> files;

    Game() {
        // With copy blocks of 4 MiB (4,194,304 bytes) this is two full blocks and a last one of
        // 611,392 bytes.
        files["Data/stonecrown2_x1_p1.dat"] = random_bytes(9'000'000, 1);
        files["Data/pal_2.pal"] = Bytes{'J', 'A', 'S', 'C', '-', 'P', 'A', 'L'};
        files["Data/Slp/foak_nn.slp"] = random_bytes(5000, 2);
        files["Bin/en/language_x1_p1.dll"] = random_bytes(70000, 3);
        files["Sound/music/music1.mp3"] = random_bytes(300000, 4);
        // EXPECT is used because ASSERT returns from the function on failure, which a constructor
        // does not allow.
        for (const auto& [rel, bytes] : files)
            EXPECT_TRUE(Files::write_file(dir / rel,
                                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    }
    fs::path root() const { return dir.path(); }
};

const Game& game() {
    static const Game g;
    return g;
}

// The xorriso image of the game's installer, made once.
const fs::path& good_image() {
    // Declared before the image path so that the folder exists when the image is written into it,
    // and stays until the program ends.
    static test::TempDir dir;
    static const fs::path iso = [] {
        const fs::path p = dir / "disc.iso";
        EXPECT_TRUE(DiscImageWriter::write_installer_disc(game().root(), p, {}));
        return p;
    }();
    return iso;
}

// A file that is missing or over 1 GiB comes back as empty bytes, so a failed read shows up as a
// failed comparison with the expected content.
Bytes read_all(const fs::path& p) { return Files::read_bytes(p, std::size_t(1) << 30).value_or(Bytes{}); }

// A failed ASSERT here marks the test as failed but leaves only this helper; the calling test goes
// on.
void write_all(const fs::path& p, const Bytes& b) {
    ASSERT_TRUE(Files::write_file(p, std::string_view(reinterpret_cast<const char*>(b.data()), b.size())));
}

TEST(IsoSource, ReadsTheInstallerOfAnImageMadeByXorriso) {
    IsoSource iso;
    ASSERT_TRUE(iso.open(good_image())) << iso.error();
    EXPECT_EQ(iso.error(), "");
    EXPECT_EQ(IsoSource::quick_check(good_image()), "disc image");
    EXPECT_EQ(iso.entries().size(), game().files.size());
    EXPECT_EQ(iso.files().size(), game().files.size());
    EXPECT_FALSE(iso.files().count("data"));  // the folder entry, whose name ends in "\"
    // Lookup ignores case and takes both slashes, so these two spellings find Data/Slp/foak_nn.slp
    // and Data/pal_2.pal.
    EXPECT_TRUE(iso.has_file("DATA/SLP/FOAK_NN.SLP"));
    EXPECT_TRUE(iso.has_file("data\\pal_2.pal"));
    EXPECT_EQ(iso.size_of("Data/stonecrown2_x1_p1.dat"), 9'000'000u);
    // An unknown name has size 0 rather than an error, so a size of 0 alone does not show that a
    // file exists.
    EXPECT_EQ(iso.size_of("Data/graphics.drs"), 0u);

    test::TempDir out;
    for (const auto& [rel, bytes] : game().files) {
        std::vector<uint64_t> ticks;
        // The third argument is the byte limit, where 0 means the whole file. The callback gets
        // the running total after each block and returns true to go on.
        const Status s = iso.copy_to(rel, out / rel, 0, [&](uint64_t done) {
            ticks.push_back(done);
            return true;
        });
        ASSERT_TRUE(s) << rel << ": " << s.error();
        EXPECT_TRUE(read_all(out / rel) == bytes) << rel;
        // Data goes to a ".part" file beside the target first; after success only the finished
        // name may be left.
        EXPECT_FALSE(fs::exists(out / (rel + ".part"))) << rel;
        if (bytes.size() == 9'000'000u) {
            EXPECT_EQ(ticks, (std::vector<uint64_t>{4194304, 8388608, 9'000'000}));
        }
    }
    const Status missing = iso.copy_to("Data/graphics.drs", out / "x");
    EXPECT_EQ(missing.error(), "Data/graphics.drs is not on the disc");
}

TEST(IsoSource, QuickCheckLooksAtEightBytesOrTheFolder) {
    test::TempDir dir;
    EXPECT_EQ(IsoSource::quick_check(dir.path()), "");
    // One byte less than 40 sectors of 2048 bytes, and all zero.
    write_all(dir / "short.iso", Bytes(81919, 0));
    EXPECT_EQ(IsoSource::quick_check(dir / "short.iso"), "");
    // The first 40 sectors are enough for the quick check; the rest of the image is not needed.
    Bytes head = read_all(good_image());
    head.resize(81920);
    write_all(dir / "head.iso", head);
    EXPECT_EQ(IsoSource::quick_check(dir / "head.iso"), "disc image");
    // Sector 16 holds the first volume descriptor, whose bytes 1 to 5 spell CD001; changing the C
    // makes it something other than ISO 9660.
    head[16 * 2048 + 1] = 'X';
    write_all(dir / "head.iso", head);
    EXPECT_EQ(IsoSource::quick_check(dir / "head.iso"), "");
    // The program alone is not enough: the folder counts only once the data file is there too,
    // whatever the case, with "_" for "-" and with or without the ";1" suffix.
    write_all(dir / "SETUP.EXE;1", {});
    EXPECT_EQ(IsoSource::quick_check(dir.path()), "");
    write_all(dir / "Setup_1.bin", {});
    EXPECT_EQ(IsoSource::quick_check(dir.path()), "folder with the installer");
}

// Unpacked discs with each kind of block and names as a disc writes them.
TEST(IsoSource, ReadsUnpackedFoldersWithStoredAndLzmaBlocks) {
    // The list and the table each have their own compression setting, so the two loops cover all
    // four pairings.
    for (const bool list_lzma : {false, true}) {
        for (const bool table_lzma : {false, true}) {
            test::TempDir disc;
            InstallerWriter::Options o;
            o.list_lzma = list_lzma;
            o.table_lzma = table_lzma;
            ASSERT_TRUE(InstallerWriter::write(game().root(), disc.path(), o));
            // Renamed to upper case with a ";1" version suffix, the form in which ISO 9660 stores
            // names; open has to match them all the same.
            fs::rename(disc / "setup.exe", disc / "SETUP.EXE;1");
            fs::rename(disc / "setup-1.bin", disc / "SETUP_1.BIN;1");
            IsoSource iso;
            ASSERT_TRUE(iso.open(disc.path())) << iso.error();
            EXPECT_EQ(iso.files().size(), game().files.size());
            test::TempDir out;
            ASSERT_TRUE(iso.copy_to("bin/en/language_x1_p1.dll", out / "l.dll"));
            EXPECT_TRUE(read_all(out / "l.dll") == game().files.at("Bin/en/language_x1_p1.dll"));
        }
    }
    test::TempDir empty;
    IsoSource iso;
    EXPECT_EQ(iso.open(empty.path()).error(), "There is no setup.exe with setup-1.bin in this folder.");
    EXPECT_EQ(iso.error(), "There is no setup.exe with setup-1.bin in this folder.");
}

// One way to break a disc. With image set, the finished good image is patched and options and disc
// are not used; otherwise options shape the installer and disc changes its folder before the image
// is made.
struct Damage {
    const char* name;
    InstallerWriter::Options options;
    std::function<void(const fs::path& disc)> disc;
    std::function<void(Bytes& image)> image;
    std::string open_error;  // empty: opens, and the copy fails with copy_error
    std::string copy_error;
};

// Wraps a callback that sees each file's path and record, so a case can falsify one file's record
// and leave the others as they were.
InstallerWriter::Options edit(std::function<void(const std::string&, InstallerWriter::Record&)> f) {
    InstallerWriter::Options o;
    o.edit_record = std::move(f);
    return o;
}

// Stores a number low byte first: 0x01020304 becomes 04 03 02 01. It neither grows the buffer nor
// checks bounds, so at + 4 must not exceed its size.
void put32(Bytes& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(IsoSource, DamagedImagesSayWhatIsWrong) {
    InstallerWriter::Options old;
    old.version = "Inno Setup Setup Data (5.5.7)";
    // Image patches count from the volume descriptor at 16 * 2048 = 32768. Byte 129 is the high
    // byte of the sector size, so 4 turns 2048 into 1024. The root folder's record starts at 156,
    // with its first sector at +2 and its length at +10; 2u << 20 asks for a folder of 2 MiB.
    // Cases with an empty open error must open normally and fail only when the named file is
    // copied.
    const Damage cases[] = {
        {"not ISO 9660",
         {},
         {},
         [](Bytes& b) { b[16 * 2048 + 1] = 'X'; },
         "This is not an ISO disc image (ISO 9660).",
         ""},
        {"odd sector size",
         {},
         {},
         [](Bytes& b) { b[16 * 2048 + 129] = 4; },
         "The disc image has an unusual sector size.",
         ""},
        {"root folder over its cap",
         {},
         {},
         [](Bytes& b) { put32(b, 16 * 2048 + 156 + 10, 2u << 20); },
         "The disc image's root folder is too large to be read.",
         ""},
        {"root folder outside the image",
         {},
         {},
         [](Bytes& b) { put32(b, 16 * 2048 + 156 + 2, 0xFFFFFFF0u); },
         "The disc image is damaged: its root folder lies outside the image.",
         ""},
        {"no installer",
         {},
         [](const fs::path& d) { fs::remove(d / "setup-1.bin"); },
         {},
         "This disc image does not hold the Stonecrown installer (setup.exe and setup-1.bin).",
         ""},
        {"another version",
         old,
         {},
         {},
         "This installer (Inno Setup Setup Data (5.5.7)) is not supported yet; only Inno Setup Setup Data (5.4.2). "
         "Install the game on a computer and import the game folder instead.",
         ""},
        {"compressed record",
         edit([](const std::string& rel, auto& r) { r.flags |= rel == "Data/pal_2.pal" ? 128 : 0; }),
         {},
         {},
         "",
         "Data/pal_2.pal is stored compressed on this disc; not supported"},
        {"record on another disc",
         edit([](const std::string& rel, auto& r) { r.slice = rel == "Data/pal_2.pal"; }),
         {},
         {},
         "",
         "Data/pal_2.pal is on another disc"},
        {"chunk not where listed",
         edit([](const std::string& rel, auto& r) { r.co += rel == "Data/pal_2.pal" ? 1 : 0; }),
         {},
         {},
         "",
         "Data/pal_2.pal: the file's data was not where the list says"},
        {"offset past the data file",
         edit([](const std::string& rel, auto& r) {
             // This is 2^64 - 3, so adding the file's 8 bytes wraps round to 5. A plain check of
             // offset plus size against the length would pass; the bounds check has to hold
             // without that sum.
             if (rel == "Data/pal_2.pal") r.fo = ~uint64_t(0) - 2;
         }),
         {},
         {},
         "",
         "Data/pal_2.pal: the disc image ends too early"},
        {"data file cut short",
         {},
         [](const fs::path& d) { fs::resize_file(d / "setup-1.bin", 4'000'000); },
         {},
         "",
         "Data/stonecrown2_x1_p1.dat: the disc image ends too early"},
        {"checksum",
         edit([](const std::string& rel, auto& r) { r.sha1[3] ^= rel == "Data/pal_2.pal" ? 1 : 0; }),
         {},
         {},
         "",
         "Data/pal_2.pal was damaged (the checksum does not match); the image may be incomplete"},
    };
    test::TempDir dir;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / "damaged.iso";
        if (c.image) {
            Bytes b = read_all(good_image());
            c.image(b);
            write_all(path, b);
        } else {
            // The callback runs on the installer's folder before it is packed, so the image itself
            // is well formed and only its content is damaged.
            ASSERT_TRUE(DiscImageWriter::write_installer_disc(game().root(), path, c.options, c.disc));
        }
        IsoSource iso;
        const Status opened = iso.open(path);
        if (!c.open_error.empty()) {
            EXPECT_EQ(opened.error(), c.open_error);
            EXPECT_EQ(iso.error(), c.open_error);
            continue;
        }
        ASSERT_TRUE(opened) << opened.error();
        // The file name is taken from the expected message, up to the first colon or space:
        // "Data/pal_2.pal is on another disc" gives "Data/pal_2.pal". A test file with a space in
        // its path would break this.
        const std::string rel = c.copy_error.substr(0, c.copy_error.find_first_of(": "));
        const fs::path dest = dir / "out" / rel;
        EXPECT_EQ(iso.copy_to(rel, dest).error(), c.copy_error);
        // No failed copy may leave a file under the final name, where it would look complete.
        EXPECT_FALSE(fs::exists(dest));
        if (std::string(c.name) == "checksum") {
            EXPECT_FALSE(fs::exists(dest.string() + ".part"));
        }
        // Several cases copy the same file, so leftovers, including a possible ".part", are
        // cleared before the next one.
        fs::remove_all(dir / "out");
    }
    IsoSource iso;
    EXPECT_EQ(iso.open(dir / "nothing.iso").error(), "The disc image cannot be opened.");
}

TEST(IsoSource, LimitedCopiesStopsAndResumes) {
    IsoSource iso;
    ASSERT_TRUE(iso.open(good_image()));
    test::TempDir out;
    const std::string music = "Sound/music/music1.mp3";
    const Bytes& whole = game().files.at(music);
    ASSERT_TRUE(iso.copy_to(music, out / "m.mp3", 1000));
    EXPECT_TRUE(read_all(out / "m.mp3") == Bytes(whole.begin(), whole.begin() + 1000));
    // A limit above the file's 300,000 bytes is no error and gives the whole file.
    ASSERT_TRUE(iso.copy_to(music, out / "m2.mp3", 6'000'000));
    EXPECT_TRUE(read_all(out / "m2.mp3") == whole);

    const std::string rules = "Data/stonecrown2_x1_p1.dat";
    // The callback says yes at 4,194,304 and no at 8,388,608, so the copy stops after two blocks,
    // and exactly these stay in the ".part" file.
    const Status stopped = iso.copy_to(rules, out / "r.dat", 0, [](uint64_t done) { return done < 5'000'000; });
    EXPECT_EQ(stopped.error(), "stopped");
    EXPECT_FALSE(fs::exists(out / "r.dat"));
    EXPECT_EQ(fs::file_size(out / "r.dat.part"), 8388608u);
    // Runs with the ".part" file of the stopped copy still in place; the result must be whole and
    // the ".part" file gone.
    ASSERT_TRUE(iso.copy_to(rules, out / "r.dat"));
    EXPECT_TRUE(read_all(out / "r.dat") == game().files.at(rules));
    EXPECT_FALSE(fs::exists(out / "r.dat.part"));
}

// A program file put together from the two blocks' contents.
Bytes program_of(const Bytes& list, const Bytes& table, uint8_t list_method = 0) {
    Bytes p(1000, 0x90);
    const uint8_t id[12] = {114, 68, 108, 80, 116, 83, 205, 230, 215, 123, 11, 42};
    std::memcpy(p.data() + 100, id, 12);
    put32(p, 132, 1000);
    Bytes version(64, 0);
    std::memcpy(version.data(), IsoSource::SUPPORTED, std::strlen(IsoSource::SUPPORTED));
    p.insert(p.end(), version.begin(), version.end());
    // Cuts the body into pieces of up to 4096 bytes, each after 4 zero bytes, behind a 9-byte
    // header: 4 zero bytes, the stored size, the method. The size counts the piece prefixes too,
    // so a body of 5000 bytes is stored as 5008. An empty body gives a bare header with size 0.
    auto block = [&p](const Bytes& body, uint8_t method) {
        Bytes stored;
        for (std::size_t at = 0; at < body.size(); at += 4096) {
            stored.insert(stored.end(), 4, 0);
            stored.insert(stored.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                          body.begin() + static_cast<std::ptrdiff_t>(std::min(body.size(), at + 4096)));
        }
        const std::size_t at = p.size();
        p.insert(p.end(), 9, 0);
        put32(p, at + 4, static_cast<uint32_t>(stored.size()));
        p[at + 8] = method;
        p.insert(p.end(), stored.begin(), stored.end());
    };
    block(list_method == 1 ? LzmaEncoder::encode(list) : list, list_method);
    block(table, 0);
    return p;
}

// Builds one file entry: nine texts, each with a 4-byte length in front, of which only the first
// is filled, then 20 zero bytes and the index of the file's table record. That is 60 bytes plus
// the path, so 80 for the 20 characters of the first path below.
Bytes list_entry(const std::string& dest, uint32_t index) {
    Bytes b;
    auto text = [&b](const std::string& s) {
        // The buffer grows first because put32 writes only into bytes that exist.
        b.resize(b.size() + 4);
        put32(b, b.size() - 4, static_cast<uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    };
    text(dest);
    for (int i = 0; i < 8; ++i) text("");
    b.resize(b.size() + 20, 0);
    b.resize(b.size() + 4);
    put32(b, b.size() - 4, index);
    return b;
}

TEST(IsoSource, InstallerBlocksAreCheckedBeforeTheyAreTrusted) {
    Bytes list = list_entry("{app}\\Data\\pal_2.pal", 0);
    const Bytes second = list_entry("{app}\\Data\\Slp\\..\\..\\..\\escape.txt", 1);
    list.insert(list.end(), second.begin(), second.end());
    // Bytes after the last entry that are not an entry themselves; the list must still yield its
    // two files.
    list.resize(list.size() + 16, 0xAA);
    // Two records of 74 bytes, one for each index used in the list.
    const Bytes table(2 * 74, 0);
    {
        IsoSource iso;
        ASSERT_TRUE(iso.read_program(program_of(list, table, 1))) << iso.error();
        EXPECT_EQ(iso.files().size(), 2u);
        // A name from the installer is a key only, whatever it spells.
        EXPECT_TRUE(iso.files().count("data/slp/../../../escape.txt"));
    }
    struct Case {
        const char* name;
        Bytes program;
        std::string error;
    };
    Bytes no_sig = program_of(list, table);
    // The first id byte is 114, the letter r, so this makes it 115 and the id is no longer found.
    no_sig[100] = 'r' + 1;
    Bytes zero_offset = program_of(list, table);
    put32(zero_offset, 132, 0);
    Bytes near_end = program_of(list, table);
    // Leaves 70 bytes: 64 for the version and 6 more, too few for a 9-byte block header.
    put32(near_end, 132, static_cast<uint32_t>(near_end.size() - 70));
    Bytes bad_method = program_of(list, table);
    // The list block starts at 1064 with its method at +8; the blocks here use 0 for stored and 1
    // for LZMA, so 2 is unknown.
    bad_method[1000 + 64 + 8] = 2;
    Bytes over_cap = program_of(list, table);
    // Sets the list block's stored size, at +4 in its header, to one byte more than 16 MiB.
    put32(over_cap, 1000 + 64 + 4, (16u << 20) + 1);
    Bytes cut_list = list;
    // Drops the 16 trailing bytes and the last 30 of the second entry, so the list ends among that
    // entry's empty texts.
    cut_list.resize(list.size() - 16 - 30);
    const Case cases[] = {
        {"no offset table", no_sig, "This is not an Inno Setup installer."},
        {"setup data at 0", zero_offset, "The installer's file list was not found."},
        {"setup data too close to the end", near_end, "The installer's file list was not found."},
        {"unknown method", bad_method, "The installer's file list could not be unpacked."},
        {"block over its cap", over_cap, "The installer's file list could not be unpacked."},
        {"list cut inside an entry", program_of(cut_list, table), "The installer's file list could not be unpacked."},
        {"list cut, LZMA", program_of(cut_list, table, 1), "The installer's file list could not be unpacked."},
        {"empty table", program_of(list, {}), "The installer's data table has an unexpected layout."},
        {"table not of whole records", program_of(list, Bytes(75, 0)),
         "The installer's data table has an unexpected layout."},
        {"indices past the table", program_of(list, Bytes(74, 0)), ""},
        {"no files", program_of(Bytes(300, 0x41), table), "No game files were found in the installer."},
        {"short program", Bytes(30, 0), "This is not an Inno Setup installer."},
    };
    for (const Case& c : cases) {
        IsoSource iso;
        const Status s = iso.read_program(c.program);
        // Only the case with a one-record table has no error: index 0 is valid and index 1 is past
        // the end, so that entry is left out and one file remains.
        if (c.error.empty()) {
            EXPECT_TRUE(s) << c.name << ": " << s.error();
            EXPECT_EQ(iso.files().size(), 1u) << c.name;
        } else {
            EXPECT_EQ(s.error(), c.error) << c.name;
        }
    }
}

TEST(IsoSource, AnOversizedProgramFileIsNotRead) {
    test::TempDir disc;
    {
        // Both files must exist, or open would report a missing installer before it looks at the
        // size; resize_file also needs a file to work on.
        std::ofstream(disc / "setup.exe").close();
        std::ofstream(disc / "setup-1.bin").close();
    }
    // One byte over 64 MiB, the smallest size past that limit.
    fs::resize_file(disc / "setup.exe", (64u << 20) + 1);  // sparse: nothing is written
    IsoSource iso;
    EXPECT_EQ(iso.open(disc.path()).error(), "The installer's setup.exe is too large to be read.");
}

}  // namespace
}  // namespace quill
