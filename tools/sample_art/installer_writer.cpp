/*
 * Turns a folder of game files into a two-part installer. write lists and sorts the files, then
 * copies their bytes into setup-1.bin while noting one Record for each. The file list is built
 * from the same sorted names and the data table from the records, so entry i of one belongs to
 * record i of the other. setup-1.bin has to come first, because the table needs the offsets and
 * digests gathered while writing it.
 */
#include "sample_art/installer_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/files.h"
#include "engine/sha1.h"
#include "formats/iso_source.h"
#include "sample_art/lzma_encoder.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::size_t SETUP_AT = 8192;
constexpr std::size_t MAX_GAME_FILE = std::size_t(1) << 30;

void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put64(Bytes& b, uint64_t v) {
    put32(b, static_cast<uint32_t>(v));
    put32(b, static_cast<uint32_t>(v >> 32));
}
void put_text(Bytes& b, std::string_view s) {
    put32(b, static_cast<uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}
uint32_t crc_of(const uint8_t* p, std::size_t n) { return static_cast<uint32_t>(crc32(0, p, static_cast<uInt>(n))); }

// Filler that never spells the markers the reader searches for.
void filler(Bytes& b, std::size_t n, uint32_t seed) {
    // A fixed seed gives the same bytes on each run. Setting the top bit keeps each byte at 0x80
    // or above, outside ASCII.
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        b.push_back(static_cast<uint8_t>(0x80 | (seed >> 24)));
    }
}

// A block: checksum, stored size, method, then 4,096-byte chunks each behind
// its own checksum.
void put_block(Bytes& out, const Bytes& data, bool lzma) {
    const Bytes body = lzma ? LzmaEncoder::encode(data) : data;
    Bytes stored;
    // The chunk checksums count towards the stored size in the head: a 5,000-byte body becomes 4 +
    // 4,096 and 4 + 904 bytes, so 5,008. An empty body gives no chunks and a stored size of 0.
    for (std::size_t at = 0; at < body.size(); at += 4096) {
        const std::size_t n = std::min<std::size_t>(4096, body.size() - at);
        put32(stored, crc_of(body.data() + at, n));
        stored.insert(stored.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                      body.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    Bytes head;
    put32(head, static_cast<uint32_t>(stored.size()));
    head.push_back(lzma ? 1 : 0);
    put32(out, crc_of(head.data(), head.size()));
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), stored.begin(), stored.end());
}

void put_file_entry(Bytes& list, const std::string& dest, uint32_t index) {
    put_text(list, "");  // source: from the data file
    put_text(list, "{app}\\" + dest);
    for (int t = 0; t < 8; ++t) put_text(list, t == 2 ? "en" : "");
    Bytes versions;
    put32(versions, 0);
    put32(versions, 0x05000000);  // 4.0 and 5.0, in the installer's form
    put32(versions, 0);
    put32(versions, 0);
    put32(versions, 0);
    list.insert(list.end(), versions.begin(), versions.end());
    put32(list, index);
    put32(list, 0xFFFFFFFFu);  // attributes
    put64(list, 0);            // external size
    list.push_back(0x20);      // options
    list.push_back(0);         // file type
}

}  // namespace

Status InstallerWriter::write(const fs::path& game, const fs::path& out, const Options& options) {
    std::vector<std::string> rels;
    std::error_code ec;
    // The error_code forms don't throw; a failed step ends the loop with ec set, so a partial
    // listing is reported and not written out.
    for (fs::recursive_directory_iterator it(game, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) rels.push_back(it->path().lexically_relative(game).generic_string());
    }
    if (ec) return fail("cannot list " + game.string());
    std::sort(rels.begin(), rels.end());
    if (!Files::ensure_dir(out)) return fail("cannot create " + out.string());

    // setup-1.bin: a header, then the files of one folder in one chunk each.
    std::ofstream data(out / "setup-1.bin", std::ios::binary | std::ios::trunc);
    if (!data) return fail("cannot write " + (out / "setup-1.bin").string());
    Bytes head = {'i', 'd', 's', 'k', 'a', '3', '2', 26};
    filler(head, 56, 7);
    data.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    uint64_t at = head.size();
    std::vector<Record> records;
    // Files in the root have the folder "", so the starting value must differ from that, or they
    // would be written without a chunk.
    std::string chunk_folder = "\x01";
    uint64_t chunk_at = 0;
    for (const std::string& rel : rels) {
        const std::string folder = fs::path(rel).parent_path().generic_string();
        // A change of folder opens a chunk. Sorted order can come back to a folder after its
        // subfolder (a/b, a/c/d, a/e), and that opens a second chunk for it.
        if (folder != chunk_folder) {
            chunk_folder = folder;
            chunk_at = at;
            data.write(reinterpret_cast<const char*>(IsoSource::CHUNK_ID.data()), 4);
            at += 4;
        }
        std::optional<std::vector<uint8_t>> bytes = Files::read_bytes(game / rel, MAX_GAME_FILE);
        if (!bytes) return fail("cannot read " + (game / rel).string());
        Record r;
        r.co = static_cast<uint32_t>(chunk_at);
        // Counted from just after the chunk's 4-byte mark. With the first chunk at 64, the first
        // file starts at 68 and gets 0; if it holds 100 bytes, the next file in that folder gets
        // 100.
        r.fo = at - chunk_at - 4;
        r.size = bytes->size();
        r.sha1 = Sha1::digest(*bytes);
        // The edit touches only the record. The bytes and the running offset below still follow
        // the real file, so the records after it stay right.
        if (options.edit_record) options.edit_record(rel, r);
        records.push_back(r);
        data.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        at += bytes->size();
    }
    // Closing flushes the stream, so an error in the last buffered bytes, like an earlier write
    // error, shows up in this check.
    data.close();
    if (!data) return fail("cannot write " + (out / "setup-1.bin").string());

    // The file list: a header of texts, a folder entry, the files, and an
    // image-like tail.
    Bytes list;
    for (const char* s : {"Stonecrown", "Stonecrown Gold", "{pf}\\Stonecrown", "Stonecrown", "1.0"}) put_text(list, s);
    filler(list, 300, 11);
    put_text(list, "{app}\\Data\\");
    for (int t = 0; t < 8; ++t) put_text(list, "");
    filler(list, 20, 13);
    put32(list, 0);  // a valid index: only the trailing "\\" says it is a folder
    for (std::size_t i = 0; i < rels.size(); ++i) {
        std::string dest = rels[i];
        std::replace(dest.begin(), dest.end(), '/', '\\');
        put_file_entry(list, dest, static_cast<uint32_t>(i));
    }
    filler(list, 3000, 17);

    // Each record takes 74 bytes. Slice and size go in twice, so an edited value shows up in both
    // places.
    Bytes table;
    for (const Record& r : records) {
        put32(table, r.slice);
        put32(table, r.slice);
        put32(table, r.co);
        put64(table, r.fo);
        put64(table, r.size);
        put64(table, r.size);
        table.insert(table.end(), r.sha1.begin(), r.sha1.end());
        put64(table, 0);
        put64(table, 0);
        table.push_back(static_cast<uint8_t>(r.flags));
        table.push_back(static_cast<uint8_t>(r.flags >> 8));
    }

    // setup.exe: a stub, the offset table, then the setup data.
    Bytes exe = {'M', 'Z'};
    filler(exe, 1022, 3);
    exe.insert(exe.end(), IsoSource::OFFSET_TABLE_ID.begin(), IsoSource::OFFSET_TABLE_ID.end());
    put32(exe, 1);  // table version
    put32(exe, 0);  // total size, filled in below
    put32(exe, 0);  // offset of the packed program
    put32(exe, 0);  // its size
    put32(exe, 0);  // its checksum
    put32(exe, SETUP_AT);
    put32(exe, 0);
    put32(exe, crc_of(exe.data() + 1024, exe.size() - 1024));
    // Pads to exactly SETUP_AT, the offset given in the table. What comes before must not be
    // longer, as the unsigned difference would wrap.
    filler(exe, SETUP_AT - exe.size(), 5);
    // A fixed 64-byte field: shorter texts are padded with zeros, longer ones cut.
    Bytes version(64, 0);
    std::memcpy(version.data(), options.version.data(), std::min<std::size_t>(64, options.version.size()));
    exe.insert(exe.end(), version.begin(), version.end());
    put_block(exe, list, options.list_lzma);
    put_block(exe, table, options.table_lzma);
    filler(exe, 512, 19);
    const uint32_t total = static_cast<uint32_t>(exe.size());
    std::memcpy(exe.data() + 1024 + 16, &total, 4);
    if (!Files::write_atomic(out / "setup.exe",
                             std::string_view(reinterpret_cast<const char*>(exe.data()), exe.size())))
        return fail("cannot write " + (out / "setup.exe").string());
    return {};
}

}  // namespace quill
