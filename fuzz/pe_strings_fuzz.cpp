// Feeds PeStrings whole files (input starting "MZ") or patches of a valid
// language library written by PeWriter.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/pe_strings.h"
#include "formats/pe_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // String resources are stored in blocks of 16 ids, so 1, 17 and 5000 land in three separate
    // blocks. Id 1 is in both languages.
    static const std::vector<uint8_t> seed = quill::PeWriter::write(
        std::vector<quill::PeWriter::Table>{{0x409, {{1, "one"}, {17, "dix-sept"}, {5000, "x"}}},
                                            {0x40C, {{1, "un"}}}});
    if (size >= 2 && data[0] == 'M' && data[1] == 'Z') {
        (void)quill::PeStrings::read(std::span<const uint8_t>(data, size));
        return 0;
    }
    if (size < 3) return 0;
    std::vector<uint8_t> file = seed;
    size_t at = (data[0] | (data[1] << 8)) % file.size();
    // An odd third byte cuts the file just after the offset, which leaves room for one patched
    // byte. The file never grows here, as at is below its size.
    if (data[2] & 1) file.resize(at + 1);
    for (size_t i = 3; i < size && at + (i - 3) < file.size(); ++i) file[at + (i - 3)] = data[i];
    (void)quill::PeStrings::read(file);
    return 0;
}
