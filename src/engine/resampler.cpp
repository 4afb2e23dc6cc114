/*
 * Converts interleaved audio-style frames between rates by drawing a line between neighbouring
 * input frames. push() keeps the last input frame and the fractional read position, so the next
 * call can interpolate across the seam. finish() comes once after the last push() and fills the
 * output up to the length output_frames() gives.
 */
#include "engine/resampler.h"

#include <cmath>

namespace quill {

Resampler::Resampler(int channels, int from_rate, int to_rate)
    : _channels(channels),
      _step(static_cast<double>(from_rate) / static_cast<double>(to_rate)),
      _prev(static_cast<std::size_t>(channels), 0.0f),
      _from_rate(from_rate),
      _to_rate(to_rate) {}

std::size_t Resampler::output_frames(std::size_t frames, int from_rate, int to_rate) {
    if (from_rate <= 0 || to_rate <= 0) return 0;
    // Rounds frames * to_rate / from_rate up: 3 frames from 2 to 3 give (9 + 1) / 2 = 5. The
    // 128-bit product can't overflow.
    const unsigned __int128 n = static_cast<unsigned __int128>(frames) * static_cast<unsigned>(to_rate);
    return static_cast<std::size_t>((n + static_cast<unsigned>(from_rate) - 1) / static_cast<unsigned>(from_rate));
}

void Resampler::push(const float* in, std::size_t frames, std::vector<float>& out) {
    if (frames == 0) return;
    const std::size_t c = static_cast<std::size_t>(_channels);
    _in_total += frames;
    if (!_primed) {
        // The first frame is output frame 0 exactly.
        for (std::size_t k = 0; k < c; ++k) _prev[k] = in[k];
        _primed = true;
        in += c;
        --frames;
        _pos = 0.0;
    }
    // The frames in view: _prev, then in[0 .. frames).
    const auto at = [&](std::size_t j, std::size_t k) { return j == 0 ? _prev[k] : in[(j - 1) * c + k]; };
    const double n = static_cast<double>(frames);
    // Staying below n keeps frame i + 1 within the input.
    while (_pos < n) {
        const auto i = static_cast<std::size_t>(_pos);
        const float f = static_cast<float>(_pos - static_cast<double>(i));
        for (std::size_t k = 0; k < c; ++k) {
            const float a = at(i, k);
            out.push_back(a + (at(i + 1, k) - a) * f);
        }
        ++_out_total;
        _pos += _step;
    }
    // Measures the position from the new _prev: with step 1.5 and n = 4, positions 0, 1.5 and 3
    // are written and 4.5 becomes 0.5.
    _pos -= n;
    if (frames > 0) {
        for (std::size_t k = 0; k < c; ++k) _prev[k] = in[(frames - 1) * c + k];
    }
}

void Resampler::finish(std::vector<float>& out) {
    const std::size_t want = output_frames(_in_total, _from_rate, _to_rate);
    const std::size_t c = static_cast<std::size_t>(_channels);
    while (_out_total < want) {
        for (std::size_t k = 0; k < c; ++k) out.push_back(_prev[k]);
        ++_out_total;
    }
}

}  // namespace quill
