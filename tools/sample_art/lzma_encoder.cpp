/*
 * Writes a five-byte header by hand, then lets liblzma's raw encoder append its output in the same
 * buffer. Refused options or a failed encode give an empty vector.
 */
#include "sample_art/lzma_encoder.h"

#include <lzma.h>

namespace quill {

std::vector<uint8_t> LzmaEncoder::encode(std::span<const uint8_t> data, const Options& options) {
    lzma_options_lzma opt{};
    if (lzma_lzma_preset(&opt, options.preset)) return {};
    opt.lc = options.lc;
    opt.lp = options.lp;
    opt.pb = options.pb;
    opt.dict_size = options.dict_size;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&s, filters) != LZMA_OK) return {};

    std::vector<uint8_t> out(5 + data.size() + data.size() / 2 + 4096);
    // The defaults lc 3, lp 0, pb 2 pack to 3 + 9 * (0 + 5 * 2) = 93.
    out[0] = static_cast<uint8_t>(options.lc + 9 * (options.lp + 5 * options.pb));
    for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<uint8_t>(options.dict_size >> (8 * i));
    s.next_in = data.data();
    s.avail_in = data.size();
    s.next_out = out.data() + 5;
    s.avail_out = out.size() - 5;
    lzma_ret rc = LZMA_OK;
    while (rc == LZMA_OK) {
        if (s.avail_out == 0) {
            const std::size_t used = out.size();
            out.resize(used * 2);
            // resize may move the buffer, so the write pointer is rebuilt from data() at the old
            // end.
            s.next_out = out.data() + used;
            s.avail_out = out.size() - used;
        }
        rc = lzma_code(&s, LZMA_FINISH);
    }
    // total_out counts the encoder's bytes alone, hence the 5 for the header.
    const std::size_t total = 5 + s.total_out;
    lzma_end(&s);
    if (rc != LZMA_STREAM_END) return {};
    out.resize(total);
    return out;
}

}  // namespace quill
