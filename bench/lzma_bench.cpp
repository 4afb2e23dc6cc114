// The LZMA decoder against liblzma's raw LZMA1 decoder on the same 10 MB
// stream in the same run. Counters: lzma_MBps, liblzma_MBps and ratio (our
// speed over liblzma's; above 1 means ours is faster).
#include <benchmark/benchmark.h>
#include <lzma.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "formats/lzma.h"
#include "sample_art/lzma_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Text-like runs of words, binary records, random stretches and byte runs,
// as an installer's lists and game files mix them.
Bytes mixed(std::size_t size) {
    static const char* const WORDS[] = {"{app}\\Data\\", "graphics", ".drs",   "sounds", "Bin\\en\\",
                                        "language",      ".dll",     "Archer", "Castle", "Villager"};
    // The fixed seed makes repeated runs of one build compress the same bytes.
    std::mt19937_64 rng(1977);
    Bytes b;
    // The loop checks the size only between chunks, so the last one can run past it. A chunk is at
    // most 2048 + 39999 = 42047 bytes, plus under 200 from a final run, so the spare 70000 avoids
    // a reallocation; the resize at the end cuts the excess.
    b.reserve(size + 70000);
    while (b.size() < size) {
        const std::size_t len = 2048 + rng() % 40000;
        switch (rng() % 4) {
            case 0:
                for (std::size_t end = b.size() + len; b.size() < end;) {
                    const char* w = WORDS[rng() % 10];
                    b.insert(b.end(), w, w + std::strlen(w));
                    b.push_back(rng() % 7 ? ' ' : '\n');
                }
                break;
            case 1:
                for (std::size_t i = 0; i < len / 8; ++i) {
                    const uint32_t v = static_cast<uint32_t>(rng() % 5000);
                    // The value goes in low byte first: 4999 is 0x1387 and gives 87 13 00 00 01 00
                    // FF FF.
                    const uint8_t rec[8] = {
                        static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), 0, 0, 1, 0, 0xFF, 0xFF};
                    b.insert(b.end(), rec, rec + 8);
                }
                break;
            case 2:
                for (std::size_t i = 0; i < len / 4; ++i) b.push_back(static_cast<uint8_t>(rng()));
                break;
            default:
                for (std::size_t end = b.size() + len; b.size() < end;)
                    b.insert(b.end(), 1 + rng() % 200, static_cast<uint8_t>(rng() % 3));
                break;
        }
    }
    b.resize(size);
    return b;
}

Bytes liblzma_decode(const Bytes& stream, std::size_t size) {
    lzma_options_lzma opt{};
    lzma_lzma_preset(&opt, 6);
    // The first byte packs three settings as (pb * 5 + lp) * 9 + lc. For 93 this gives lc = 93 % 9
    // = 3, lp = 10 % 5 = 0 and pb = 93 / 45 = 2.
    const unsigned props = stream[0];
    opt.lc = props % 9;
    opt.lp = props / 9 % 5;
    opt.pb = props / 45;
    std::memcpy(&opt.dict_size, stream.data() + 1, 4);
    // A raw decoder reads no header, so it takes its settings from here; the LZMA_VLI_UNKNOWN
    // entry ends the list.
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream s = LZMA_STREAM_INIT;
    Bytes out(size);
    if (lzma_raw_decoder(&s, filters) != LZMA_OK) return {};
    // Compressed data starts after the properties byte and the four bytes of dictionary size.
    s.next_in = stream.data() + 5;
    s.avail_in = stream.size() - 5;
    s.next_out = out.data();
    s.avail_out = out.size() + 0;
    lzma_ret rc = lzma_code(&s, LZMA_RUN);
    if (rc == LZMA_OK) rc = lzma_code(&s, LZMA_FINISH);
    // A decode that stops early leaves a shorter result, which the caller's comparison then
    // rejects.
    out.resize(s.total_out);
    lzma_end(&s);
    return out;
}

struct Sample {
    Bytes stream;
    std::size_t size = 0;
};

const Sample& sample() {
    // Built on the first call only, so later calls reuse the stream and encoding stays out of the
    // timed loop.
    static const Sample s = [] {
        const Bytes plain = mixed(10'000'000);
        return Sample{quill::LzmaEncoder::encode(plain, {3, 0, 2, 1u << 23, 6}), plain.size()};
    }();
    return s;
}

void BM_Mixed10MB(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Sample& s = sample();
    {
        const Bytes a = quill::Lzma::decode(s.stream, 0, s.stream.size());
        const Bytes b = liblzma_decode(s.stream, s.size);
        if (a.size() != s.size || a != b) {
            state.SkipWithError("the decoders disagree");
            return;
        }
    }
    double ours = 0;
    double theirs = 0;
    bool ours_first = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            // True on turn 0 when ours goes first and on turn 1 when it goes second, so each
            // decoder runs once per iteration.
            const bool mine = (turn == 0) == ours_first;
            const auto t0 = Clock::now();
            const Bytes out = mine ? quill::Lzma::decode(s.stream, 0, s.stream.size())
                                   : liblzma_decode(s.stream, s.size);
            // The measured span includes allocating the output but not freeing it, for both
            // decoders alike.
            benchmark::DoNotOptimize(out.data());
            (mine ? ours : theirs) += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        ours_first = !ours_first;
    }
    const double mb = static_cast<double>(s.size) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["lzma_MBps"] = mb / ours;
    state.counters["liblzma_MBps"] = mb / theirs;
    // With 100 MB decoded in 0.5 s by ours and 0.4 s by liblzma, the speeds are 200 and 250 and
    // the ratio is 0.8.
    state.counters["ratio"] = theirs / ours;
    state.counters["stream_MB"] = static_cast<double>(s.stream.size()) / 1e6;
}

// The reported time per iteration covers both decodes; only the counters separate them.
BENCHMARK(BM_Mixed10MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
