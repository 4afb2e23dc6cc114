// The installer's program file on arbitrary bytes: the offset table, the
// version text, the two blocks (stored or LZMA, chunked), the data table and
// the file list scan. Inputs whose first byte is 0x80 or more are wrapped in
// a valid offset table and version text first, so the fuzzer spends its
// time in the blocks.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/log_sink.h"
#include "formats/iso_source.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quill::LogSink::instance().set_echo(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> program;
    if (data[0] & 0x80) {
        static const uint8_t ID[12] = {114, 68, 108, 80, 116, 83, 205, 230, 215, 123, 11, 42};
        program.assign(64, 0);
        program.insert(program.end(), ID, ID + 12);
        program.resize(program.size() + 28, 0);
        const uint32_t setup = static_cast<uint32_t>(program.size());
        std::memcpy(program.data() + 64 + 32, &setup, 4);
        const std::size_t at = program.size();
        program.resize(at + 64, 0);
        std::memcpy(program.data() + at, quill::IsoSource::SUPPORTED, std::strlen(quill::IsoSource::SUPPORTED));
        program.insert(program.end(), data + 1, data + size);
    } else {
        program.assign(data + 1, data + size);
    }
    quill::IsoSource iso;
    if (iso.read_program(program)) {
        for (const auto& [rel, index] : iso.files()) {
            if (index >= iso.entries().size()) __builtin_trap();
        }
    }
    return 0;
}
