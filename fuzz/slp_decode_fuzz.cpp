// Sprite decoding over any bytes. Besides the raw input, the input also
// patches a well-formed sprite (three bytes a patch: offset, value), so the
// fuzzer reaches deep into frames without having to find the layout first.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/log_sink.h"
#include "formats/slp.h"
#include "formats/slp_writer.h"

namespace {

using namespace quill;

// Builds three frames, 24, 32 and 40 pixels wide, whose codes are listed row by row. The result
// depends on no input, so one copy serves the whole run.
std::vector<uint8_t> make_template() {
    std::vector<SlpWriter::Frame> frames;
    for (int f = 0; f < 3; ++f) {
        SlpWriter::Frame fr{24 + 8 * f, 10, f, -f, {}};
        for (int y = 0; y < fr.height; ++y)
            for (int x = 0; x < fr.width; ++x) {
                // Steps of 7 modulo 23 visit all 23 values in 23 pixels, and every row is at least
                // 24 wide, so each row holds every kind of pixel below. In frame 0, x 1 of the top
                // row gives 7, an outline, and x 2 gives 14, colour 154.
                const int v = (x * 7 + y * 3 + f) % 23;
                fr.codes.push_back(v < 4    ? SlpWriter::TRANSPARENT
                                   : v < 6  ? static_cast<uint16_t>(Slp::PLAYER + v)
                                   : v == 6 ? static_cast<uint16_t>(Slp::SHADOW)
                                   : v == 7 ? SlpWriter::OUTLINE_BLACK
                                   : v < 14 ? static_cast<uint16_t>(40)
                                            : static_cast<uint16_t>(v * 11));
            }
        frames.push_back(std::move(fr));
    }
    return *SlpWriter::write(frames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Comes before the other statics, so the log echo is off before anything is written or
    // decoded.
    static const bool quiet = (LogSink::instance().set_echo(false), true);
    static const Slp::Lut lut = [] {
        std::vector<uint8_t> palette(768);
        for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i * 5);
        return Slp::lut(palette, Slp::RED, Slp::BUILDING_SHADOW);
    }();
    static const std::vector<uint8_t> base = make_template();
    (void)quiet;

    const std::span<const uint8_t> input(data, size);
    // The size check applies only to frames with both sides above zero; others just have to decode
    // without a crash.
    for (const SlpFrame& f : Slp::decode(input, lut))
        if (f.width > 0 && f.height > 0 && (f.picture.width() != f.width || f.picture.height() != f.height))
            __builtin_trap();

    std::vector<uint8_t> patched = base;
    for (std::size_t i = 0; i + 2 < size; i += 3) patched[(data[i] | data[i + 1] << 8) % patched.size()] = data[i + 2];
    // The last argument runs from -1 to 2: a first byte of 7 gives 2. Empty input passes -1
    // without touching data.
    Slp::decode(patched, lut, size > 0 ? data[0] % 4 - 1 : -1);
    return 0;
}
