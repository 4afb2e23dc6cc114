// Inflate against zlib's raw inflate on the same streams in the same run.
// Counters: inflate_MBps, zlib_MBps and ratio (Inflate's speed over zlib's;
// above 1 means Inflate is faster). Set QUILL_BENCH_RULES_DAT to a raw
// deflated file (the sample copy's rules file) to bench on it as well.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "formats/inflate.h"

namespace {

using Bytes = std::vector<uint8_t>;

using Rng64 = std::mt19937_64;  // raw draws only: the same sequence everywhere

// Gives 0 to n - 1 from exactly one draw, so n must not be zero. Adding or removing a call shifts
// every value drawn after it and with that the generated data.
unsigned below(Rng64& rng, unsigned n) { return static_cast<unsigned>(rng() % n); }

// Sixteen entries, a number that put_name and mixed_corpus repeat as a literal when they draw an
// index; shortening the list without changing them would read past its end.
const char* const WORDS[] = {"Archer", "Militia", "Knight", "Castle", "Barracks", "Monk",  "Villager", "Mill",
                             "Farm",   "Wall",    "Gate",   "Tower",  "Elite",    "Scout", "Ram",      "Galley"};

void put(Bytes& b, const void* p, std::size_t n) {
    const auto* c = static_cast<const uint8_t*>(p);
    b.insert(b.end(), c, c + n);
}
// Copies the value's bytes as they lie in memory. Callers name T outright, because a deduced type
// would often be int and would write four bytes where the record wants one or two.
template <class T>
void put_le(Bytes& b, T v) {
    put(b, &v, sizeof v);  // the targets are little-endian
}
// Writes a two-byte length and then the characters with no terminator. One name in three or so
// gets a number from 0 to 39, so "Knight7" becomes 7, 0 and seven letters.
void put_name(Bytes& b, Rng64& rng) {
    std::string s = WORDS[below(rng, 16)];
    if (below(rng, 3) == 0) s += std::to_string(below(rng, 40));
    put_le<uint16_t>(b, static_cast<uint16_t>(s.size()));
    put(b, s.data(), s.size());
}

// Binary records shaped like a game rules table: per civilisation a list of
// unit records with small ints, typical floats, -1 fillers and names.
Bytes rules_like(std::size_t size) {
    static const float FLOATS[] = {0.0f, 1.0f, 0.5f, 2.0f, 0.8f, 1.2f, 4.0f, 15.0f, 0.25f, 3.5f};
    Rng64 rng{57};
    Bytes b;
    // The slack covers the overshoot, as size is tested only between records. The longest single
    // step is a civilisation's head: 1 byte, a name of up to 12 with its length, and 800 bytes of
    // floats, 813 in all.
    b.reserve(size + 1024);
    // The length is given by hand so that the closing zero byte is written too.
    put(b, "VER 5.7\0", 8);
    for (int civ = 0; b.size() < size; ++civ) {
        put_le<uint8_t>(b, static_cast<uint8_t>(civ));
        put_name(b, rng);
        for (int r = 0; r < 200; ++r) put_le<float>(b, FLOATS[below(rng, 10)] * static_cast<float>(below(rng, 3)));
        for (int unit = 0; unit < 900 && b.size() < size; ++unit) {
            put_le<uint8_t>(b, static_cast<uint8_t>(10 + 10 * below(rng, 8)));
            put_name(b, rng);
            put_le<int16_t>(b, static_cast<int16_t>(unit));
            put_le<int16_t>(b, static_cast<int16_t>(5000 + unit));
            // Three draws in four give -1, the filler; the rest repeat the unit's number.
            put_le<int16_t>(b, static_cast<int16_t>(below(rng, 4) ? -1 : unit));
            for (int f = 0; f < 24; ++f)
                put_le<float>(b, FLOATS[below(rng, 10)] * static_cast<float>(1 + below(rng, 4)));
            for (int k = 0; k < 3; ++k) {
                put_le<int16_t>(b, static_cast<int16_t>(below(rng, 4)));
                put_le<int16_t>(b, static_cast<int16_t>(5 * below(rng, 40)));
                put_le<int16_t>(b, 1);
            }
            // A count from 0 to 11 followed by that many six-byte pairs, so records differ in
            // length: a count of 3 takes 2 + 18 = 20 bytes.
            const unsigned n = below(rng, 12);
            put_le<uint16_t>(b, static_cast<uint16_t>(n));
            for (unsigned k = 0; k < n; ++k) {
                put_le<int16_t>(b, static_cast<int16_t>(below(rng, 3) ? -1 : static_cast<int>(below(rng, 900))));
                put_le<int32_t>(b, below(rng, 2) ? 0 : static_cast<int32_t>(below(rng, 100000)));
            }
            for (int k = 0; k < 30; ++k)
                put_le<int16_t>(b, static_cast<int16_t>(below(rng, 5) ? -1 : static_cast<int>(below(rng, 200))));
        }
    }
    // Cuts the overshoot to the exact size, which may end the data in the middle of a record.
    b.resize(size);
    return b;
}

// 50 MB of text-like, binary-record, random and run chunks.
Bytes mixed_corpus(std::size_t size) {
    Rng64 rng{1951};
    Bytes b;
    // A chunk is at most 4096 + 59999 = 64,095 bytes, and a last word or run can add a little
    // more, so the slack spares a reallocation at the end.
    b.reserve(size + 70000);
    const Bytes records = rules_like(1 << 20);
    while (b.size() < size) {
        const std::size_t len = 4096 + below(rng, 60000);
        switch (below(rng, 4)) {
            case 0:
                for (std::size_t end = b.size() + len; b.size() < end;) {
                    const char* w = WORDS[below(rng, 16)];
                    put(b, w, std::strlen(w));
                    b.push_back(below(rng, 9) ? ' ' : '\n');
                }
                break;
            case 1: {
                // The record block holds 1,048,576 bytes and len stays under 64,096, so the
                // modulus can't reach zero or wrap around. The copy may start in the middle of a
                // record.
                const std::size_t from = rng() % (records.size() - len);
                put(b, records.data() + from, len);
                break;
            }
            case 2:
                // One draw per byte, keeping its low eight bits, gives data that deflate can
                // hardly shrink.
                for (std::size_t i = 0; i < len; ++i) b.push_back(static_cast<uint8_t>(rng()));
                break;
            default:
                for (std::size_t end = b.size() + len; b.size() < end;)
                    b.insert(b.end(), 1 + below(rng, 300), static_cast<uint8_t>(below(rng, 4)));
                break;
        }
    }
    b.resize(size);
    return b;
}

Bytes zlib_deflate(const Bytes& in, int level) {
    z_stream z{};
    // Negative window bits ask zlib for a raw stream with a 32 KiB window and no header or
    // checksum, which is what both decoders are run on.
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // The bound is a worst case for this input, so a single call with Z_FINISH has room for the
    // whole stream; the vector is trimmed to the real length afterwards.
    Bytes out(deflateBound(&z, in.size()));
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// zlib into a buffer of the expected size, or one doubled from 1 KiB as
// Inflate does without a size.
Bytes zlib_inflate(const Bytes& stream, std::size_t expected) {
    z_stream z{};
    inflateInit2(&z, -15);
    Bytes out(expected ? expected : 1024);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        // Grows only when the buffer is full: 1024, 2048, 4096 and so on. The output pointer is
        // worked out again from total_out on each pass because a resize may move the buffer.
        if (z.total_out == out.size()) out.resize(out.size() * 2);
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        rc = inflate(&z, Z_NO_FLUSH);
    }
    // Any end other than a complete stream gives an empty result, so damaged or cut-off input
    // looks the same as a stream that holds nothing.
    out.resize(rc == Z_STREAM_END ? z.total_out : 0);
    inflateEnd(&z);
    return out;
}

// A raw deflate stream and the length of its plain data, which serves as the size hint, the check
// on the result and the base of the speeds.
struct Sample {
    Bytes stream;
    std::size_t size = 0;
};

const Sample& rules_sample() {
    // Built on the first call and kept, so a run that filters these benchmarks out doesn't pay for
    // it, and both hint variants share one stream.
    static const Sample s = [] {
        const Bytes plain = rules_like(5'649'567);
        return Sample{zlib_deflate(plain, 9), plain.size()};
    }();
    return s;
}

const Sample& corpus_sample() {
    static const Sample s = [] {
        const Bytes plain = mixed_corpus(50'000'000);
        return Sample{zlib_deflate(plain, 6), plain.size()};
    }();
    return s;
}

void bench_pair(benchmark::State& state, const Sample& s, bool hinted) {
    using Clock = std::chrono::steady_clock;
    // Zero tells zlib_inflate that the size isn't known, which makes it start at 1 KiB and double.
    const std::size_t hint = hinted ? s.size : 0;
    {
        // Checked once, outside the timing: the first result must have the known length and the
        // second must equal it byte for byte. The block frees both copies before the loop starts.
        const Bytes a = quill::Inflate::raw(s.stream, hint);
        const Bytes b = zlib_inflate(s.stream, hint);
        if (a.size() != s.size || a != b) {
            state.SkipWithError("Inflate and zlib disagree");
            return;
        }
    }
    double ours = 0;
    double theirs = 0;
    // The order flips after each iteration, so neither decoder always runs second on memory the
    // other has just warmed.
    bool ours_first = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const auto t0 = Clock::now();
            // With ours_first false, turn 0 compares true with false and picks zlib, and turn 1
            // compares false with false and picks Inflate. The same test below books the time to
            // the right sum.
            const Bytes out = (turn == 0) == ours_first ? quill::Inflate::raw(s.stream, hint)
                                                        : zlib_inflate(s.stream, hint);
            benchmark::DoNotOptimize(out.data());
            // Read while out is still alive, so allocating the result is part of the time and
            // freeing it is not.
            const double t = std::chrono::duration<double>(Clock::now() - t0).count();
            ((turn == 0) == ours_first ? ours : theirs) += t;
        }
        ours_first = !ours_first;
    }
    // Megabytes of plain data per decoder, as each decodes the sample once per iteration: 50 MB
    // over 10 iterations is 500 MB, and 1.25 s for that shows as 400 MB/s.
    const double mb = static_cast<double>(s.size) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["inflate_MBps"] = mb / ours;
    state.counters["zlib_MBps"] = mb / theirs;
    state.counters["ratio"] = theirs / ours;
    // Doubled because one iteration decodes the sample twice, once with each decoder.
    state.SetBytesProcessed(static_cast<int64_t>(s.size) * state.iterations() * 2);
}

void BM_RulesLike(benchmark::State& state, bool hinted) { bench_pair(state, rules_sample(), hinted); }
void BM_MixedCorpus50MB(benchmark::State& state, bool hinted) { bench_pair(state, corpus_sample(), hinted); }

BENCHMARK_CAPTURE(BM_RulesLike, with_size, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RulesLike, without_size, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MixedCorpus50MB, with_size, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MixedCorpus50MB, without_size, false)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A variable that is set but empty counts as not set.
    if (const char* path = std::getenv("QUILL_BENCH_RULES_DAT"); path && *path) {
        std::ifstream f(path, std::ios::binary);
        // Static, so the lambdas below can use it without capturing it and it is still there when
        // the benchmarks run.
        static Sample file;
        file.stream.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        // zlib finds the plain size without a hint. An unreadable file leaves the stream empty,
        // which also ends as size 0 and lands in the message below.
        file.size = zlib_inflate(file.stream, 0).size();
        if (file.size == 0) {
            std::fprintf(stderr, "QUILL_BENCH_RULES_DAT: %s is not a raw deflate stream\n", path);
        } else {
            // These have to be registered before RunSpecifiedBenchmarks, which is why main is
            // written out here; the benchmarks above register themselves before main starts.
            for (bool hinted : {true, false}) {
                benchmark::RegisterBenchmark(hinted ? "BM_RulesDat/with_size" : "BM_RulesDat/without_size",
                                             [hinted](benchmark::State& st) { bench_pair(st, file, hinted); })
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
