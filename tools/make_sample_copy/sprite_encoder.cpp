/*
 * Encodes a list of sprite jobs on several threads, drawing each distinct picture once and copying
 * its bytes to the jobs that repeat it. Results keep the order of the jobs, and the command counts
 * are summed after the threads end, so scheduling doesn't affect either.
 */
#include "make_sample_copy/sprite_encoder.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <tuple>

#include "make_sample_copy/sprite_art.h"

namespace quill {

namespace {

// Everything that decides a sprite's bytes.
auto key_of(const SpriteJob& j) {
    // Target and identifier are left out, as they decide only where the bytes go. A new job field
    // that changes the picture or its encoding must be added, or differing sprites would share one
    // result.
    const ArtSpec& a = j.art;
    return std::make_tuple(int(a.kind), int(a.action), a.facings, a.frames, a.style, a.age, a.tier, a.size, a.variant,
                           a.female, int(a.stage), a.seed, j.pieces, j.flag,
                           j.options.force ? int(*j.options.force) : -1, j.options.count_in_next_byte, j.outline);
}

bool drawn(uint16_t code) { return code != SlpWriter::TRANSPARENT && code != Slp::SHADOW && code < Slp::SHADOW; }

}  // namespace

void SpriteEncoder::add_outline(SlpWriter::Frame& f) {
    // Pixels are read from the untouched frame and written to a copy; otherwise a fresh outline
    // pixel could affect its neighbours' tests.
    std::vector<uint16_t> out = f.codes;
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= f.width || y >= f.height ? SlpWriter::TRANSPARENT
                                                               : f.codes[std::size_t(y) * f.width + x];
    };
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            uint16_t& c = out[std::size_t(y) * f.width + x];
            if (c != SlpWriter::TRANSPARENT) continue;
            // Only the four direct neighbours count, so a lone pixel gains four outline pixels and
            // no corners.
            const bool edge = drawn(at(x - 1, y)) || drawn(at(x + 1, y)) || drawn(at(x, y - 1)) || drawn(at(x, y + 1));
            if (edge) c = SlpWriter::OUTLINE_PLAYER;
        }
    f.codes = std::move(out);
}

std::vector<uint8_t> SpriteEncoder::encode_one(const SpriteJob& job, SlpWriter::Usage* usage) {
    std::vector<SlpWriter::Frame> frames = SpriteArt::frames(job);
    if (job.outline)
        for (SlpWriter::Frame& f : frames) add_outline(f);
    auto bytes = SlpWriter::write(frames, job.options, usage);
    // A failed write becomes an empty vector, which the caller must check for.
    return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

SpriteEncoder::Result SpriteEncoder::encode(const std::vector<SpriteJob>& jobs, int threads) {
    // One drawing per distinct picture; the copies share its bytes.
    std::map<decltype(key_of(jobs[0])), std::size_t> first;
    // For jobs A, B, A, source becomes 0, 1, 0 and unique becomes 0, 1.
    std::vector<std::size_t> source(jobs.size());
    std::vector<std::size_t> unique;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        auto [it, fresh] = first.emplace(key_of(jobs[i]), i);
        source[i] = it->second;
        if (fresh) unique.push_back(i);
    }
    Result r;
    // Sized before the threads start, so each one fills its own elements without a lock.
    r.sprites.resize(jobs.size());
    std::vector<SlpWriter::Usage> usages(jobs.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to just one thread.
        for (std::size_t k = next++; k < unique.size(); k = next++) {
            const std::size_t i = unique[k];
            r.sprites[i] = encode_one(jobs[i], &usages[i]);
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: 4 threads means 3 started here.
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // Copied, not moved, since further jobs may need the same bytes.
        if (source[i] != i) r.sprites[i] = r.sprites[source[i]];
        // Repeated pictures are counted again, so the totals cover each job's sprite.
        const SlpWriter::Usage& u = usages[source[i]];
        for (std::size_t k = 0; k < SLP_COMMAND_KINDS; ++k) r.usage.commands[k] += u.commands[k];
        r.usage.next_byte_counts += u.next_byte_counts;
    }
    return r;
}

}  // namespace quill
