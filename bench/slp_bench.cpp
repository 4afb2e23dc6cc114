// SLP decoding against a plain memcpy of the same number of pixels, once
// into pictures made beforehand ("copy") and once into pictures made in the
// loop as the decoder must ("new+copy"). Fresh pictures cost page faults
// that dominate small frames, so the second ratio isolates the commands and
// colour lookups.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/image.h"
#include "formats/slp.h"
#include "formats/slp_writer.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

// Unit-like frames: an ellipse of shaded body colours with a flat belt, a
// player-coloured patch, a rim of outline and a shadow below; transparent
// around it.
std::vector<SlpWriter::Frame> frames(int side, int count) {
    std::vector<SlpWriter::Frame> out;
    for (int f = 0; f < count; ++f) {
        SlpWriter::Frame fr{side, side, side / 2, side - 4, {}};
        fr.codes.resize(static_cast<std::size_t>(side) * side, SlpWriter::TRANSPARENT);
        const double cx = side / 2.0 + (f % 7) - 3, cy = side * 0.45, rx = side * 0.3, ry = side * 0.4;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry, d = dx * dx + dy * dy;
                uint16_t& c = fr.codes[static_cast<std::size_t>(y) * side + x];
                if (d < 0.85) {
                    if (y > cy && y < cy + side / 10) c = 120;
                    else if (dx > 0.1 && dx < 0.5 && dy < 0) c = static_cast<uint16_t>(Slp::PLAYER + 16 + (x + y) % 8);
                    else c = static_cast<uint16_t>(64 + ((x * 3 + y * 5 + f) % 40));
                } else if (d < 1.0) {
                    c = SlpWriter::OUTLINE_BLACK;
                } else {
                    const double sy = (y - side * 0.9) / (side * 0.06), sx = (x - cx) / rx;
                    if (sx * sx + sy * sy < 1.0) c = Slp::SHADOW;
                }
            }
        out.push_back(std::move(fr));
    }
    return out;
}

void BM_SlpDecode(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const auto sprite = *SlpWriter::write(frames(side, count));
    std::vector<uint8_t> palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i * 7);
    const Slp::Lut lut = Slp::lut(palette);
    const std::vector<uint8_t> source(static_cast<std::size_t>(side) * side * 4, 0x5A);
    std::vector<Image> copies(count, Image(side, side));

    double decode_s = 0.0, copy_s = 0.0, fresh_s = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto decoded = Slp::decode(sprite, lut);
        benchmark::DoNotOptimize(decoded.data());
        const auto t1 = Clock::now();
        for (Image& img : copies) std::memcpy(img.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copies.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        std::vector<Image> fresh;
        fresh.reserve(count);
        for (int f = 0; f < count; ++f)
            std::memcpy(fresh.emplace_back(side, side).data(), source.data(), source.size());
        benchmark::DoNotOptimize(fresh.data());
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        decode_s += std::chrono::duration<double>(t1 - t0).count();
        copy_s += std::chrono::duration<double>(t2 - t1).count();
        fresh_s += std::chrono::duration<double>(t3 - t2).count();
        if (decoded.size() != static_cast<std::size_t>(count)) state.SkipWithError("decode lost frames");
    }
    const double pixels = static_cast<double>(side) * side * count * state.iterations();
    state.counters["decode_Mpx/s"] = pixels / decode_s / 1e6;
    state.counters["decode_MB/s"] = pixels * 4 / decode_s / 1e6;
    state.counters["copy_MB/s"] = pixels * 4 / copy_s / 1e6;
    state.counters["sprite_KB"] = static_cast<double>(sprite.size()) / 1024.0;
    state.counters["decode/copy"] = decode_s / copy_s;
    state.counters["decode/new+copy"] = decode_s / fresh_s;
}
BENCHMARK(BM_SlpDecode)->Args({64, 400})->Args({128, 100})->Args({400, 8})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
