// Feeds DatReader either whole files (input starting "VER ") or patches of a
// valid rules file written by DatWriter, so mutations reach deep records
// instead of failing on the first count.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/log_sink.h"
#include "formats/dat_reader.h"
#include "formats/dat_writer.h"

namespace {

// Built once, on the first input, and kept for the whole run. The writer takes its schema from the
// same reader that later reads the file, so both sides agree on the layout. If the write fails,
// seed stays empty and the entry point skips patch inputs.
struct Setup {
    quill::DatReader reader;
    std::vector<uint8_t> seed;
    Setup() {
        quill::LogSink::instance().set_echo(false);
        quill::JsonValue unit = {{"unit_type", 80},
                                 {"id0", 0},
                                 {"name", "Hall"},
                                 {"attacks", quill::JsonValue::parse(R"([{"type_id": 4, "amount": 3}])")},
                                 {"damage_graphics", quill::JsonValue::parse(R"([{"graphic_id": 1}])")}};
        // Null entries sit beside filled ones in graphics, unit_headers and the civ's units, so
        // the writer is given both kinds.
        quill::JsonValue tree = {
            {"versionstr", "VER 5.7"},
            {"graphics", quill::JsonValue::parse(R"([{"name": "g", "graphic_deltas": [{"graphic_id": 1}],
                "angle_count": 1, "angle_sounds": [{"sound_id0": 3}]}, null])")},
            {"sounds", quill::JsonValue::parse(R"([{"sound_items": [{"filename": "a.wav"}]}])")},
            {"unit_headers", quill::JsonValue::parse(R"([{"unit_commands": [{"type": 5}]}, null])")},
            {"civs",
             quill::JsonValue::array({{{"name", "Gaia"}, {"units", quill::JsonValue::array({unit, nullptr})}}})},
            {"researches", quill::JsonValue::parse(R"([{"name": "tech"}])")},
            {"age_connections", quill::JsonValue::parse(R"([{"buildings": [1, 2]}])")}};
        if (auto bytes = quill::DatWriter(reader.schema()).write(tree)) seed = *bytes;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size >= 4 && std::memcmp(data, "VER ", 4) == 0) {
        (void)setup.reader.read(std::span<const uint8_t>(data, size));
        return 0;
    }
    // Patch: 4 bytes of offset, 2 of new length, then bytes to write there.
    if (size < 6 || setup.seed.empty()) return 0;
    std::vector<uint8_t> file = setup.seed;
    // The top byte is widened to unsigned before the shift, since it would reach the sign bit of
    // an int. The remainder keeps the offset inside the seed, which is known not to be empty here.
    uint32_t at = (data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24)) % file.size();
    uint32_t len = (data[4] | (data[5] << 8)) % (file.size() + 64);
    // A new length counts only when it lies past the offset, so at stays a valid index. With at
    // 100, a len of 40 leaves the size alone, while 101 cuts the file to 101 bytes. Growth is at
    // most 63 bytes, filled with zeros.
    file.resize(len > at ? len : file.size());
    // Input bytes that would run past the end of the file are dropped.
    for (size_t i = 6; i < size && at + (i - 6) < file.size(); ++i) file[at + (i - 6)] = data[i];
    (void)setup.reader.read(file);
    return 0;
}
