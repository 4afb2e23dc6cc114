/*
 * Collects resources in memory, grouped by type, and lays them out as an archive that Drs can
 * open: header, type tables, file lists, then the data. Nothing is laid out until bytes runs,
 * because every offset depends on the final number of tables and files. write puts that result on
 * disk.
 */
#include "formats/drs_writer.h"

#include <algorithm>
#include <string_view>

#include "engine/files.h"
#include "formats/drs.h"

namespace quill {

namespace {

constexpr std::string_view COPYRIGHT = "Quillmarsh sample resource archive.\x1a";
constexpr std::string_view VERSION = "1.00";
constexpr std::string_view KIND = "tribe";

// Lowest byte first. Only the low 32 bits are kept, so bytes checks the total size before calling
// this.
void put_u32(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Always writes exactly width bytes: longer text is cut and shorter text is filled with zeros.
void put_text(std::vector<uint8_t>& out, std::string_view text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

}  // namespace

// Drs::type_name reverses this: "ab" is padded to "ab  " and stored as "  ba".
std::string DrsWriter::tag(std::string_view type) {
    std::string padded(type);
    padded.resize(4, ' ');
    return std::string(padded.rbegin(), padded.rend());
}

bool DrsWriter::add(std::string_view type, uint32_t id, std::vector<uint8_t> data) {
    if (type.empty() || type.size() > 4) return false;
    auto it = std::find_if(_tables.begin(), _tables.end(), [&](const Table& t) { return t.type == type; });
    if (it == _tables.end()) it = _tables.insert(_tables.end(), Table{std::string(type), {}});
    // A repeated id is kept, not replaced; both copies are written, and Drs finds the later one.
    it->files.push_back(File{id, std::move(data)});
    return true;
}

std::vector<uint8_t> DrsWriter::bytes() const {
    // With one table holding files of 10 and 5 bytes, the data starts at 64 + 12 + 24 = 100 and
    // ends at 115.
    uint64_t first_file = Drs::HEADER_SIZE + Drs::TABLE_SIZE * _tables.size();
    for (const Table& t : _tables) first_file += Drs::ENTRY_SIZE * t.files.size();
    uint64_t end = first_file;
    for (const Table& t : _tables)
        for (const File& f : t.files) end += f.data.size();
    // Offsets are stored in 32 bits. Empty can only mean this failure, as even an archive without
    // files has its header.
    if (end > UINT32_MAX) return {};

    std::vector<uint8_t> out;
    out.reserve(end);
    put_text(out, COPYRIGHT, 40);
    put_text(out, VERSION, 4);
    put_text(out, KIND, 12);
    put_u32(out, _tables.size());
    put_u32(out, first_file);
    uint64_t list_at = Drs::HEADER_SIZE + Drs::TABLE_SIZE * _tables.size();
    for (const Table& t : _tables) {
        put_text(out, tag(t.type), 4);
        put_u32(out, list_at);
        put_u32(out, t.files.size());
        list_at += Drs::ENTRY_SIZE * t.files.size();
    }
    uint64_t data_at = first_file;
    for (const Table& t : _tables)
        for (const File& f : t.files) {
            put_u32(out, f.id);
            put_u32(out, data_at);
            put_u32(out, f.data.size());
            data_at += f.data.size();
        }
    // Must walk tables and files in the same order as the loop above, which has already fixed each
    // offset.
    for (const Table& t : _tables)
        for (const File& f : t.files) out.insert(out.end(), f.data.begin(), f.data.end());
    return out;
}

bool DrsWriter::write(const std::filesystem::path& path) const {
    const std::vector<uint8_t> data = bytes();
    if (data.empty()) return false;
    return Files::write_atomic(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace quill
