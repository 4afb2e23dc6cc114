/*
 * Builds a resource-only PE library in memory from numbered texts. resource_section lays out the
 * directory tree and the text blocks in one buffer, then PeWriter::write puts the headers before
 * it and pads the result to the file alignment. Links inside the tree count from the start of the
 * section, while data entries hold image addresses, so both steps depend on the same SECTION_RVA.
 * A link whose target has no place yet is written as 0 and patched later with set32.
 */
#include "formats/pe_writer.h"

#include <set>

#include "engine/utf8.h"

namespace quill {

namespace {

constexpr uint32_t SECTION_RVA = 0x1000;
constexpr uint32_t FILE_ALIGN = 0x200;
constexpr uint32_t SECTION_ALIGN = 0x1000;
// Block numbers are id / 16 + 1 and must fit 16 bits: the last identifier, 1048559, falls in block
// 65535.
constexpr int MAX_ID = 0xFFFF * 16 - 1;

class Buf {
public:
    void u8(uint8_t v) { b.push_back(v); }
    void u16(uint16_t v) { u8(v & 0xFF), u8(v >> 8); }
    void u32(uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    void u64(uint64_t v) { u32(static_cast<uint32_t>(v)), u32(static_cast<uint32_t>(v >> 32)); }
    void pad_to(std::size_t n) { b.resize(std::max(b.size(), n), 0); }
    // Rounds the size up to a multiple of a: 13 bytes aligned to 4 become 16, and 16 stay 16.
    void align(std::size_t a) { pad_to((b.size() + a - 1) / a * a); }
    // Overwrites four bytes that must already be there; it does not grow the buffer.
    void set32(std::size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    std::vector<uint8_t> b;
};

// The text length is stored in 16 bits, hence the stop at 0xFFFF units. A surrogate pair that
// would cross the limit is left out whole, so no half pair ends the text.
std::u16string utf16_of(const std::string& s) {
    std::u16string out;
    std::size_t pos = 0;
    while (pos < s.size() && out.size() < 0xFFFF) {
        char32_t cp = Utf8::decode_next(s, pos);
        if (cp >= 0x10000) {
            if (out.size() + 2 > 0xFFFF) break;
            // U+1F600 becomes 0xF600 here, which splits into 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void dir_header(Buf& r, uint16_t ids) {
    r.u32(0);  // characteristics
    r.u32(0);  // time stamp
    r.u32(0);  // version
    r.u16(0);  // named entries
    r.u16(ids);
}

// The resource section: root -> string type -> blocks -> languages -> data.
Buf resource_section(const std::vector<PeWriter::Table>& tables) {
    std::map<int, std::map<uint16_t, const PeWriter::Table*>> blocks;  // block -> language -> table
    for (const auto& t : tables) {
        for (const auto& [id, text] : t.strings) {
            if (id < 0 || id > MAX_ID) continue;
            // Identifier 37 belongs to block 3, slot 5. If two tables share a language, the later
            // one takes over the whole block, not just the texts it repeats.
            blocks[id / 16 + 1][t.language] = &t;
        }
    }
    Buf r;
    dir_header(r, 1);
    r.u32(6);
    // The high bit marks a link to a subdirectory; 24 is the 16-byte header plus this single
    // 8-byte entry.
    r.u32(0x80000000u | 24);
    dir_header(r, static_cast<uint16_t>(blocks.size()));
    std::size_t block_entries = r.b.size();
    for (std::size_t i = 0; i < blocks.size(); ++i) r.u64(0);
    std::vector<std::pair<std::size_t, std::size_t>> data_entries;  // entry slot, block index
    std::vector<std::pair<int, const PeWriter::Table*>> order;
    std::size_t bi = 0;
    for (const auto& [block, langs] : blocks) {
        r.set32(block_entries + bi * 8, static_cast<uint32_t>(block));
        r.set32(block_entries + bi * 8 + 4, 0x80000000u | static_cast<uint32_t>(r.b.size()));
        dir_header(r, static_cast<uint16_t>(langs.size()));
        for (const auto& [lang, table] : langs) {
            r.u32(lang);
            // This link keeps its high bit clear because it leads to a data entry, not to another
            // directory.
            data_entries.emplace_back(r.b.size(), order.size());
            r.u32(0);
            order.emplace_back(block, table);
        }
        ++bi;
    }
    std::vector<std::size_t> entry_at;
    for (auto& [slot, index] : data_entries) {
        r.set32(slot, static_cast<uint32_t>(r.b.size()));
        entry_at.push_back(r.b.size());
        // Address and size are filled in below; the code page and the reserved field stay 0.
        r.u64(0);
        r.u64(0);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        r.align(4);
        std::size_t start = r.b.size();
        auto [block, table] = order[i];
        // A text is found by counting lengths from the start of its block, so each of the 16 slots
        // is written, a missing one as length 0.
        for (int k = 0; k < 16; ++k) {
            auto it = table->strings.find((block - 1) * 16 + k);
            std::u16string text = it == table->strings.end() ? std::u16string() : utf16_of(it->second);
            r.u16(static_cast<uint16_t>(text.size()));
            for (char16_t c : text) r.u16(c);
        }
        r.set32(entry_at[i], SECTION_RVA + static_cast<uint32_t>(start));
        r.set32(entry_at[i] + 4, static_cast<uint32_t>(r.b.size() - start));
    }
    return r;
}

}  // namespace

std::vector<uint8_t> PeWriter::write(const std::map<int, std::string>& strings, uint16_t language) {
    return write(std::vector<Table>{Table{language, strings}});
}

std::vector<uint8_t> PeWriter::write(const std::vector<Table>& tables, bool pe32_plus) {
    Buf rsrc = resource_section(tables);
    const auto vsize = static_cast<uint32_t>(rsrc.b.size());
    // A section of 0x234 bytes takes 0x400 in the file, and the image then ends at 0x2000.
    const uint32_t raw_size = (vsize + FILE_ALIGN - 1) / FILE_ALIGN * FILE_ALIGN;
    const uint32_t image_size = SECTION_RVA + (vsize + SECTION_ALIGN - 1) / SECTION_ALIGN * SECTION_ALIGN;
    const uint16_t opt_size = pe32_plus ? 240 : 224;

    Buf f;
    f.u8('M');
    f.u8('Z');
    f.pad_to(60);
    f.u32(64);          // e_lfanew
    f.u32(0x00004550);  // "PE\0\0"
    f.u16(pe32_plus ? 0x8664 : 0x14C);
    f.u16(1);  // sections
    f.u32(0);  // time stamp: the output must not depend on the clock
    f.u32(0);
    f.u32(0);
    f.u16(opt_size);
    f.u16(pe32_plus ? 0x2022 : 0x2102);  // DLL, executable image (32-bit machine)
    f.u16(pe32_plus ? 0x20B : 0x10B);
    f.u8(6);
    f.u8(0);
    f.u32(0);         // size of code
    f.u32(raw_size);  // initialised data
    f.u32(0);
    f.u32(0);            // entry point: a resource-only library
    f.u32(SECTION_RVA);  // base of code
    if (pe32_plus) {
        f.u64(0x180000000ull);
    } else {
        f.u32(SECTION_RVA);  // base of data
        f.u32(0x10000000u);
    }
    f.u32(SECTION_ALIGN);
    f.u32(FILE_ALIGN);
    f.u16(4), f.u16(0);  // OS version
    f.u32(0);            // image version
    f.u16(4), f.u16(0);  // subsystem version
    f.u32(0);
    f.u32(image_size);
    f.u32(FILE_ALIGN);  // size of headers
    f.u32(0);           // checksum
    f.u16(2);           // GUI subsystem
    f.u16(0);
    // Reserve and commit sizes alternate, for the stack first and then the heap; they are 64 bits
    // wide in PE32+.
    for (int k = 0; k < 4; ++k) pe32_plus ? f.u64(k % 2 ? 0x1000 : 0x100000) : f.u32(k % 2 ? 0x1000 : 0x100000);
    f.u32(0);   // loader flags
    f.u32(16);  // data directories
    for (int d = 0; d < 16; ++d) {
        // Directory 2 is the resource directory, the only one in use.
        f.u32(d == 2 ? SECTION_RVA : 0);
        f.u32(d == 2 ? vsize : 0);
    }
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (char c : name) f.u8(static_cast<uint8_t>(c));
    f.u32(vsize);
    f.u32(SECTION_RVA);
    f.u32(raw_size);
    f.u32(FILE_ALIGN);
    f.u32(0), f.u32(0), f.u16(0), f.u16(0);
    f.u32(0x40000040u);  // initialised data, readable
    // The headers take less than 512 bytes in both formats, so the section data starts exactly at
    // the file offset given in the section header.
    f.pad_to(FILE_ALIGN);
    f.b.insert(f.b.end(), rsrc.b.begin(), rsrc.b.end());
    f.pad_to(FILE_ALIGN + raw_size);
    // f.b is a member, not a local variable, so without std::move the return would copy it.
    return std::move(f.b);
}

}  // namespace quill
