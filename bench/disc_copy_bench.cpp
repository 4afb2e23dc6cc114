// Copying a 190 MB game file out of an installer's data file (copy_to:
// 4 MiB blocks written to a ".part" file, hashed as they pass, checked and
// renamed) against reading and hashing the same bytes in one pass. Counters:
// copy_MBps, read_hash_MBps and ratio (the copy's quickest time over the one
// pass's quickest; the goal is at most 1.2). The files go to a temporary folder, or to
// QUILL_BENCH_DIR when it is set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/sha1.h"
#include "formats/iso_source.h"
#include "sample_art/installer_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t FILE_BYTES = 190'000'000;
constexpr const char* REL = "Data/graphics.drs";

struct Disc {
    fs::path dir;
    quill::IsoSource iso;
    bool ok = false;
};

Disc& disc() {
    static Disc d = [] {
        Disc out;
        const char* env = std::getenv("QUILL_BENCH_DIR");
        out.dir = (env && *env ? fs::path(env) : fs::temp_directory_path()) / "quill-disc-copy-bench";
        fs::remove_all(out.dir);
        fs::create_directories(out.dir / "game" / "Data");
        {
            std::ofstream f(out.dir / "game" / REL, std::ios::binary);
            std::mt19937_64 rng(190);
            std::vector<uint64_t> block(1 << 17);
            for (std::size_t done = 0; done < FILE_BYTES;) {
                for (uint64_t& v : block) v = rng();
                const std::size_t n = std::min(block.size() * 8, FILE_BYTES - done);
                f.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
                done += n;
            }
        }
        quill::InstallerWriter::Options o;
        if (!quill::InstallerWriter::write(out.dir / "game", out.dir / "disc", o)) return out;
        fs::remove_all(out.dir / "game");
        out.ok = static_cast<bool>(out.iso.open(out.dir / "disc"));
        return out;
    }();
    return d;
}

// The same bytes read in one pass and hashed, the least any copy must do.
bool read_and_hash(const Disc& d) {
    const quill::IsoSource::Entry& e = d.iso.entries().at(d.iso.files().at("data/graphics.drs"));
    std::FILE* f = std::fopen((d.dir / "disc" / "setup-1.bin").c_str(), "rb");
    if (!f) return false;
    std::fseek(f, static_cast<long>(e.co + 4 + e.fo), SEEK_SET);
    std::vector<uint8_t> buf(quill::IsoSource::COPY_BLOCK);
    quill::Sha1 sha;
    for (uint64_t left = e.size; left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(left, buf.size()));
        if (std::fread(buf.data(), 1, n, f) != n) break;
        sha.update(std::span<const uint8_t>(buf.data(), n));
        left -= n;
    }
    std::fclose(f);
    return sha.final() == e.sha1;
}

void BM_CopyAgainstReadAndHash(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Disc& d = disc();
    if (!d.ok) {
        state.SkipWithError("the bench's installer could not be written");
        return;
    }
    const fs::path dest = d.dir / "stage" / REL;
    // The quickest of each: on a shared machine the slow turns measure the neighbours.
    double copy = 1e9;
    double pass = 1e9;
    for (auto _ : state) {
        fs::remove(dest);
        auto t0 = Clock::now();
        if (!d.iso.copy_to(REL, dest)) {
            state.SkipWithError("the copy failed");
            return;
        }
        copy = std::min(copy, std::chrono::duration<double>(Clock::now() - t0).count());
        t0 = Clock::now();
        if (!read_and_hash(d)) {
            state.SkipWithError("the one-pass read failed");
            return;
        }
        pass = std::min(pass, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const double mb = static_cast<double>(FILE_BYTES) / 1e6;
    state.counters["copy_MBps"] = mb / copy;
    state.counters["read_hash_MBps"] = mb / pass;
    state.counters["ratio"] = copy / pass;
}

BENCHMARK(BM_CopyAgainstReadAndHash)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(disc().dir);
    return 0;
}
