/*
 * Makes test audio in memory and measures what comes out, so audio tests need no sound files. One
 * part encodes float samples as WAV bytes, another generates sines, and the rest find the
 * frequency and peak of a buffer.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace quill::test {

// A RIFF WAVE file of PCM samples in -1..1 (interleaved when stereo).
inline std::vector<uint8_t> wav_file(const std::vector<float>& pcm, int channels, int rate, int bits) {
    std::vector<uint8_t> out;
    // WAV numbers are little-endian, so the low byte goes first; u32 builds on this by writing its
    // low half first.
    const auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
    };
    const uint32_t bytes = uint32_t(pcm.size() * (bits / 8));
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is plain PCM, whose fmt body is the 16 bytes announced just before.
    u16(1);
    u16(uint32_t(channels));
    u32(uint32_t(rate));
    // Bytes per second, then bytes per frame: 44100 Hz, stereo and 16 bits give 176400 and 4.
    u32(uint32_t(rate * channels * bits / 8));
    u16(uint32_t(channels * bits / 8));
    u16(uint32_t(bits));
    tag("data");
    u32(bytes);
    for (float x : pcm) {
        // Without the clamp, a sample beyond full scale would wrap to the opposite sign when
        // narrowed.
        const double c = std::clamp(double(x), -1.0, 1.0);
        // 8-bit WAV is unsigned around 128, so -1, 0 and 1 become 1, 128 and 255. Any other depth
        // is written as signed 16-bit, so bits must be 8 or 16.
        if (bits == 8) out.push_back(uint8_t(std::lround(c * 127.0 + 128.0)));
        else u16(uint16_t(int16_t(std::lround(c * 32767.0))));
    }
    return out;
}

// Each frame repeats one value for every channel, so the result holds frames * channels floats.
inline std::vector<float> sine(double hz, double amplitude, int rate, double seconds, int channels = 1) {
    const auto frames = std::size_t(std::lround(rate * seconds));
    std::vector<float> out;
    out.reserve(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const float v = float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

// Frequency of a tone from its upward zero crossings, interpolated between
// samples; `stride` picks one channel of interleaved data.
inline double measured_hz(const std::vector<float>& x, int rate, std::size_t stride = 1, std::size_t from = 0,
                          std::size_t to = 0) {
    // The range counts frames, not floats, and a to of 0 means the end.
    if (to == 0 || to > x.size() / stride) to = x.size() / stride;
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        const float a = x[(i - 1) * stride], b = x[i * stride];
        // Zero belongs to the upper side, so a sample exactly at zero is not counted twice.
        if (a < 0 && b >= 0) {
            // For a = -0.2 and b = 0.6 the crossing lies 0.25 of the way from the earlier sample.
            const double t = double(i - 1) + double(a / (a - b));
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    // n crossings span n - 1 periods: 3 crossings over 960 samples at 48000 Hz give 2 * 48000 /
    // 960 = 100 Hz. Fewer than two give 0.
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

// Unlike measured_hz, the range here counts single floats across all channels.
inline float peak(const std::vector<float>& x, std::size_t from = 0, std::size_t to = 0) {
    if (to == 0 || to > x.size()) to = x.size();
    float p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::fabs(x[i]));
    return p;
}

}  // namespace quill::test
