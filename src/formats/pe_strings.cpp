/*
 * Extracts the string tables of PE libraries into a map from string id to UTF-8 text. The walk
 * goes from the headers to the section table, which must be loaded before addresses can be mapped,
 * then down the resource tree through type, block and language to the string data. Reads go
 * through one bounds-checked reader, and a damaged tree or block fails the whole library. The
 * tables of several libraries are then merged into one map.
 */
#include "formats/pe_strings.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/byte_reader.h"
#include "engine/files.h"
#include "engine/result.h"
#include "engine/utf8.h"

namespace quill {

namespace {

constexpr uint32_t RT_STRING = 6;
// Set in an entry's offset when it leads to another directory; clear when it leads to a data
// entry.
constexpr uint32_t SUBDIR = 0x80000000u;

struct Section {
    uint32_t va = 0;
    uint32_t span = 0;  // the larger of virtual and raw size
    uint32_t raw = 0;
};

// Meant for one run per object: the section list and the visit budget are not reset. The bytes
// behind data must outlive it.
class PeWalk {
public:
    explicit PeWalk(std::span<const uint8_t> data) : _data(data), _r(data) {
        // Aliased directory entries could otherwise make a small file cost
        // billions of visits.
        _budget = data.size() / 8 + 64;
    }

    Status run(std::map<int, std::string>& out) {
        if (_data.size() < 64 || _data[0] != 'M' || _data[1] != 'Z') return fail("it is not a PE image");
        uint64_t pe = at32(60);
        if (!_r.ok() || at32(pe) != 0x00004550u) return fail("it is not a PE image");  // "PE\0\0"
        uint32_t sections = at16(pe + 6);
        uint32_t opt_size = at16(pe + 20);
        uint64_t opt = pe + 24;
        uint32_t magic = at16(opt);
        // The data directories start 96 bytes into a PE32 optional header and 112 into the other
        // kind. Resources are the third 8-byte entry, so the header has to reach dirs + 24.
        uint64_t dirs = opt + (magic == 0x10B ? 96 : 112);
        if (dirs + 24 > opt + opt_size) return fail("it has no resources");
        uint32_t res_rva = at32(dirs + 16);
        if (!_r.ok() || res_rva == 0) return fail("it has no resources");
        uint64_t table = opt + opt_size;
        for (uint32_t i = 0; i < sections; ++i) {
            uint64_t s = table + 40ull * i;
            Section sec;
            uint32_t vsize = at32(s + 8);
            sec.va = at32(s + 12);
            uint32_t rsize = at32(s + 16);
            sec.raw = at32(s + 20);
            sec.span = std::max(vsize, rsize);
            if (!_r.ok()) return fail("its section table is cut short");
            _sections.push_back(sec);
        }
        auto base = map(res_rva);
        if (!base) return fail("its resources lie outside the file");
        // Directory offsets count from this file position, while a data entry holds an address
        // that needs map().
        _base = *base;
        const Failure damaged = fail("its string tables are damaged or cut short");

        std::optional<uint64_t> types;
        if (!each_entry(0, [&](uint32_t id, uint32_t off, bool named) {
                // The first matching type entry wins. The optional tells "not found" apart from an
                // offset of 0.
                if (!named && id == RT_STRING && (off & SUBDIR) && !types) types = off & ~SUBDIR;
                return true;
            }))
            return damaged;
        if (!types) return fail("it holds no string tables");
        const bool whole = each_entry(*types, [&](uint32_t block, uint32_t off, bool named) {
            // Block ids start at 1, and the upper limit keeps the string ids computed from them
            // well within an int. Entries that do not fit are skipped, not treated as damage.
            if (named || !(off & SUBDIR) || block == 0 || block > 0xFFFF) return true;
            // Every language of a block goes into the same map, so a later one replaces the texts
            // it also holds.
            return each_entry(off & ~SUBDIR, [&](uint32_t, uint32_t lang_off, bool) {
                if (lang_off & SUBDIR) return true;
                return read_block(static_cast<int>(block), lang_off, out);
            });
        });
        if (!whole) return damaged;
        return {};
    }

private:
    // Reads at an absolute offset; past the end the reader is marked failed.
    uint32_t at16(uint64_t pos) { return seek(pos) ? _r.u16() : 0; }
    uint32_t at32(uint64_t pos) { return seek(pos) ? _r.u32() : 0; }
    bool seek(uint64_t pos) {
        // Compared in 64 bits, before the cast could shorten the position.
        if (pos > _data.size()) {
            _r.fail();
            return false;
        }
        return _r.seek(static_cast<std::size_t>(pos));
    }

    // File offset of an address; only inside the file.
    std::optional<uint64_t> map(uint32_t rva) const {
        for (const auto& s : _sections) {
            // The sum is 64-bit so a section near the top of the address space cannot wrap. With
            // va 0x5000 and raw 0x3000, address 0x5010 maps to 0x3010. The first section that
            // contains the address decides, even if the result is outside the file.
            if (s.va <= rva && rva < static_cast<uint64_t>(s.va) + s.span) {
                uint64_t off = static_cast<uint64_t>(s.raw) + (rva - s.va);
                if (off >= _data.size()) return std::nullopt;
                return off;
            }
        }
        return std::nullopt;
    }

    // Calls fn(name_or_id, offset, named) for each entry of the directory at
    // off (from the start of the resource section); false on damage.
    template <class Fn>
    bool each_entry(uint64_t off, Fn&& fn) {
        uint64_t dir = _base + off;
        uint32_t named = at16(dir + 12);
        uint32_t ids = at16(dir + 14);
        if (!_r.ok()) return false;
        uint64_t total = static_cast<uint64_t>(named) + ids;
        if (dir + 16 + total * 8 > _data.size()) return false;
        for (uint64_t i = 0; i < total; ++i) {
            // One budget covers all levels of the walk; a file of 80000 bytes allows 10064
            // entries.
            if (_budget-- == 0) return false;
            uint32_t name = at32(dir + 16 + i * 8);
            uint32_t target = at32(dir + 20 + i * 8);
            if (!_r.ok()) return false;
            // A false from the callback stops this level and, through the nested calls, the levels
            // above. Named entries come first, so the index alone tells them apart.
            if (!fn(name, target, i < named)) return false;
        }
        return true;
    }

    bool read_block(int block, uint32_t entry_off, std::map<int, std::string>& out) {
        uint64_t entry = _base + entry_off;
        uint32_t rva = at32(entry);
        uint32_t size = at32(entry + 4);
        if (!_r.ok()) return false;
        auto start = map(rva);
        if (!start || *start + size > _data.size()) return false;
        // The reader sees only this block, so a wrong length cannot run on into neighbouring data.
        ByteReader r(_data.subspan(static_cast<std::size_t>(*start), size));
        for (int k = 0; k < 16; ++k) {
            uint16_t units = r.u16();
            auto raw = r.bytes(static_cast<std::size_t>(units) * 2);
            if (!r.ok()) return false;
            // Some tables store a text with its terminating NUL.
            while (raw.size() >= 2 && raw[raw.size() - 2] == 0 && raw[raw.size() - 1] == 0)
                raw = raw.first(raw.size() - 2);
            // Empty slots get no key, but k still counts them, since the id depends on the slot.
            if (raw.empty()) continue;
            // Each block holds 16 consecutive ids: block 7 covers 96 to 111.
            out[(block - 1) * 16 + k] = utf8_of(raw);
        }
        return true;
    }

    static std::string utf8_of(std::span<const uint8_t> le16) {
        std::string s;
        s.reserve(le16.size());
        std::size_t n = le16.size() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            char32_t u = static_cast<char32_t>(le16[2 * i] | (le16[2 * i + 1] << 8));
            if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
                char32_t lo = static_cast<char32_t>(le16[2 * i + 2] | (le16[2 * i + 3] << 8));
                if (lo >= 0xDC00 && lo < 0xE000) {
                    // Joins a surrogate pair: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600. The index then skips the low half.
                    u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                    ++i;
                }
            }
            Utf8::append(s, u);  // lone surrogates become U+FFFD
        }
        return s;
    }

    std::span<const uint8_t> _data;
    ByteReader _r;
    std::vector<Section> _sections;
    uint64_t _base = 0;
    uint64_t _budget = 0;
};

}  // namespace

Result<std::map<int, std::string>> PeStrings::read(std::span<const uint8_t> data) {
    std::map<int, std::string> out;
    PeWalk walk(data);
    // On failure the texts gathered so far are dropped with out.
    if (Status s = walk.run(out); !s) return s.failure();
    return out;
}

Result<std::map<int, std::string>> PeStrings::read_all(const std::filesystem::path& game_root) {
    std::map<int, std::string> merged;
    for (const char* name : LIBRARIES) {
        const std::string rel = std::string("Bin/en/") + name;
        std::error_code ec;
        // A missing library is skipped, as is one whose check reports an error; with none present
        // the result is an empty map, not a failure. One that exists but cannot be read fails the
        // whole call.
        if (!std::filesystem::exists(game_root / rel, ec)) continue;
        auto bytes = Files::read_bytes(game_root / rel, MAX_LIBRARY_BYTES);
        if (!bytes) return fail("The language library (" + rel + ") could not be read");
        Result<std::map<int, std::string>> table = read(*bytes);
        if (!table) return fail("The language library (" + rel + ") could not be read: " + table.error());
        // For an id found in several libraries, the one later in LIBRARIES wins.
        for (auto& [id, text] : *table) merged[id] = std::move(text);
    }
    return merged;
}

}  // namespace quill
