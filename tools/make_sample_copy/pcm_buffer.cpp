/*
 * Adds voices into one buffer of doubles and turns the sum into 16-bit bytes. tone(), noise() and
 * pluck() each add to what is there, so they can overlap, and stop at the buffer's end. The sum
 * may pass 1.0, so normalise() belongs after the last voice and before pcm16(), which clips.
 * noise() and pluck() draw from the caller's Rng, so their order changes the samples.
 */
#include "make_sample_copy/pcm_buffer.h"

#include <algorithm>
#include <cmath>

#include "make_sample_copy/wave.h"

namespace quill {

namespace {

// e^-x without libm, good to a few parts in a million over the range used.
double decay_factor(double x) {
    if (x <= 0) return 1.0;
    if (x > 40) return 0.0;
    // Whole steps multiply by e^-1, the series covers the fraction: 2.5 gives 0.1353 * 0.6065 =
    // 0.0821.
    const int whole = int(x);
    double r = 1.0;
    for (int k = 0; k < whole; ++k) r *= 0.36787944117144233;
    const double f = x - whole;
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 10; ++n) {
        term *= -f / n;
        sum += term;
    }
    return r * sum;
}

}  // namespace

PcmBuffer::PcmBuffer(int rate, double seconds) : _rate(rate), _s(std::size_t(std::max(0.0, seconds) * rate), 0.0) {}

double PcmBuffer::envelope(double t, double length, double attack, double decay, double release) const {
    if (t < 0 || t >= length) return 0.0;
    // With length 0.2, attack 0.005 and release 0.02, the level is 0.5 at 0.0025 s and again at
    // 0.19 s.
    double e = attack > 0 && t < attack ? t / attack : 1.0;
    if (decay > 0) e *= decay_factor(decay * t);
    if (release > 0 && t > length - release) e *= (length - t) / release;
    return e;
}

void PcmBuffer::tone(const Tone& t) {
    const std::size_t first = std::size_t(std::max(0.0, t.start) * _rate);
    const std::size_t count = std::size_t(t.length * _rate);
    std::vector<double> phase(t.partials.size(), 0.0);
    for (std::size_t i = 0; i < count && first + i < _s.size(); ++i) {
        const double time = double(i) / _rate;
        const double along = t.length > 0 ? time / t.length : 0.0;
        double hz = t.from_hz + (t.to_hz - t.from_hz) * along;
        if (t.vibrato_hz > 0) hz *= 1.0 + t.vibrato_depth * Wave::fast_sine(t.vibrato_hz * time);
        double v = 0.0;
        for (std::size_t k = 0; k < t.partials.size(); ++k) {
            const double ratio = k < t.ratios.size() ? t.ratios[k] : double(k + 1);
            // Summing the phase keeps the wave unbroken while hz changes. It advances for muted
            // partials too.
            phase[k] += hz * ratio / _rate;
            // Partials at or above half the rate would fold back as false tones.
            if (hz * ratio < _rate / 2.0) v += t.partials[k] * Wave::fast_sine(phase[k]);
        }
        _s[first + i] += t.gain * v * envelope(time, t.length, t.attack, t.decay, t.release);
    }
}

void PcmBuffer::noise(const Noise& n, Rng& rng) {
    const std::size_t first = std::size_t(std::max(0.0, n.start) * _rate);
    const std::size_t count = std::size_t(n.length * _rate);
    double low = 0.0;
    for (std::size_t i = 0; i < count && first + i < _s.size(); ++i) {
        const double white = rng.randf() * 2.0 - 1.0;
        low += (white - low) * n.lowpass;
        // Blends the smoothed signal (highpass 0) with what smoothing removed (1).
        const double v = low - n.highpass * low + n.highpass * (white - low);
        _s[first + i] += n.gain * v * envelope(double(i) / _rate, n.length, n.attack, n.decay, 0.01);
    }
}

void PcmBuffer::pluck(double start, double length, double hz, double gain, Rng& rng) {
    const std::size_t period = std::size_t(std::max(2.0, _rate / hz));
    std::vector<double> ring(period);
    for (double& v : ring) v = rng.randf() * 2.0 - 1.0;
    const std::size_t first = std::size_t(std::max(0.0, start) * _rate);
    const std::size_t count = std::size_t(length * _rate);
    for (std::size_t i = 0; i < count && first + i < _s.size(); ++i) {
        const std::size_t k = i % period;
        const double v = ring[k];
        // Averaging neighbours dulls the string, and 0.497 instead of 0.5 makes it die away.
        ring[k] = 0.497 * (v + ring[(k + 1) % period]);
        const double fade = i + 200 > count ? double(count - i) / 200.0 : 1.0;
        _s[first + i] += gain * v * fade;
    }
}

void PcmBuffer::normalise(double peak) {
    double most = 0.0;
    for (double v : _s) most = std::max(most, std::abs(v));
    // A silent buffer would divide by zero.
    if (most <= 0) return;
    const double k = peak / most;
    for (double& v : _s) v *= k;
}

std::vector<uint8_t> PcmBuffer::pcm16() const {
    std::vector<uint8_t> out;
    out.reserve(_s.size() * 2);
    for (double v : _s) {
        // 0.5 becomes 16384, stored as bytes 00 40.
        const int s = int(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        out.push_back(uint8_t(s & 0xff));
        out.push_back(uint8_t((s >> 8) & 0xff));
    }
    return out;
}

}  // namespace quill
