/*
 * Turns PCM into a mixer-ready buffer: check the arguments, copy or resample, fade both ends, then
 * append the guard frame. The frame count is taken before the guard is added, so it leaves the
 * guard out.
 */
#include "engine/audio_sample.h"

#include <algorithm>
#include <cmath>

#include "engine/resampler.h"

namespace quill {

AudioSample AudioSample::from_pcm(std::span<const float> interleaved, int channels, int rate, int device_rate) {
    AudioSample s;
    if (channels < 1 || channels > 2 || rate <= 0 || device_rate <= 0) return s;
    const std::size_t c = static_cast<std::size_t>(channels);
    // Integer division drops a trailing partial frame: 5 floats in stereo make 2 frames.
    const std::size_t in_frames = interleaved.size() / c;
    if (in_frames == 0) return s;
    if (rate == device_rate) {
        s._data.assign(interleaved.begin(), interleaved.begin() + static_cast<std::ptrdiff_t>(in_frames * c));
    } else {
        s._data.reserve((Resampler::output_frames(in_frames, rate, device_rate) + 1) * c);
        Resampler r(channels, rate, device_rate);
        r.push(interleaved.data(), in_frames, s._data);
        r.finish(s._data);
    }
    s._frames = s._data.size() / c;
    s._channels = channels;
    s._rate = device_rate;

    // At 48000 Hz the fade is 96 frames. Capping it at half the length keeps the two ramps of a
    // short sound from overlapping.
    const std::size_t fade = std::min<std::size_t>(static_cast<std::size_t>(std::lround(FADE_SECONDS * device_rate)),
                                                   s._frames / 2);
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        for (std::size_t k = 0; k < c; ++k) {
            s._data[i * c + k] *= g;
            s._data[(s._frames - 1 - i) * c + k] *= g;
        }
    }
    s._data.resize((s._frames + 1) * c, 0.0f);
    return s;
}

}  // namespace quill
