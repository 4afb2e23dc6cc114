/*
 * Finds the installer's program and data file in a folder or an ISO 9660 image, reads the list of
 * packed files out of the program, and copies single files from the data file. open() clears the
 * old state, lets open_folder or open_image set _program and _data, then loads the program and
 * hands it to read_program. That fills _entries with one record per stored file and _files with
 * path keys pointing into it. The lookups and copy_to rest on these, so a successful open() must
 * come first. Nothing is unpacked to find a file: copy_to seeks straight to its bytes.
 */
#include "formats/iso_source.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/ascii.h"
#include "engine/format.h"
#include "engine/sha1.h"
#include "formats/lzma.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// ISO 9660 leaves the first 16 sectors to the system; the primary volume descriptor follows them.
constexpr uint64_t PVD_SECTOR = 16;
constexpr uint64_t MIN_IMAGE_SECTORS = 40;
// A stored block is cut into pieces of a 4-byte CRC and up to 4096 data bytes.
constexpr std::size_t BLOCK_CHUNK = 4100;
constexpr std::size_t CHUNK_CRC = 4;
constexpr std::size_t VERSION_TEXT = 64;
// The prefix "{app}\" takes 6 characters, so a length of 7 leaves at least one for the name and
// substr(6) is not empty.
constexpr uint32_t MIN_DEST = 7;
constexpr uint32_t MAX_DEST = 299;
constexpr uint32_t MAX_TEXT = 4000;
constexpr int TEXTS_AFTER_DEST = 8;
// Bit 7 of the 16-bit flags at byte 72 of a data entry.
constexpr uint8_t COMPRESSED_FLAG = 128;
constexpr std::size_t MAX_FOLDER_ENTRIES = 20000;

const char* const NOT_IN_FOLDER = "There is no setup.exe with setup-1.bin in this folder.";
const char* const CANNOT_OPEN = "The disc image cannot be opened.";
const char* const NOT_ISO = "This is not an ISO disc image (ISO 9660).";
const char* const ODD_SECTOR = "The disc image has an unusual sector size.";
const char* const NO_INSTALLER = "This disc image does not hold the Stonecrown installer (setup.exe and setup-1.bin).";
const char* const NOT_INNO = "This is not an Inno Setup installer.";
const char* const NO_LIST = "The installer's file list was not found.";
const char* const LIST_UNPACK = "The installer's file list could not be unpacked.";
const char* const TABLE_LAYOUT = "The installer's data table has an unexpected layout.";
const char* const NO_FILES = "No game files were found in the installer.";

uint32_t le32(const uint8_t* p) {
    // Built byte by byte, so neither alignment nor the host's byte order matters. The casts come
    // before the shifts, which keeps a high top byte out of a sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t le64(const uint8_t* p) { return uint64_t(le32(p)) | (uint64_t(le32(p + 4)) << 32); }

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr open_read(const fs::path& path) { return FilePtr(std::fopen(path.c_str(), "rb")); }

bool seek(std::FILE* f, uint64_t offset) {
    // A larger value would turn negative in the signed offset that fseeko takes.
    if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
    return ::fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0;
}

// n bytes at offset, or nothing when the file is shorter.
std::optional<Bytes> read_at(const fs::path& path, uint64_t offset, uint64_t n) {
    FilePtr f = open_read(path);
    if (!f || !seek(f.get(), offset)) return std::nullopt;
    // The whole buffer is allocated before anything is read, so callers bound n first: open() by
    // MAX_PROGRAM, open_image by MAX_ROOT_DIR.
    Bytes out(static_cast<std::size_t>(n));
    if (n > 0 && std::fread(out.data(), 1, out.size(), f.get()) != out.size()) return std::nullopt;
    return out;
}

std::optional<uint64_t> file_length(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const uintmax_t n = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<uint64_t>(n);
}

// "setup.exe" or "setup-1.bin" (also "setup_1.bin"), after lower-casing and
// cutting a version suffix; 0 for the program, 1 for the data file, -1 else.
int installer_part(std::string_view name) {
    // Names on a disc may carry a version, so "SETUP.EXE;1" becomes "setup.exe". Without a
    // semicolon find gives npos and the whole name is kept.
    std::string n = Ascii::lower(name.substr(0, name.find(';')));
    if (n == "setup.exe") return 0;
    if (n == "setup-1.bin" || n == "setup_1.bin") return 1;
    return -1;
}

// A block's data, or nothing: stored size past the end or the cap, an
// unknown method, or an LZMA stream that is invalid or expands past the cap.
std::optional<Bytes> read_block(std::span<const uint8_t> program, uint64_t pos, uint64_t& next) {
    // The 9-byte header has the stored size at byte 4 and the method at byte 8. Testing pos first
    // keeps the subtraction from wrapping.
    if (pos > program.size() || program.size() - pos < 9) return std::nullopt;
    const uint8_t* head = program.data() + pos;
    const uint64_t stored = le32(head + 4);
    const uint8_t method = head[8];
    // The sum is made in 64 bits, so a 32-bit stored size cannot wrap it past the check below. The
    // caller uses next to find the block that follows.
    next = pos + 9 + stored;
    if (stored > IsoSource::MAX_BLOCK || next > program.size()) return std::nullopt;
    Bytes joined;
    joined.reserve(static_cast<std::size_t>(stored));
    // A stored size of 5000 gives pieces of 4100 and 900 bytes, which yield 4096 + 896 = 4992
    // bytes of data.
    for (uint64_t at = pos + 9; at < next;) {
        const std::size_t take = static_cast<std::size_t>(std::min<uint64_t>(BLOCK_CHUNK, next - at));
        if (take > CHUNK_CRC) {
            const uint8_t* from = program.data() + at + CHUNK_CRC;
            joined.insert(joined.end(), from, from + (take - CHUNK_CRC));
        }
        at += take;
    }
    if (method == 0) return joined;
    if (method != 1) return std::nullopt;
    // The stream may finish with its own end marker or by using up the input; every other ending
    // rejects the block.
    Lzma::Outcome o = Lzma::decode_ended(joined, 0, joined.size(), IsoSource::MAX_BLOCK_OUTPUT);
    if (o.end != Lzma::End::Marker && o.end != Lzma::End::InputUsed) return std::nullopt;
    return std::move(o.bytes);
}

// fn run on a thread of its own, or here and now when none can be started.
template <class F>
std::future<bool> beside(F&& fn) {
    try {
        // A future from std::async waits in its destructor, so an early return in copy_to cannot
        // free buffers that a running task still uses.
        return std::async(std::launch::async, std::forward<F>(fn));
    } catch (const std::system_error&) {
        // The result is put into a future that is already ready, so the caller's get() works the
        // same either way.
        std::promise<bool> now;
        now.set_value(fn());
        return now.get_future();
    }
}

}  // namespace

// Used both when storing a path and when looking one up, so the two match whatever their case or
// slashes: "Data\Sounds.drs" and "data/sounds.drs" share a key.
std::string IsoSource::key_of(std::string_view rel) {
    std::string key = Ascii::lower(rel);
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

// Looks only at file names or at 8 bytes of the image, so a label means a likely source and an
// empty string means none. Whether an image really holds the installer is left to open().
std::string IsoSource::quick_check(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        bool program = false;
        bool data = false;
        std::size_t seen = 0;
        fs::directory_iterator it(path, ec);
        for (; !ec && it != fs::directory_iterator() && ++seen <= MAX_FOLDER_ENTRIES; it.increment(ec)) {
            // A separate error code, so one entry that cannot be examined is skipped without
            // ending the walk.
            std::error_code fec;
            if (!it->is_regular_file(fec)) continue;
            const int part = installer_part(it->path().filename().string());
            program = program || part == 0;
            data = data || part == 1;
        }
        return program && data ? "folder with the installer" : "";
    }
    const std::optional<uint64_t> length = file_length(path);
    if (!length || *length < MIN_IMAGE_SECTORS * SECTOR) return "";
    const std::optional<Bytes> head = read_at(path, PVD_SECTOR * SECTOR, 8);
    // Descriptor type 1 is the primary one, and "CD001" is the standard's identifier in bytes 1 to
    // 5.
    if (!head || (*head)[0] != 1 || std::memcmp(head->data() + 1, "CD001", 5) != 0) return "";
    return "disc image";
}

Status IsoSource::failed(std::string message) {
    // The message is copied before it is moved away. copy_to is const and calls fail directly, so
    // its errors do not reach _error.
    _error = message;
    return fail(std::move(message));
}

Status IsoSource::open(const fs::path& path) {
    _error.clear();
    _files.clear();
    _entries.clear();
    _program = Part{};
    _data = Part{};
    std::error_code ec;
    // A path that does not exist is not a directory either, so it goes to open_image and is
    // reported there as unopenable.
    Status located = fs::is_directory(path, ec) ? open_folder(path) : open_image(path);
    if (!located) return located;
    if (_program.length > MAX_PROGRAM) return failed("The installer's setup.exe is too large to be read.");
    std::optional<Bytes> program = read_at(_program.path, _program.offset, _program.length);
    if (!program) return failed(CANNOT_OPEN);
    // The buffer lives only until this function returns; read_program copies out what it keeps.
    return read_program(*program);
}

Status IsoSource::open_folder(const fs::path& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    std::size_t seen = 0;
    bool program = false;
    bool data = false;
    for (; !ec && it != fs::directory_iterator() && ++seen <= MAX_FOLDER_ENTRIES; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        const int part = installer_part(it->path().filename().string());
        // The first match for each part wins, so a folder with both spellings of the data file
        // uses whichever is listed first.
        if (part < 0 || (part == 0 ? program : data)) continue;
        const std::optional<uint64_t> length = file_length(it->path());
        // The part stays open, and a later matching file may still fill it.
        if (!length) continue;
        (part == 0 ? _program : _data) = Part{it->path(), 0, *length};
        (part == 0 ? program : data) = true;
    }
    if (!program || !data) return failed(NOT_IN_FOLDER);
    return {};
}

Status IsoSource::open_image(const fs::path& path) {
    const std::optional<uint64_t> image = file_length(path);
    if (!image || !open_read(path)) return failed(CANNOT_OPEN);
    const std::optional<Bytes> pvd = read_at(path, PVD_SECTOR * SECTOR, SECTOR);
    if (!pvd || (*pvd)[0] != 1 || std::memcmp(pvd->data() + 1, "CD001", 5) != 0) return failed(NOT_ISO);
    // The standard stores this number in both byte orders; the little-endian half comes first.
    const uint16_t block = static_cast<uint16_t>((*pvd)[128] | ((*pvd)[129] << 8));
    if (block != SECTOR) return failed(ODD_SECTOR);

    // 32-bit extents times the sector size stay far inside 64 bits.
    const uint64_t root_at = uint64_t(le32(pvd->data() + 156 + 2)) * SECTOR;
    // The root folder's own directory record sits at byte 156 of the descriptor, with its first
    // sector at byte 2 and its length at byte 10.
    const uint64_t root_len = le32(pvd->data() + 156 + 10);
    if (root_len > MAX_ROOT_DIR) return failed("The disc image's root folder is too large to be read.");
    if (root_at > *image || root_len > *image - root_at)
        return failed("The disc image is damaged: its root folder lies outside the image.");
    const std::optional<Bytes> dir = read_at(path, root_at, root_len);
    if (!dir) return failed(CANNOT_OPEN);

    bool program = false;
    bool data = false;
    for (std::size_t at = 0; at < dir->size();) {
        const std::size_t len = (*dir)[at];
        // Directory records do not cross a sector boundary, so a zero length means padding up to
        // the next sector. The new position is past the old one, which keeps the loop moving.
        if (len == 0) {
            at = (at / SECTOR + 1) * SECTOR;
            continue;
        }
        // A record has 33 fixed bytes and at least one name byte. A malformed one ends the scan,
        // and the parts found before it still count.
        if (len < 34 || len > dir->size() - at) break;
        const uint8_t* rec = dir->data() + at;
        const std::size_t name_len = rec[32];
        if (33 + name_len > len) break;
        // Bit 1 of the flags marks a folder. Only files directly in the root are considered.
        if ((rec[25] & 2) == 0) {
            const int part = installer_part(std::string_view(reinterpret_cast<const char*>(rec + 33), name_len));
            if (part >= 0 && !(part == 0 ? program : data)) {
                const uint64_t offset = uint64_t(le32(rec + 2)) * SECTOR;
                uint64_t length = le32(rec + 10);
                // A cut image holds less of the file than its record says:
                // copies from it then end too early instead of reading past it.
                length = offset > *image ? 0 : std::min(length, *image - offset);
                (part == 0 ? _program : _data) = Part{path, offset, length};
                (part == 0 ? program : data) = true;
            }
        }
        at += len;
    }
    if (!program || !data) return failed(NO_INSTALLER);
    return {};
}

Status IsoSource::read_program(std::span<const uint8_t> program) {
    _error.clear();
    _files.clear();
    _entries.clear();
    const std::size_t size = program.size();
    std::size_t sig = std::string::npos;
    if (size >= 40) {
        // The search stops 28 bytes before the end, so a 12-byte match leaves 40 readable bytes
        // from its start and the read at sig + 32 stays inside. When nothing matches, found is the
        // end of the range and fails the next test.
        const uint8_t* found = std::search(program.data(), program.data() + size - 28, OFFSET_TABLE_ID.begin(),
                                           OFFSET_TABLE_ID.end());
        if (found + 12 <= program.data() + size - 28) sig = static_cast<std::size_t>(found - program.data());
    }
    if (sig == std::string::npos) return failed(NOT_INNO);
    const uint64_t setup = le32(program.data() + sig + 32);
    // The version text and the 9-byte header of the first block must both fit behind this offset.
    if (setup == 0 || setup > size || size - setup < VERSION_TEXT + 9) return failed(NO_LIST);

    // The version text is shown to the player: printable ASCII only.
    std::string version(reinterpret_cast<const char*>(program.data() + setup),
                        strnlen(reinterpret_cast<const char*>(program.data() + setup), VERSION_TEXT));
    for (char& c : version)
        if (c < 0x20 || c > 0x7E) c = '?';
    if (version != SUPPORTED)
        return failed(Format::of("This installer (%s) is not supported yet; only %s. Install the game on a computer "
                                 "and import the game folder instead.",
                                 version, SUPPORTED));

    uint64_t after_list = 0;
    const std::optional<Bytes> list = read_block(program, setup + VERSION_TEXT, after_list);
    if (!list || list->empty()) return failed(LIST_UNPACK);
    uint64_t after_table = 0;
    // The table starts where the list block ended, so the list has to be read first.
    const std::optional<Bytes> table = read_block(program, after_list, after_table);
    if (!table || table->empty() || table->size() % DATA_ENTRY != 0) return failed(TABLE_LAYOUT);

    _entries.reserve(table->size() / DATA_ENTRY);
    for (std::size_t at = 0; at < table->size(); at += DATA_ENTRY) {
        const uint8_t* r = table->data() + at;
        Entry e;
        // copy_to adds co to the start of the data file to reach a 4-byte chunk id, and counts fo
        // from just after that id.
        e.slice = le32(r);
        e.co = le32(r + 8);
        e.fo = le64(r + 12);
        e.size = le64(r + 20);
        std::memcpy(e.sha1.data(), r + 36, 20);
        e.comp = (uint16_t(r[72]) | (uint16_t(r[73]) << 8)) & COMPRESSED_FLAG;
        _entries.push_back(e);
    }

    const uint8_t* d = list->data();
    const std::size_t n = list->size();
    // The list is not parsed from its start; each "{app}" is tried as a destination text with its
    // 32-bit length in the 4 bytes before it. Starting at 4 keeps that length inside the list.
    for (std::size_t i = 4; i + 5 < n; ++i) {
        if (std::memcmp(d + i, "{app}", 5) != 0) continue;
        const uint32_t len = le32(d + i - 4);
        // Sorts out chance matches. The last test also keeps the text, and so p below, within the
        // list.
        if (len < MIN_DEST || len > MAX_DEST || len > n - i) continue;
        std::string dest(reinterpret_cast<const char*>(d + i), len);
        uint64_t p = i + len;
        bool plausible = true;
        bool cut = false;
        // Each text is a 32-bit length and that many bytes: with p at 100 and a length of 10, the
        // next one starts at 114. p never passes n, so n - p cannot wrap.
        for (int t = 0; t < TEXTS_AFTER_DEST; ++t) {
            if (n - p < 4) {
                cut = true;
                break;
            }
            const uint32_t l = le32(d + p);
            // This comes before the test against the end: an absurd length means a chance match,
            // which is skipped, while a believable one that runs out means a cut list, which fails
            // the whole read.
            if (l > MAX_TEXT) {
                plausible = false;
                break;
            }
            if (l > n - p - 4) {
                cut = true;
                break;
            }
            p += 4 + l;
        }
        if (!plausible) continue;
        // An entry that runs past the end means the list was cut short; a
        // short list would lose game files without a word.
        if (cut || n - p < 24) return failed(LIST_UNPACK);
        // The entry's index into the data table is the last 4 of the 24 bytes checked above.
        const uint32_t index = le32(d + p + 20);
        // Only indices inside _entries are kept, which lets entry_of use them unchecked. A
        // trailing backslash names a folder and is passed over. "{app}\Data\Sounds.drs" is stored
        // as "data/sounds.drs", and a repeated path takes the later index.
        if (index < _entries.size() && dest.back() != '\\') _files[key_of(dest.substr(6))] = index;
    }
    if (_files.empty()) return failed(NO_FILES);
    return {};
}

// The pointer goes into _entries and is good only until the next open() or read_program().
const IsoSource::Entry* IsoSource::entry_of(std::string_view rel) const {
    const auto it = _files.find(key_of(rel));
    return it == _files.end() ? nullptr : &_entries[it->second];
}

bool IsoSource::has_file(std::string_view rel) const { return entry_of(rel) != nullptr; }

// An unknown file and an empty one both give 0; has_file tells them apart.
uint64_t IsoSource::size_of(std::string_view rel) const {
    const Entry* e = entry_of(rel);
    return e ? e->size : 0;
}

// A limit of 0 copies the whole file, otherwise at most that many bytes. The data goes to a
// ".part" file beside dest and takes the final name only after its check, so dest is not seen half
// written.
Status IsoSource::copy_to(std::string_view rel, const fs::path& dest, uint64_t limit, const Tick& tick) const {
    const std::string name(rel);
    const Entry* e = entry_of(rel);
    if (!e) return fail(name + " is not on the disc");
    if (e->comp) return fail(name + " is stored compressed on this disc; not supported");
    if (e->slice != 0) return fail(name + " is on another disc");
    FilePtr in = open_read(_data.path);
    if (!in) return fail("the disc image cannot be read");

    const std::string misplaced = name + ": the file's data was not where the list says";
    uint8_t id[4] = {};
    // The length tests come first, so the subtraction cannot wrap and the id is read from inside
    // the data file. A wrong id means the list and the data file do not belong together.
    if (e->co > _data.length || _data.length - e->co < 4 || !seek(in.get(), _data.offset + e->co) ||
        std::fread(id, 1, 4, in.get()) != 4 || std::memcmp(id, IsoSource::CHUNK_ID.data(), 4) != 0)
        return fail(misplaced);
    const uint64_t count = limit > 0 ? std::min(e->size, limit) : e->size;
    // Widened before adding, as 32 bits could wrap. The test above ensures start is within the
    // data file, so the subtractions below hold: with a length of 1000 and co 100, start is 104,
    // and fo 800 leaves room for 96 bytes.
    const uint64_t start = uint64_t(e->co) + 4;
    const std::string too_early = name + ": the disc image ends too early";
    // Bounded by the data file, not the image: a record must not reach into
    // the files stored after it.
    if (e->fo > _data.length - start || count > _data.length - start - e->fo) return fail(too_early);
    if (!seek(in.get(), _data.offset + start + e->fo)) return fail(too_early);

    std::error_code ec;
    if (dest.has_parent_path()) fs::create_directories(dest.parent_path(), ec);
    fs::path part = dest;
    part += ".part";
    FilePtr out(std::fopen(part.c_str(), "wb"));
    if (!out) return fail("cannot write " + dest.string());

    // Reading the next block, hashing this one and writing it run side by
    // side on two buffers, so the copy costs little more than one read.
    Sha1 sha;
    // At least 1, so an empty file still gets a valid buffer. The second buffer is allocated only
    // when there is a second block to read.
    const std::size_t block = static_cast<std::size_t>(std::min<uint64_t>(COPY_BLOCK, std::max<uint64_t>(count, 1)));
    Bytes bufs[2] = {Bytes(block), Bytes(count > block ? block : 0)};
    std::FILE* const from = in.get();
    std::FILE* const to = out.get();
    // The argument at only sets how much to read; the position is wherever the last read stopped,
    // so blocks must be asked for in order.
    auto read_block = [from, count](Bytes& into, uint64_t at) {
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(into.size(), count - at));
        return std::fread(into.data(), 1, want, from) == want;
    };
    bool have = count == 0 || read_block(bufs[0], 0);
    uint64_t done = 0;
    // At the top of each round bufs[cur] holds the bytes from done onwards, provided have is true.
    // A file of two and a half blocks uses buffers 0, 1 and 0.
    for (int cur = 0; done < count; cur ^= 1) {
        if (!have) return fail(too_early);
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(block, count - done));
        const uint64_t next = done + want;
        Bytes& spare = bufs[cur ^ 1];
        // The read fills only the spare buffer, while the write and the hash only read the current
        // one, so the three need no lock.
        std::future<bool> reading = beside([&] { return next >= count || read_block(spare, next); });
        std::future<bool> writing = beside([&] { return std::fwrite(bufs[cur].data(), 1, want, to) == want; });
        sha.update(std::span<const uint8_t>(bufs[cur].data(), want));
        // Both tasks must be finished before cur flips and the buffers change roles. A failed read
        // is reported in the next round, after the current block has been dealt with.
        have = reading.get();
        if (!writing.get()) return fail("cannot write " + dest.string());
        done = next;
        if (tick && !tick(done)) return fail("stopped");
    }
    // Flushed here because FileCloser drops the result of fclose, and a full disk may show only
    // when the buffered bytes go out.
    if (std::fflush(out.get()) != 0 || std::ferror(out.get())) return fail("cannot write " + dest.string());
    // Closed before the file's size is taken and before it is renamed.
    out.reset();

    const std::string damaged = name + " was damaged (the checksum does not match); the image may be incomplete";
    // The stored checksum covers the whole file, so a copy shortened by limit can only be checked
    // by its length. A limit at or above the size still counts as whole.
    if (count == e->size) {
        if (sha.final() != e->sha1) {
            fs::remove(part, ec);
            return fail(damaged);
        }
    } else {
        const uintmax_t written = fs::file_size(part, ec);
        if (ec || written != count) {
            fs::remove(part, ec);
            return fail(damaged);
        }
    }
    fs::rename(part, dest, ec);
    if (ec) return fail("cannot write " + dest.string());
    return {};
}

}  // namespace quill
