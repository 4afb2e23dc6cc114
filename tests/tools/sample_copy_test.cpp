/*
 * Runs the output of the make_sample_copy tool through the project's readers: archives, sprites,
 * language libraries, rules file, scripts, sounds and disc image. The fixture's tests work on one
 * copy of the game folder, obtained through SampleCopy::shared(), which they must not change; runs
 * with output of their own write into _tmp. Several helpers, such as the sprite command walker,
 * the MPEG frame walker and the script preprocessor, take the formats apart on their own, so they
 * do not depend on the decoders they stand beside. The tables of names and numbers state what the
 * import looks for.
 */
#include "support/sample_copy.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ai_parser.h"
#include "engine/ascii.h"
#include "engine/files.h"
#include "engine/sha1.h"
#include "formats/dat_reader.h"
#include "formats/drs.h"
#include "formats/iso_source.h"
#include "formats/pe_strings.h"
#include "formats/slp.h"
#include "formats/slp_command.h"
#include "importer/rules_builder.h"
#include "sample_art/disc_image_writer.h"
#include "sample_art/sample_ids.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

const char* const REQUIRED[] = {"Data/stonecrown2_x1_p1.dat",
                                "Data/graphics.drs",
                                "Data/interfac.drs",
                                "Data/terrain.drs",
                                "Data/sounds.drs",
                                "Data/sounds_x1.drs",
                                "Data/gamedata_x1.drs",
                                "Data/blendomatic_x1.dat",
                                "Data/pal_2.pal",
                                "Data/pal_4.pal",
                                "Data/Slp/foak_nn.slp",
                                "Data/Slp/fpin_nn.slp",
                                "Bin/en/language.dll"};

// The sound names the import copies, in its order.
const char* const SOUNDS[] = {"SWORD1",  "SWORD2", "SWORD3", "SWORD4",   "SWORD5",   "SWORD6",  "SWORD7",  "ARROW1",
                              "ARROW2",  "ARROW3", "ARROW4", "ARROW5",   "DAGGER1",  "DAGGER2", "DAGGER3", "GRUNT1",
                              "GRUNT2",  "GRUNT3", "DEATH1", "DEATH2",   "DEATH3",   "DEATH4",  "DEATH5",  "DEATH6",
                              "FDIE1",   "FDIE3",  "FDIE4",  "WOLFF1",   "WOLFF2",   "WOLFF3",  "HITWALL", "EXP1",
                              "EXP2",    "CHOPS1", "CHOPS2", "CHOPS3",   "ORE1",     "ORE2",    "ORE3",    "GATHER1",
                              "GATHER2", "FARM1",  "FARM2",  "FARM3",    "HAMMER1",  "HAMMER2", "HAMMER3", "FALL1",
                              "READY",   "READYM", "MDONE",  "CONVERT1", "CONVERT2", "PUPRELIC"};

// Sprites the base stage cuts from graphics.drs by number, with the frames
// each must hold at least.
const std::pair<int, int> BASE_SPRITES[] = {
    {1484, 5}, {1392, 5}, {1479, 5}, {1388, 5}, {1536, 5}, {1883, 5}, {1552, 5}, {1879, 5}, {2592, 5}, {4602, 5},
    {1545, 5}, {1884, 5}, {1560, 5}, {1880, 5}, {2589, 5}, {2573, 5}, {1512, 5}, {1876, 5}, {1496, 5}, {1874, 5},
    {1476, 5}, {1385, 5}, {1518, 5}, {1421, 5}, {3575, 5}, {3569, 5}, {1048, 5}, {1038, 5}, {1044, 5}, {1041, 5},
    {12, 5},   {2, 5},    {8, 5},    {5, 5},    {1185, 5}, {1175, 5}, {1181, 5}, {1178, 5}, {1654, 5}, {1644, 5},
    {1650, 5}, {1647, 5}, {997, 5},  {987, 5},  {993, 5},  {990, 5},  {673, 5},  {663, 5},  {669, 5},  {666, 5},
    {1640, 5}, {1636, 5}, {1629, 5}, {1635, 5}, {1632, 5}, {2559, 5}, {3577, 5}, {2555, 5}, {2557, 5}, {2556, 5},
    {3596, 1}, {3595, 1}, {4612, 1}, {4611, 1}, {3594, 1}, {4610, 1}, {891, 1},  {3605, 1}, {3601, 1}, {4621, 1},
    {4617, 1}, {3597, 1}, {4613, 1}, {900, 1},  {3617, 1}, {3613, 1}, {4633, 1}, {4629, 1}, {3609, 1}, {4625, 1},
    {912, 1},  {3473, 1}, {3469, 1}, {4645, 1}, {4641, 1}, {3465, 1}, {4637, 1}, {924, 1},  {889, 1},  {892, 1},
    {904, 1},  {916, 1},  {920, 1},  {2232, 1}, {130, 1},  {738, 1},  {3504, 1}, {3492, 1}, {2652, 1}, {2664, 1},
    {2538, 1}, {2546, 1}, {928, 1},  {929, 1},  {930, 1},  {2098, 1}, {3405, 2}, {236, 1},  {237, 1},  {238, 1},
    {239, 1},  {362, 1},  {363, 1},  {364, 1},  {1034, 1}, {2560, 1}, {4479, 1}, {4500, 1}, {3812, 1}, {3803, 1},
    {416, 1}};

// The terrains the terrain stage extracts.
constexpr int TERRAINS[] = {0, 1, 2, 3, 4, 6, 9, 10, 11, 12, 13, 22, 23};

// make_sample_copy's exit status.
int run_tool(const std::vector<std::string>& args) { return test::ToolRun::run("make_sample_copy", args).status; }

// A file that cannot be opened reads as an empty vector, with no error of its own.
std::vector<uint8_t> bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> inflate_raw(const std::vector<uint8_t>& packed) {
    z_stream z{};
    // Window bits of -15 ask zlib for a raw deflate stream, with no header or checksum, and the
    // full 32 KiB window.
    if (inflateInit2(&z, -15) != Z_OK) return {};
    std::vector<uint8_t> out;
    std::vector<uint8_t> chunk(1 << 20);
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    int rc = Z_OK;
    // Runs while inflate makes progress. A stream cut short ends with Z_BUF_ERROR once its input
    // is used up, so the loop cannot hang on it.
    while (rc == Z_OK) {
        z.next_out = chunk.data();
        z.avail_out = uInt(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        // avail_out is the room left over, so with 1000000 of the 1048576 bytes unused just 48576
        // are appended.
        out.insert(out.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(chunk.size() - z.avail_out));
    }
    inflateEnd(&z);
    // Partial output is thrown away: the caller gets the whole stream or nothing.
    return rc == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

// Counts the command kinds of a sprite by walking its rows, independently
// of the decoder; `next_byte` counts the forms whose count follows the
// command byte.
struct CommandCount {
    std::array<int, SLP_COMMAND_KINDS> kinds{};
    int next_byte = 0;
    // Cleared on the first read past the end or unknown command and never set again; the counts
    // are then incomplete.
    bool ok = true;

    void add(SlpCommand k) { ++kinds[std::size_t(k)]; }

    void sprite(const std::vector<uint8_t>& b) {
        // Little-endian read with a bounds check; past the end it clears ok and gives 0, which
        // makes the loops below stop.
        auto u32 = [&](std::size_t at) -> uint32_t {
            if (at + 4 > b.size()) return ok = false, 0;
            return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
        };
        const uint32_t frames = u32(4);
        for (uint32_t f = 0; f < frames && ok; ++f) {
            // A 32-byte file header is followed by 32 bytes per frame, with the command table's
            // position at offset 0, the outline table's at 4 and the height at 20. For frame 1
            // that is bytes 64, 68 and 84.
            const uint32_t commands = u32(32 + 32 * f), outline = u32(36 + 32 * f), height = u32(52 + 32 * f);
            for (uint32_t y = 0; y < height && ok; ++y) {
                // 0x8000 in either 16-bit half of the outline word marks a row with nothing drawn,
                // so its commands are not walked.
                if (u32(outline + 4 * y) & 0x80008000u) continue;
                row(b, u32(commands + 4 * y));
            }
        }
    }

    void row(const std::vector<uint8_t>& b, std::size_t at) {
        auto next = [&]() -> int {
            if (at >= b.size()) return ok = false, 0;
            return b[at++];
        };
        // A turn takes at least one byte, so a row without its end mark stops at the end of the
        // data at the latest; the guard may cut it off sooner, after 100000 commands.
        for (int guard = 0; ok && guard < 100000; ++guard) {
            const int v = next();
            const int nibble = v >> 4;
            // The count sits in the high nibble, or in the next byte when the nibble is 0: 0x37
            // counts 3, while 0x07 0x20 counts 32.
            auto counted = [&](SlpCommand k) {
                add(k);
                if (nibble) return nibble;
                ++next_byte;
                return next();
            };
            // Tested first, since 0x0F fits none of the kinds below and would end up as an error.
            if (v == 0x0F) return add(SlpCommand::EndOfRow);
            if ((v & 3) == 0) {
                // The low two bits select the kind and the upper six hold the length: 0x14 means
                // that five colour bytes follow, and they are stepped over unread.
                add(SlpCommand::ColourList);
                at += std::size_t(v >> 2);
            } else if ((v & 3) == 1) {
                add(SlpCommand::Skip);
                if ((v >> 2) == 0) ++next_byte, next();
            } else if ((v & 15) == 2) {
                add(SlpCommand::BigColourList);
                // The length has twelve bits, the nibble above the next byte: 0x12 0x05 is 1 * 256
                // + 5 = 261. next() moves at past the length byte before the sum is added, so the
                // colours are counted from behind it.
                at += std::size_t(nibble * 256 + next());
            } else if ((v & 15) == 3) {
                add(SlpCommand::BigSkip);
                next();
            } else if ((v & 15) == 6) {
                at += std::size_t(counted(SlpCommand::PlayerColourList));
            } else if ((v & 15) == 7 || (v & 15) == 10) {
                // The count byte, if there is one, comes before the colour, so counted() must run
                // before the next() that takes the colour.
                counted((v & 15) == 7 ? SlpCommand::Fill : SlpCommand::PlayerColourFill);
                next();
            } else if ((v & 15) == 11) {
                counted(SlpCommand::Shadow);
            } else if ((v & 15) == 14) {
                // Here the high nibble picks the command: 4 and 6 outline one pixel, 5 and 7 a run
                // whose length is the next byte.
                if (nibble == 4 || nibble == 6) add(SlpCommand::Outline);
                else if (nibble == 5 || nibble == 7) add(SlpCommand::OutlineSpan), next();
                else add(SlpCommand::ExtendedNoop);
            } else {
                // Reached by bytes with low nibble 15 other than 0x0F; their length is unknown, so
                // the walk cannot go on.
                ok = false;
            }
        }
    }
};

// Seconds of audio in an MPEG layer III stream, walking frame headers from
// the start; -1 when a header is broken before the end.
double mp3_seconds(const std::vector<uint8_t>& b) {
    // Row 0 is MPEG-1, row 1 the lower-rate MPEG-2. The zeros at 0 and 15 stand for bit rates that
    // give no frame length, and the walk gives up on them.
    static const int KBPS[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int RATES[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};
    std::size_t at = 0;
    double seconds = 0;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF || (b[at + 1] & 0xE6) != 0xE2) return -1;  // sync, layer III
        const int mpeg2 = (b[at + 1] & 0x08) ? 0 : 1;
        const int kbps = KBPS[mpeg2][b[at + 2] >> 4], rate_index = (b[at + 2] >> 2) & 3;
        if (kbps == 0 || rate_index == 3) return -1;
        const int rate = RATES[mpeg2][rate_index];
        // Frame length in bytes, rounded down, plus one when the padding bit is set. At 128 kbps
        // and 44100 Hz, 144 * 128000 / 44100 gives 417, or 418 with padding, and the frame plays
        // for 1152 / 44100, about 0.026 seconds.
        at += std::size_t((mpeg2 ? 72 : 144) * kbps * 1000 / rate + ((b[at + 2] >> 1) & 1));
        seconds += (mpeg2 ? 576.0 : 1152.0) / rate;
    }
    return seconds;
}

bool riff_wave(const std::vector<uint8_t>& b) {
    // The size test comes first and guards the slices. More than 44 bytes means that something
    // follows the usual header length.
    return b.size() > 44 && std::string(b.begin(), b.begin() + 4) == "RIFF" &&
           std::string(b.begin() + 8, b.begin() + 12) == "WAVE";
}

// Script text with the directives applied for one set of defines.
std::string preprocess(const std::string& text, const std::set<std::string>& defines) {
    // A stack of nested conditions whose bottom entry is the unconditional text; the top says
    // whether the current line is kept.
    std::vector<bool> keep{true};
    std::string out, line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '#') {
            std::istringstream words(line.substr(first));
            std::string word, arg;
            words >> word >> arg;
            while (!arg.empty() && (arg.back() == '\r')) arg.pop_back();
            // A block opened inside a dropped one stays dropped, whatever its own test says. #else
            // turns the top around under the same limit: with the entry below it false, the branch
            // stays false too.
            if (word == "#load-if-defined") keep.push_back(keep.back() && defines.count(arg));
            else if (word == "#load-if-not-defined") keep.push_back(keep.back() && !defines.count(arg));
            else if (word == "#else") keep.back() = (keep.size() > 1 ? keep[keep.size() - 2] : true) && !keep.back();
            else if (word == "#end-if" && keep.size() > 1) keep.pop_back();
            continue;
        }
        if (keep.back()) out += line + "\n";
    }
    return out;
}

// The head words of the top-level forms, and the script names of the plain loads.
void forms(const std::string& text, int& rules, std::vector<std::string>& loads) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ';') {
            // Skips to the line's end, so brackets and quotes in a comment do not disturb the
            // depth; text in quotes is passed over the same way.
            i = text.find('\n', i);
            if (i == std::string::npos) return;
        } else if (c == '"') {
            i = text.find('"', i + 1);
            if (i == std::string::npos) return;
        } else if (c == '(') {
            // depth rises for each bracket, but a head word is read just at depth 0, so forms
            // nested in a rule do not count.
            if (depth++ == 0) {
                const std::size_t end = text.find_first_of(" \t\r\n()", i + 1);
                const std::string head = text.substr(i + 1, end - i - 1);
                if (head == "defrule") ++rules;
                // An exact match, so a load-random form adds nothing. For (load "Name") the text
                // between the next two quotes is taken.
                if (head == "load") {
                    const std::size_t a = text.find('"', end), b = text.find('"', a + 1);
                    loads.push_back(text.substr(a + 1, b - a - 1));
                }
            }
        } else if (c == ')') {
            --depth;
        }
    }
}

class SampleCopyTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so a copy that could not be made is reported with
    // its error and not as many missing files.
    void SetUp() override { ASSERT_TRUE(test::SampleCopy::shared().ok()) << test::SampleCopy::shared().error(); }
    static const fs::path& game() { return test::SampleCopy::shared().game(); }
    static const JsonValue& record() {
        // Inflated and parsed once, on first use, then shared by the tests that call record().
        static const JsonValue r = [] {
            DatReader reader;
            return reader.read(inflate_raw(bytes_of(game() / "Data/stonecrown2_x1_p1.dat")));
        }();
        return r;
    }
    static std::optional<Drs> archive(const char* name) {
        Result<Drs> drs = Drs::open(game() / "Data" / name);
        // Reports the failure by name but cannot stop the test from inside a helper that returns a
        // value; callers therefore assert on the optional.
        EXPECT_TRUE(drs.ok()) << name << ": " << drs.error();
        if (!drs) return std::nullopt;
        return std::move(*drs);
    }
    static std::vector<uint8_t> palette(const char* file) {
        return Slp::read_pal(Files::read_file(game() / "Data" / file, 1 << 20).value_or(""));
    }

    test::TempDir _tmp;
};

TEST_F(SampleCopyTest, WritesEveryRequiredFile) {
    for (const char* f : REQUIRED) EXPECT_TRUE(fs::is_regular_file(game() / f)) << f;
    EXPECT_TRUE(fs::is_regular_file(game() / "Bin/en/language_x1.dll"));
    EXPECT_TRUE(fs::is_regular_file(game() / "Bin/en/language_x1_p1.dll"));
}

TEST_F(SampleCopyTest, RulesFileReadsWholeAndHoldsEveryNamedIdentifier) {
    const std::vector<uint8_t> data = inflate_raw(bytes_of(game() / "Data/stonecrown2_x1_p1.dat"));
    ASSERT_GE(data.size(), 1000000u);
    EXPECT_EQ(std::string(data.begin(), data.begin() + 7), "VER 5.7");

    DatReader reader;
    ASSERT_TRUE(reader.status()) << reader.status().error();
    const JsonValue record = reader.read(data);  // empty unless read to the last byte
    ASSERT_TRUE(record.contains("civs"));
    EXPECT_EQ(record["civs"].size(), 19u);
    // The ñ is one byte in Latin-1 and two in UTF-8, so equality shows that the reader converted
    // the text.
    EXPECT_EQ(record["civs"][14]["name"], "Españoles");  // a Latin-1 text of the file

    const std::map<int, std::string> strings = PeStrings::read_all(game()).value_or({});
    const JsonValue rules = RulesBuilder::build(record, strings)["rules"];
    EXPECT_EQ(rules["source"], "Stonecrown dat VER 5.7");
    const JsonValue& units = rules["units"];
    const JsonValue& techs = rules["techs"];
    std::vector<int> unit_ids(std::begin(SampleIds::UNITS), std::end(SampleIds::UNITS));
    unit_ids.insert(unit_ids.end(), SampleIds::SHIPS.begin(), SampleIds::SHIPS.end());
    for (int id : unit_ids) {
        // A missing row must stop the test here, because the next line indexes it.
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
            // Rows without a research place, of type 2 or without a name are left out above; the
            // others need a description too.
            EXPECT_FALSE(row["desc"].get<std::string>().empty()) << "tech " << k;
        }
}

TEST_F(SampleCopyTest, LanguageLibrariesCarryAccentsAndThePatch) {
    const std::map<int, std::string> all = PeStrings::read_all(game()).value_or({});
    // The base library alone, to tell its texts from those that the other two add or replace.
    const std::map<int, std::string> base = PeStrings::read(bytes_of(game() / "Bin/en/language.dll")).value_or({});
    auto text = [](const std::map<int, std::string>& m, int id) {
        auto it = m.find(id);
        return it == m.end() ? std::string() : it->second;
    };
    EXPECT_NE(text(all, 20150).find("Ávila"), std::string::npos);
    EXPECT_NE(text(all, 20151).find("Château"), std::string::npos);
    // Ō is not in Latin-1, so this one fails if the text passes through a single-byte encoding.
    EXPECT_NE(text(all, 20154).find("Ōnin"), std::string::npos);
    EXPECT_EQ(text(base, 5075), "Man at Arms");
    EXPECT_EQ(text(all, 5075), "Man-at-Arms");
    EXPECT_EQ(text(all, 10230 + 18), "Koreans");  // from the expansion library
    EXPECT_EQ(text(base, 10230 + 18), "");
}

// The second run also writes the disc: its installer holds every file of
// the copy, and the image is the same bytes as one made again from the copy.
TEST_F(SampleCopyTest, TwoRunsAreByteIdenticalAndTheDiscHoldsTheCopy) {
    const fs::path iso = _tmp / "b.iso";
    ASSERT_EQ(run_tool({(_tmp / "b").string(), "--disc", iso.string()}), 0);
    IsoSource disc;
    ASSERT_TRUE(disc.open(iso)) << disc.error();
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game())) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), game());
        const std::vector<uint8_t> bytes = bytes_of(entry.path());
        // _tmp/b is the second run's copy: a time stamp, an output path or an unseeded random
        // value written into a file would show here.
        EXPECT_EQ(bytes, bytes_of(_tmp.path() / "b" / rel)) << rel;
        ASSERT_TRUE(disc.has_file(rel.generic_string())) << rel;
        const IsoSource::Entry& e = disc.entries()[disc.files().at(IsoSource::key_of(rel.generic_string()))];
        EXPECT_EQ(e.size, bytes.size()) << rel;
        EXPECT_EQ(e.sha1, Sha1::digest(bytes)) << rel;
        ++files;
    }
    // With the copy's files all found above, equal counts mean that the disc holds nothing more.
    EXPECT_EQ(disc.files().size(), files);
    const fs::path again = _tmp / "again.iso";
    ASSERT_TRUE(DiscImageWriter::write_installer_disc(game(), again, DiscImageWriter::sample_options()));
    // Compared as a bool, so a mismatch does not print two whole disc images.
    EXPECT_TRUE(bytes_of(iso) == bytes_of(again));
}

TEST_F(SampleCopyTest, EverySpriteTheStagesNameDecodes) {
    std::optional<Drs> graphics = archive("graphics.drs"), interface = archive("interfac.drs"),
                       terrain = archive("terrain.drs");
    ASSERT_TRUE(graphics && interface && terrain);
    const std::vector<uint8_t> pal = Slp::read_pal(std::string([&] {
        auto b = interface->get_file("bina", 50500);
        return std::string(b.begin(), b.end());
    }()));
    ASSERT_EQ(pal.size(), 768u);
    EXPECT_EQ(palette("pal_2.pal").size(), 768u);
    EXPECT_EQ(palette("pal_4.pal").size(), 768u);
    const Slp::Lut lut = Slp::lut(pal);
    for (const auto& [id, least] : BASE_SPRITES)
        EXPECT_GE(Slp::decode(graphics->get_file("slp", id), lut).size(), std::size_t(least)) << "sprite " << id;

    // The rules' graphics: each sprite holds its frames for every stored facing.
    const JsonValue built = RulesBuilder::build(record(), PeStrings::read_all(game()).value_or({}));
    int checked = 0;
    for (auto& [key, g] : built["graphics"].items()) {
        const int slp = g["slp"].get<int>();
        if (slp < 0) continue;
        const int angles = g["angles"].get<int>(), frames = g["frames"].get<int>();
        // Sprites store just over half of the facings, as the rest are mirror images: 8 angles
        // need 5, and with 10 frames each that makes 50 pictures; a graphic with one angle needs
        // one facing.
        const int facings = angles > 1 ? angles / 2 + 1 : 1;
        EXPECT_GE(Slp::decode(graphics->get_file("slp", slp), lut).size(), std::size_t(frames * facings))
            << "graphic " << key;
        ++checked;
    }
    // Fails if too many graphics had a negative slp and were passed over, which would leave little
    // tested.
    EXPECT_GT(checked, 500);

    // Terrain tiles: a hundred 97 by 49 tiles for each extracted terrain, farms with at least nine.
    const JsonValue& terrains = built["rules"]["terrains"];
    for (int t : TERRAINS) {
        const std::vector<SlpFrame> tiles = Slp::decode(terrain->get_file("slp", terrains[t]["slp_id"].get<int>()),
                                                        lut);
        ASSERT_EQ(tiles.size(), 100u) << "terrain " << t;
        EXPECT_EQ(tiles[37].width, 97);
        EXPECT_EQ(tiles[37].height, 49);
    }
    for (int slp : {15008, 15000, 15021, 15022, 15023, 15004, 15005})
        EXPECT_GE(Slp::decode(terrain->get_file("slp", slp), lut).size(), 9u) << slp;

    EXPECT_GE(Slp::decode(interface->get_file("slp", 51000), lut).size(), 18u);
    EXPECT_TRUE(riff_wave(interface->get_file("wav", 50313)));
    const auto oak = Files::read_bytes(game() / "Data/Slp/foak_nn.slp", 1 << 24);
    const auto pine = Files::read_bytes(game() / "Data/Slp/fpin_nn.slp", 1 << 24);
    ASSERT_TRUE(oak && pine);
    EXPECT_GE(Slp::decode(*oak, Slp::lut(palette("pal_2.pal"))).size(), 14u);
    EXPECT_GE(Slp::decode(*pine, Slp::lut(palette("pal_4.pal"))).size(), 8u);
    // Buildings draw no palette colour that the building table turns into shadow.
    const Slp::Lut building = Slp::lut(pal, 0, Slp::BUILDING_SHADOW);
    for (int id : {2232, 3596, 130}) {
        const std::vector<SlpFrame> shaded = Slp::decode(graphics->get_file("slp", id), building);
        const std::vector<SlpFrame> plain = Slp::decode(graphics->get_file("slp", id), lut);
        ASSERT_EQ(shaded.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            EXPECT_TRUE(std::equal(plain[i].picture.data(), plain[i].picture.data() + plain[i].picture.byte_size(),
                                   shaded[i].picture.data()))
                << "building sprite " << id;
    }
}

TEST_F(SampleCopyTest, SpritesUseEveryCommandKind) {
    CommandCount count;
    for (const char* name : {"graphics.drs", "interfac.drs", "terrain.drs"}) {
        std::optional<Drs> drs = archive(name);
        ASSERT_TRUE(drs);
        // One counter runs over all three archives, so a command kind needs to appear in just one
        // of them.
        for (uint32_t id : drs->ids("slp")) count.sprite(drs->get_file("slp", id));
    }
    // The walk must have ended without an error; otherwise the counts below describe a part of the
    // sprites.
    ASSERT_TRUE(count.ok);
    for (std::size_t k = 0; k < SLP_COMMAND_KINDS; ++k) EXPECT_GT(count.kinds[k], 0) << "command kind " << k;
    EXPECT_GT(count.next_byte, 0);
}

TEST_F(SampleCopyTest, EverySoundAndBothTracks) {
    std::optional<Drs> base = archive("sounds.drs"), x1 = archive("sounds_x1.drs");
    ASSERT_TRUE(base && x1);
    std::map<std::string, int> ids;
    for (const JsonValue& sound : record()["sounds"])
        for (const JsonValue& item : sound["sound_items"]) {
            std::string key = item["filename"].get<std::string>();
            // Cuts the extension and raises the case, so a file name ready.wav is found as READY.
            // emplace keeps the first id when a name comes twice.
            ids.emplace(Ascii::upper(key.substr(0, key.find('.'))), item["resource_id"].get<int>());
        }
    for (const char* name : SOUNDS) {
        // Asserted, because ids[name] would quietly add an id of 0 for an unknown name.
        ASSERT_TRUE(ids.count(name)) << name;
        const int id = ids[name];
        EXPECT_TRUE(riff_wave(x1->has("wav", id) ? x1->get_file("wav", id) : base->get_file("wav", id))) << name;
    }
    // One sound in both archives, the expansion's take differing.
    EXPECT_TRUE(base->has("wav", ids["READY"]) && x1->has("wav", ids["READY"]));
    EXPECT_NE(base->get_file("wav", ids["READY"]), x1->get_file("wav", ids["READY"]));

    for (const char* track : {"Sound/music/music1.mp3", "Sound/music/xmusic1.mp3"}) {
        const std::vector<uint8_t> mp3 = bytes_of(game() / track);
        ASSERT_GT(mp3.size(), 10000u) << track;
        const bool sync = mp3[0] == 0xFF && (mp3[1] & 0xE0) == 0xE0;
        EXPECT_TRUE(sync || std::string(mp3.begin(), mp3.begin() + 3) == "ID3") << track;
        EXPECT_GE(mp3_seconds(mp3), 15.0) << track;  // whole frames to the end
    }
}

TEST_F(SampleCopyTest, BlendMasksHoldEightModesOfThirtyOneDiamonds) {
    const std::vector<uint8_t> b = bytes_of(game() / "Data/blendomatic_x1.dat");
    ASSERT_GE(b.size(), 8u);
    auto u32 = [&](std::size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    };
    const uint32_t modes = u32(0), tiles = u32(4);
    EXPECT_GE(modes, 8u);
    EXPECT_GE(tiles, 31u);
    std::size_t at = 8;
    for (uint32_t m = 0; m < modes; ++m) {
        ASSERT_LE(at + 4, b.size());
        // 2353 is the number of pixels in a 97 by 49 diamond: rows of 1, 5 and so on to 93 above
        // and below, 2 * 1128, plus the middle row of 97.
        ASSERT_EQ(u32(at), 2353u);
        // Passes the pixel count, one byte per mask and 4 * 2353 bytes. With 31 masks the values
        // begin 9447 bytes into the mode, and the next mode 82390 bytes in. The end is checked
        // before the masks are read.
        const std::size_t values = at + 4 + tiles + 4 * 2353;
        at = values + std::size_t(tiles) * 2353;
        ASSERT_LE(at, b.size());
        // Every mask has both the neighbour's and the cell's own part, and nothing past 128.
        for (uint32_t t = 0; t < 31; ++t) {
            const auto first = b.begin() + std::ptrdiff_t(values + t * 2353);
            EXPECT_EQ(*std::min_element(first, first + 2353), 0) << m << "/" << t;
            EXPECT_EQ(*std::max_element(first, first + 2353), 128) << m << "/" << t;
        }
    }
    EXPECT_EQ(at, b.size());
}

TEST_F(SampleCopyTest, RuleScriptsLoadAHundredRules) {
    std::optional<Drs> drs = archive("gamedata_x1.drs");
    ASSERT_TRUE(drs);
    std::map<int, std::string> texts;
    for (int id = 60001; id <= 60029; ++id)
        if (drs->has("bina", id)) {
            const std::vector<uint8_t> b = drs->get_file("bina", id);
            texts[id] = std::string(b.begin(), b.end());
        }
    EXPECT_GE(texts.size(), 25u);
    for (int id : {60001, 60026, 60027}) EXPECT_TRUE(texts.count(id)) << id;

    // Follow the plain loads from the constants and the entry script (random
    // loads left out), for the easiest settings: a lower bound on the rules.
    const auto& NAMES = AiParser::NAMES;
    const std::set<std::string> defines = {"DIFFICULTY-EASY", "KOREAN-CIV",       "POPULATION-CAP-100",
                                           "ARABIA-MAP",      "VICTORY-CONQUEST", "TINY-MAP"};
    std::set<int> read;
    // Used as a stack, so 60026 is taken first. The order does not change the total, since the
    // scripts are counted one by one.
    std::vector<int> queue = {60027, 60026};
    int rules = 0;
    while (!queue.empty()) {
        const int id = queue.back();
        queue.pop_back();
        // Counts a script once however often it is loaded, and ends loops of scripts that load
        // each other.
        if (!read.insert(id).second) continue;
        ASSERT_TRUE(texts.count(id)) << id;
        std::vector<std::string> loads;
        forms(preprocess(texts[id], defines), rules, loads);
        for (const std::string& loaded : loads) {
            const std::string name = Ascii::lower(loaded);
            ASSERT_TRUE(NAMES.count(name)) << "unknown script name: " << name;
            queue.push_back(NAMES.at(name));
        }
    }
    EXPECT_GE(rules, 100);
}

TEST_F(SampleCopyTest, RejectsBadArguments) {
    EXPECT_NE(run_tool({}), 0);
    EXPECT_NE(run_tool({(_tmp / "c").string(), "--scale", "huge"}), 0);
    EXPECT_NE(run_tool({(_tmp / "c").string(), "--disc"}), 0);
    // The refusals must come before any output: not even the folder may exist.
    EXPECT_FALSE(fs::exists(_tmp / "c"));
}

TEST(SampleCopyTool, PrintsItsUsageOnHelp) {
    for (const char* flag : {"--help", "-h"}) {
        test::ToolOutcome help = test::ToolRun::run("make_sample_copy", {flag});
        EXPECT_EQ(help.status, 0) << flag;
        // rfind from position 0 can match at the start alone, so this is a starts-with test.
        EXPECT_EQ(help.output.rfind("usage: make_sample_copy OUT", 0), 0u) << help.output;
    }
    // An unknown option must give exactly 2, where the refusals tested above need just be
    // non-zero.
    EXPECT_EQ(run_tool({"--nonsense"}), 2);
}

}  // namespace
}  // namespace quill
