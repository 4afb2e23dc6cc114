// The mixer against a plain summing loop in the same run, over the same
// sixteen tones (2 s each, restarted as they end) in blocks of 1024 frames:
//   full:      16 voices at pitches 0.94 to 1.06 plus the sample copy's
//              first track streamed (its decoding counted);
//   pitched:   the 16 pitched voices alone;
//   unpitched: the 16 voices at pitch 1;
//   plain:     the same unpitched samples summed into the stereo buffer by
//              a bare loop (gain, no interpolation, ramps or clip).
// Counters: realtime (seconds of audio mixed per CPU second, for full),
// and the cost of each mixer variant over the plain loop's (1 is equal).
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio_mixer.h"
#include "engine/files.h"
#include "engine/mp3_frames.h"
#include "engine/sdl/mpg123_decoder.h"

namespace {

using quill::AudioMixer;
using quill::AudioSample;

constexpr int RATE = AudioMixer::DEFAULT_RATE;
constexpr std::size_t BLOCK = 1024;
constexpr int BLOCKS = 43;  // about a second of audio per variant and iteration
constexpr int VOICES = 16;

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::vector<std::shared_ptr<const AudioSample>> tones() {
    std::vector<std::shared_ptr<const AudioSample>> out;
    for (int v = 0; v < VOICES; ++v) {
        std::vector<float> pcm(static_cast<std::size_t>(RATE) * 2);
        const double hz = 110.0 * (1.0 + v * 0.25);
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<float>(0.05 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / RATE));
        out.push_back(std::make_shared<const AudioSample>(AudioSample::from_pcm(pcm, 1, RATE, RATE)));
    }
    return out;
}

struct Variant {
    AudioMixer mixer{RATE, VOICES, AudioMixer::Feeding::Manual};
    std::vector<double> pitches;
    bool music = false;
};

void keep_playing(Variant& v, const std::vector<std::shared_ptr<const AudioSample>>& samples) {
    for (int i = 0; i < VOICES; ++i) {
        if (!v.mixer.voice_playing(i))
            v.mixer.play_on(i, samples[static_cast<std::size_t>(i)], {"bench", "", "Master", 0.0, v.pitches[i]});
    }
}

double run_mixer(Variant& v, const std::vector<std::shared_ptr<const AudioSample>>& samples, std::vector<float>& out) {
    // Restarting the voices is the caller's work, left out of the time.
    double spent = 0;
    for (int b = 0; b < BLOCKS; ++b) {
        keep_playing(v, samples);
        const double t0 = cpu_seconds();
        if (v.music) v.mixer.feed();
        v.mixer.mix(out.data(), BLOCK);
        benchmark::DoNotOptimize(out.data());
        spent += cpu_seconds() - t0;
    }
    return spent;
}

double run_plain(const std::vector<std::shared_ptr<const AudioSample>>& samples, std::vector<std::size_t>& pos,
                 std::vector<float>& out) {
    double spent = 0;
    for (int b = 0; b < BLOCKS; ++b) {
        const double t0 = cpu_seconds();
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < VOICES; ++v) {
            const AudioSample& s = *samples[static_cast<std::size_t>(v)];
            std::size_t& p = pos[static_cast<std::size_t>(v)];
            if (p + BLOCK > s.frames()) p = 0;
            const float* d = s.data() + p;
            const float g = 0.9f;
            for (std::size_t i = 0; i < BLOCK; ++i) {
                const float x = d[i] * g;
                out[2 * i] += x;
                out[2 * i + 1] += x;
            }
            p += BLOCK;
        }
        benchmark::DoNotOptimize(out.data());
        spent += cpu_seconds() - t0;
    }
    return spent;
}

void BM_MixerAgainstPlainSum(benchmark::State& state) {
    quill::Mpg123Decoder::install();
    const std::filesystem::path track = std::filesystem::path(QUILL_BINARY_DIR) / "assets/stc/music/m1.mp3";
    auto bytes = quill::Files::read_bytes(track, quill::Mp3Frames::MAX_BYTES);
    if (!bytes) {
        state.SkipWithError("this build carries no packed store");
        return;
    }
    const auto samples = tones();
    std::vector<double> pitched, flat(VOICES, 1.0);
    for (int v = 0; v < VOICES; ++v) pitched.push_back(0.94 + 0.12 * v / (VOICES - 1));

    Variant full, only_pitched, unpitched;
    full.pitches = only_pitched.pitches = pitched;
    unpitched.pitches = flat;
    full.music = true;
    full.mixer.play_music({{"m1", std::make_shared<const std::vector<uint8_t>>(std::move(*bytes))}}, 0,
                          {"music", "", "Master", 0.0, 1.0});
    std::vector<float> out(BLOCK * 2);
    std::vector<std::size_t> pos(VOICES, 0);

    double t_full = 0, t_pitched = 0, t_unpitched = 0, t_plain = 0;
    for (auto _ : state) {
        t_full += run_mixer(full, samples, out);
        t_pitched += run_mixer(only_pitched, samples, out);
        t_unpitched += run_mixer(unpitched, samples, out);
        t_plain += run_plain(samples, pos, out);
    }
    const double audio = static_cast<double>(state.iterations()) * BLOCKS * BLOCK / RATE;
    state.counters["realtime"] = audio / t_full;
    state.counters["pitched_x"] = t_pitched / t_plain;
    state.counters["unpitched_x"] = t_unpitched / t_plain;
    state.counters["music_us_per_s"] = (t_full - t_pitched) / audio * 1e6;
    state.counters["plain_realtime"] = audio / t_plain;
}
BENCHMARK(BM_MixerAgainstPlainSum)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
