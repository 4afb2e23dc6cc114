// Packing and writing an animation sheet through Sheets against a plain
// libpng write of the same pixels (and a raw write of them, so the cost of
// compression shows). Goal: packing adds little to the encoder's own time.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/image.h"
#include "importer/sheets.h"

namespace {

using namespace quill;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Sprite-like frames: a shaded opaque body on transparency, a few colours
// and some speckle, so the encoder sees what a decoded sprite gives it.
std::vector<SlpFrame> make_frames(int n) {
    std::vector<SlpFrame> out;
    uint32_t s = 2024;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    for (int i = 0; i < n; ++i) {
        // Widths run from 40 to 69 and heights from 50 to 79, so the packer gets frames of uneven
        // size.
        const int w = 40 + int(next() % 30), h = 50 + int(next() % 30);
        SlpFrame f{w, h, w / 2, h - 4, Image(w, h)};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int dx = x - w / 2, dy = y - h / 2;
                // An ellipse test, dx*dx/(w*w) + dy*dy/(h*h) > 1/4, multiplied through by w*w*h*h
                // to stay in whole numbers. For a 40 by 50 frame the limit is 1,000,000: dx = -20,
                // dy = 0 gives exactly that and is painted, while dy = 1 gives 1,001,600 and is
                // skipped. The largest frame, 69 by 79, keeps the products under 30 million, well
                // inside an int.
                if (dx * dx * h * h + dy * dy * w * w > w * w * h * h / 4) continue;
                // Runs from 120 in the top row to 218 in the bottom one, so taking 30 off for a
                // speck leaves at least 90 and can't wrap the byte.
                const uint8_t shade = uint8_t(120 + (y * 100) / h);
                const uint8_t speck = (next() % 7 == 0) ? 30 : 0;
                f.picture.set_pixel(x, y, {uint8_t(shade - speck), uint8_t(shade / 2), uint8_t(40 + i % 50), 255});
            }
        }
        out.push_back(std::move(f));
    }
    return out;
}

bool libpng_write(const Image& img, const fs::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so this has to be set before the calls below
    // that can fail. png, info and f aren't changed after it, which keeps their values valid after
    // the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(img.width()), png_uint_32(img.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are stepped by stride rather than by width, and the cast makes the offset a size_t
    // product, which an int could overflow on a large sheet.
    for (int y = 0; y < img.height(); ++y) png_write_row(png, img.data() + size_t(y) * img.stride());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    return std::fclose(f) == 0;
}

bool raw_write(const Image& img, const fs::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(img.data(), 1, img.byte_size(), f) == img.byte_size();
    // fclose stands first so that it runs after a short write too.
    return (std::fclose(f) == 0) && ok;
}

void BM_SheetsAnimation(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto frames = make_frames(n);
    const fs::path dir = fs::temp_directory_path() / ("quill-bench-sheets-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const int rows = 5;
    // An untimed first run that finds a failure early and leaves the sheet whose pixels the
    // reference writes.
    if (Result<JsonValue> first = Sheets::animation(frames, rows, dir / "sheet.png"); !first) {
        state.SkipWithError(first.error().c_str());
        return;
    }
    // The reference writes exactly the pixels the sheet holds.
    const auto packed = Image::load_png((dir / "sheet.png").string());
    if (!packed) {
        state.SkipWithError("sheet did not load");
        return;
    }

    double sheets_s = 0, libpng_s = 0, raw_s = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto rec = Sheets::animation(frames, rows, dir / "sheet.png");
        auto t1 = Clock::now();
        bool ok = libpng_write(*packed, dir / "ref.png");
        auto t2 = Clock::now();
        // raw_write stands before && so that it runs even if the libpng write failed. The results
        // are checked after t3, outside the three spans.
        ok = raw_write(*packed, dir / "ref.raw") && ok;
        auto t3 = Clock::now();
        if (!rec || !ok) {
            state.SkipWithError("write failed");
            break;
        }
        benchmark::DoNotOptimize(rec);
        sheets_s += std::chrono::duration<double>(t1 - t0).count();
        libpng_s += std::chrono::duration<double>(t2 - t1).count();
        raw_s += std::chrono::duration<double>(t3 - t2).count();
    }
    const double it = double(state.iterations());
    state.counters["sheet_px"] = double(packed->width()) * packed->height();
    // Both file sizes have to be read before the folder is removed below. Comparing them shows
    // whether the two encoders compressed the same pixels about equally well.
    state.counters["png_kb"] = double(fs::file_size(dir / "sheet.png")) / 1024.0;
    state.counters["ref_png_kb"] = double(fs::file_size(dir / "ref.png")) / 1024.0;
    state.counters["sheets_ms"] = sheets_s / it * 1e3;
    state.counters["libpng_ms"] = libpng_s / it * 1e3;
    state.counters["raw_ms"] = raw_s / it * 1e3;
    state.counters["ratio"] = libpng_s > 0 ? sheets_s / libpng_s : 0.0;
    state.counters["raw_ratio"] = raw_s > 0 ? sheets_s / raw_s : 0.0;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_SheetsAnimation)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
