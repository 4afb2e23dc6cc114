/*
 * Wraps one LAME encoder for mono sound at a constant bit rate. The constructor sets it up, feed()
 * appends encoded bytes to _out, and finish() flushes the rest and hands the bytes over, once. A
 * failed set-up leaves _lame null, which ok() callers and the other methods rely on.
 */
#include "make_sample_copy/mp3_encoder.h"

#include <lame/lame.h>

namespace quill {

Mp3Encoder::Mp3Encoder(int rate, int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf) return;
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, rate);
    lame_set_out_samplerate(gf, rate);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 7);  // quick; the music only has to sound right
    // _lame is set only after this succeeds, so the half-made encoder has to be closed here.
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return;
    }
    _lame = gf;
}

Mp3Encoder::~Mp3Encoder() {
    if (_lame) lame_close(static_cast<lame_global_flags*>(_lame));
}

bool Mp3Encoder::feed(std::span<const int16_t> samples) {
    if (!_lame || _failed) return false;
    auto* gf = static_cast<lame_global_flags*>(_lame);
    constexpr std::size_t CHUNK = 8192;
    // LAME's worst case is 1.25 bytes a sample plus 7200, here 17440 for a full chunk.
    std::vector<unsigned char> buf(CHUNK * 5 / 4 + 7200);
    for (std::size_t at = 0; at < samples.size(); at += CHUNK) {
        const std::size_t n = std::min(CHUNK, samples.size() - at);
        std::vector<short> mono(samples.begin() + std::ptrdiff_t(at), samples.begin() + std::ptrdiff_t(at + n));
        const int got = lame_encode_buffer(gf, mono.data(), mono.data(), int(n), buf.data(), int(buf.size()));
        if (got < 0) {
            // The failure sticks: later calls to feed() return false and finish() returns nothing.
            _failed = true;
            return false;
        }
        _out.insert(_out.end(), buf.begin(), buf.begin() + got);
    }
    return true;
}

std::vector<uint8_t> Mp3Encoder::finish() {
    if (!_lame || _failed) return {};
    auto* gf = static_cast<lame_global_flags*>(_lame);
    std::vector<unsigned char> buf(7200);
    // LAME holds samples back between calls, so without the flush the end of the music would be
    // lost.
    const int got = lame_encode_flush(gf, buf.data(), int(buf.size()));
    if (got < 0) return {};
    _out.insert(_out.end(), buf.begin(), buf.begin() + got);
    lame_close(gf);
    // Keeps the destructor from closing the encoder again and makes later calls fail cleanly.
    _lame = nullptr;
    return std::move(_out);
}

}  // namespace quill
