#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace quill {

// A sound ready for the mixer: interleaved floats at the mixer's rate, one
// or two channels. A zero frame follows the last one, so interpolation may
// always read one frame ahead. The first and last milliseconds are faded,
// so a sample cut from a louder sound neither starts nor ends with a click.
class AudioSample {
public:
    static constexpr double FADE_SECONDS = 0.002;

    AudioSample() = default;
    // Generated or decoded PCM at `rate`, converted to `device_rate`. Empty
    // for a bad channel count or rate.
    static AudioSample from_pcm(std::span<const float> interleaved, int channels, int rate, int device_rate);

    int channels() const { return _channels; }
    int rate() const { return _rate; }
    std::size_t frames() const { return _frames; }
    bool empty() const { return _frames == 0; }
    double seconds() const { return _rate > 0 ? static_cast<double>(_frames) / _rate : 0.0; }
    // frames() + 1 frames: the guard frame is silent.
    const float* data() const { return _data.data(); }

private:
    std::vector<float> _data;
    std::size_t _frames = 0;
    int _channels = 0;
    int _rate = 0;
};

}  // namespace quill
