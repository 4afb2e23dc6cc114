// The LZMA decoder on arbitrary bytes: no crash, no output past the cap, and
// a prefix of the output or nothing where the input is cut. Inputs whose
// first byte has its top bit set are encoded by liblzma first and must come
// back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/log_sink.h"
#include "formats/lzma.h"
#include "sample_art/lzma_encoder.h"

namespace {

constexpr std::size_t CAP = std::size_t(1) << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quill::LogSink::instance().set_echo(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if (mode & 0x80) {
        const unsigned lc = mode % 5;
        const unsigned lp = (mode >> 3) % (5 - lc);
        const unsigned pb = (mode >> 5) & 3;
        const std::vector<uint8_t> stream = quill::LzmaEncoder::encode(rest, {lc, lp, pb, 1u << 12, 1});
        if (stream.empty()) std::abort();
        const quill::Lzma::Outcome o = quill::Lzma::decode_ended(stream, 0, stream.size(), CAP);
        if (o.end != quill::Lzma::End::Marker || o.bytes.size() != rest.size() ||
            !std::equal(o.bytes.begin(), o.bytes.end(), rest.begin()))
            std::abort();
        return 0;
    }
    const quill::Lzma::Outcome whole = quill::Lzma::decode_ended(rest, 0, rest.size(), CAP);
    if (whole.bytes.size() > CAP) std::abort();
    // The same stream cut short decodes to a prefix of the whole.
    if (rest.size() > 14) {
        const std::vector<uint8_t> cut = quill::Lzma::decode(rest, 0, rest.size() - 1, CAP);
        if (cut.size() > whole.bytes.size() || !std::equal(cut.begin(), cut.end(), whole.bytes.begin())) std::abort();
    }
    return 0;
}
