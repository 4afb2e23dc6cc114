#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/result.h"

namespace quill {

// A DRS resource archive of the classic game. Only the index is read when
// the archive opens; each resource is read on demand with one positioned
// read, so the sprite archives (tens of megabytes) are never held whole.
// Reads are positioned (pread), so concurrent get_file calls do not race on
// a shared file position.
//
// The index comes from the player's files: an index that does not fit in
// the file (more tables or entries than its bytes can hold, a list past the
// end) or an entry whose data lies past the end of the file (a cut-short
// copy) fails the open, so a damaged archive never passes for a smaller one.
class Drs {
public:
    struct Entry {
        uint32_t offset = 0;
        uint32_t size = 0;
    };

    static constexpr std::size_t HEADER_SIZE = 64;
    static constexpr std::size_t TABLE_SIZE = 12;
    static constexpr std::size_t ENTRY_SIZE = 12;

    // Fails, saying why, when the file cannot be opened or its index is damaged.
    static Result<Drs> open(const std::filesystem::path& path);
    // The same over bytes in memory, for fixtures and fuzzing.
    static Result<Drs> from_bytes(std::vector<uint8_t> bytes);

    Drs(Drs&& other) noexcept;
    Drs& operator=(Drs&& other) noexcept;
    Drs(const Drs&) = delete;
    Drs& operator=(const Drs&) = delete;
    ~Drs();

    bool has(std::string_view type, int64_t id) const;
    // The resource's size, so a caller can refuse one too large before reading it.
    std::optional<uint32_t> size_of(std::string_view type, int64_t id) const;
    // Empty when absent or when the file can no longer be read.
    std::vector<uint8_t> get_file(std::string_view type, int64_t id) const;

    // Identifiers of one type in increasing order.
    std::vector<uint32_t> ids(std::string_view type) const;
    std::size_t file_count() const { return _index.size(); }
    const std::filesystem::path& path() const { return _path; }

    // The type name of a stored tag: its four bytes backwards, less blanks
    // at either end ("anib" -> "bina", " pls" -> "slp").
    static std::string type_name(std::span<const uint8_t, 4> tag);

private:
    Drs() = default;
    Status read_index();
    bool read_at(uint64_t offset, std::span<uint8_t> out) const;
    const Entry* find(std::string_view type, int64_t id) const;
    void close();

    std::filesystem::path _path;
    int _fd = -1;
    std::vector<uint8_t> _memory;
    uint64_t _size = 0;
    std::map<std::pair<std::string, uint32_t>, Entry> _index;
};

}  // namespace quill
