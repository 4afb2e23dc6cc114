/*
 * Opens an archive from a path or from bytes in memory, loads its index into a map keyed by type
 * and id, and serves resources from it by offset and size. Both factories set the source and its
 * size, then run read_index before handing the object out, so lookups find a checked index. Every
 * byte, index or resource, comes through read_at, which checks the range and picks the descriptor
 * or the memory buffer. The descriptor has one owner, and moving an archive hands it over.
 */
#include "formats/drs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/byte_reader.h"

namespace quill {

namespace {

// Follows the 40, 4 and 12 bytes of text that DrsWriter::bytes puts first.
constexpr std::size_t TABLE_COUNT_AT = 56;

}  // namespace

Result<Drs> Drs::open(const std::filesystem::path& path) {
    Drs drs;
    drs._path = path;
    // Non-blocking so a FIFO in the player's folder cannot stall the open;
    // it is then refused as not a regular file.
    drs._fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // On a failed return the destructor of drs closes whatever descriptor was opened.
    struct stat st {};
    if (drs._fd < 0 || ::fstat(drs._fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("cannot open " + path.string());
    drs._size = static_cast<uint64_t>(st.st_size);
    if (Status index = drs.read_index(); !index) return fail(path.string() + ": " + index.error());
    return drs;
}

// _fd stays -1, which is what makes read_at take its bytes from _memory.
Result<Drs> Drs::from_bytes(std::vector<uint8_t> bytes) {
    Drs drs;
    drs._memory = std::move(bytes);
    drs._size = drs._memory.size();
    if (Status index = drs.read_index(); !index) return index.failure();
    return drs;
}

// The source is left with no descriptor, so its destructor cannot close the one now owned here,
// and with size 0, so its read_at refuses any non-empty range.
Drs::Drs(Drs&& other) noexcept
    : _path(std::move(other._path)),
      _fd(std::exchange(other._fd, -1)),
      _memory(std::move(other._memory)),
      _size(std::exchange(other._size, 0)),
      _index(std::move(other._index)) {}

Drs& Drs::operator=(Drs&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far must be closed before it is overwritten, or it would leak.
        close();
        _path = std::move(other._path);
        _fd = std::exchange(other._fd, -1);
        _memory = std::move(other._memory);
        _size = std::exchange(other._size, 0);
        _index = std::move(other._index);
    }
    return *this;
}

Drs::~Drs() { close(); }

void Drs::close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

std::string Drs::type_name(std::span<const uint8_t, 4> tag) {
    std::string name(tag.rbegin(), tag.rend());
    const auto first = name.find_first_not_of(' ');
    // A tag of four blanks gives an empty name.
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool Drs::read_at(uint64_t offset, std::span<uint8_t> out) const {
    // Subtracting from _size instead of adding to offset keeps a huge offset from wrapping round
    // past the check.
    if (offset > _size || out.size() > _size - offset) return false;
    if (_fd < 0) {
        std::copy_n(_memory.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }
    std::size_t done = 0;
    // pread may deliver less than was asked for, so the loop goes on from the bytes already done
    // until the span is full.
    while (done < out.size()) {
        const ssize_t n = ::pread(_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // error, or the file shrank since it was opened
        done += static_cast<std::size_t>(n);
    }
    return true;
}

Status Drs::read_index() {
    std::vector<uint8_t> header(HEADER_SIZE);
    if (!read_at(0, header)) return fail("too short for an archive header");
    ByteReader head(header);
    head.seek(TABLE_COUNT_AT);
    const uint32_t tables = head.u32();
    const uint64_t after_header = _size - HEADER_SIZE;
    // Dividing what follows the header bounds the count before anything is allocated from it: 100
    // bytes leave 36, so at most 3 tables.
    if (tables > after_header / TABLE_SIZE) return fail("more type tables than the archive holds");
    std::vector<uint8_t> table_bytes(tables * TABLE_SIZE);
    if (!read_at(HEADER_SIZE, table_bytes)) return fail("cannot read the type tables");
    // Each entry takes its own 12 bytes after the tables, so the lists
    // together cannot claim more; this stops overlapping lists from
    // multiplying the index.
    uint64_t room = (after_header - table_bytes.size()) / ENTRY_SIZE;
    // The budget is shared by all tables. With 100 bytes and one table, (36 - 12) / 12 leaves room
    // for 2 entries, and a count of 3 is refused.
    ByteReader t(table_bytes);
    std::vector<uint8_t> list;
    uint64_t past_end = 0;
    for (uint32_t i = 0; i < tables; ++i) {
        const auto tag = t.bytes(4);
        const std::string type = type_name(std::span<const uint8_t, 4>(tag.data(), 4));
        const uint32_t list_at = t.u32();
        const uint32_t count = t.u32();
        if (count > room) return fail("type table " + std::to_string(i) + " lists more files than the archive holds");
        room -= count;
        list.resize(count * ENTRY_SIZE);
        if (!read_at(list_at, list)) {
            return fail("file list of type table " + std::to_string(i) + " lies outside the archive");
        }
        ByteReader e(list);
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t id = e.u32();
            // Braced initialisers are evaluated left to right, so the offset is read before the
            // size.
            const Entry entry{e.u32(), e.u32()};
            // Widened to 64 bits, since a 32-bit sum could wrap to a small number and pass. The
            // loop carries on so that the error can give the full number of such entries.
            if (uint64_t{entry.offset} + entry.size > _size) {
                ++past_end;
                continue;
            }
            _index[std::make_pair(type, id)] = entry;  // a later entry wins
        }
    }
    // A cut-short copy would otherwise lose its last resources without a word.
    if (past_end > 0) {
        return fail(std::to_string(past_end) + (past_end == 1 ? " file lies" : " files lie") +
                    " past the end of the archive (the file is cut short or damaged)");
    }
    return {};
}

const Drs::Entry* Drs::find(std::string_view type, int64_t id) const {
    // Without this check the cast below would fold a wide id onto another one: 4294967296 would
    // find resource 0.
    if (id < 0 || id > UINT32_MAX) return nullptr;
    const auto it = _index.find(std::make_pair(std::string(type), static_cast<uint32_t>(id)));
    return it == _index.end() ? nullptr : &it->second;
}

bool Drs::has(std::string_view type, int64_t id) const { return find(type, id) != nullptr; }

std::optional<uint32_t> Drs::size_of(std::string_view type, int64_t id) const {
    const Entry* entry = find(type, id);
    if (!entry) return std::nullopt;
    return entry->size;
}

// A resource of size 0 also comes back empty; has or size_of tells it from an absent one.
std::vector<uint8_t> Drs::get_file(std::string_view type, int64_t id) const {
    const Entry* entry = find(type, id);
    if (!entry) return {};
    std::vector<uint8_t> data(entry->size);
    if (!read_at(entry->offset, data)) return {};
    return data;
}

std::vector<uint32_t> Drs::ids(std::string_view type) const {
    std::vector<uint32_t> out;
    // The map sorts by type and then id, so the ids of one type come out already increasing.
    for (const auto& [key, entry] : _index)
        if (key.first == type) out.push_back(key.second);
    return out;
}

}  // namespace quill
