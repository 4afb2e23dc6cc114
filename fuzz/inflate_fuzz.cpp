// Inflate on arbitrary bytes: no crash, no output past the cap, and the same
// bytes as zlib wherever zlib accepts the stream. Inputs whose first byte has
// its top bit set are deflated by zlib first and must come back unchanged.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/log_sink.h"
#include "formats/inflate.h"

namespace {

constexpr std::size_t CAP = std::size_t(1) << 20;

std::vector<uint8_t> zlib_deflate(std::span<const uint8_t> in, int level, int strategy) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) std::abort();
    std::vector<uint8_t> out(deflateBound(&z, in.size()) + 16);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// zlib's output when the stream ends within the input and below the cap.
bool zlib_inflate(std::span<const uint8_t> in, std::span<const uint8_t>& out) {
    static std::vector<uint8_t> buf(CAP);
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = buf.data();
    z.avail_out = static_cast<uInt>(buf.size());
    const int rc = inflate(&z, Z_FINISH);
    out = std::span<const uint8_t>(buf.data(), z.total_out);
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quill::LogSink::instance().set_echo(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const std::size_t hint = (mode & 1) ? rest.size() : 0;
    if (mode & 0x80) {
        static constexpr int STRATEGIES[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
        const std::vector<uint8_t> stream = zlib_deflate(rest, (mode >> 1 & 15) % 10,
                                                         STRATEGIES[(mode >> 5 & 3) + (mode & 1)]);
        const std::vector<uint8_t> out = quill::Inflate::raw(stream, hint, CAP);
        if (out.size() != rest.size() || !std::equal(out.begin(), out.end(), rest.begin())) std::abort();
        return 0;
    }
    const std::vector<uint8_t> out = quill::Inflate::raw(rest, (mode & 2) ? 4096 : 0, CAP);
    if (out.size() > CAP) std::abort();
    std::span<const uint8_t> ref;
    if (zlib_inflate(rest, ref) && !std::equal(out.begin(), out.end(), ref.begin(), ref.end())) std::abort();
    return 0;
}
