// Archive index reading over any bytes, raw and as patches (offset, value)
// over a well-formed archive; every indexed resource is then read back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/drs.h"
#include "formats/drs_writer.h"

namespace {

using namespace quill;

void read_all(std::vector<uint8_t> bytes) {
    // Noted before the move, which may leave bytes empty.
    const std::size_t size = bytes.size();
    auto drs = Drs::from_bytes(std::move(bytes));
    if (!drs) return;
    for (const char* type : {"slp", "wav", "bina"})
        for (uint32_t id : drs->ids(type)) {
            if (!drs->has(type, id)) __builtin_trap();
            // A resource is a part of the archive, so it can't be longer than the whole.
            if (drs->get_file(type, id).size() > size) __builtin_trap();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::vector<uint8_t> base = [] {
        DrsWriter w;
        w.add("bina", 50500, std::vector<uint8_t>(16, 1));
        w.add("slp", 3405, std::vector<uint8_t>(9, 2));
        w.add("wav", 50313, std::vector<uint8_t>(5, 3));
        // Repeats the type and id of an earlier entry with other contents, so the writer is given
        // a duplicate.
        w.add("slp", 3405, std::vector<uint8_t>(3, 4));
        return w.bytes();
    }();
    read_all(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> patched = base;
    // The offset is low byte first: 2, 1, 9 writes 9 at 258, wrapped to the archive's size. One or
    // two bytes left at the end are ignored, and a later patch overwrites an earlier one at the
    // same place.
    for (std::size_t i = 0; i + 2 < size; i += 3) patched[(data[i] | data[i + 1] << 8) % patched.size()] = data[i + 2];
    read_all(std::move(patched));
    return 0;
}
