/*
 * Moves floats through a circular buffer in at most two copies per call: one up to the buffer's
 * end, one from its start. write stores only _head and read only _tail.
 */
#include "engine/audio_ring.h"

#include <algorithm>
#include <cstring>

namespace quill {

// One extra slot stays unused, so equal indices mean empty and never full.
AudioRing::AudioRing(std::size_t capacity) : _buf(capacity + 1, 0.0f) {}

std::size_t AudioRing::readable() const {
    const std::size_t h = _head.load(std::memory_order_acquire), t = _tail.load(std::memory_order_acquire);
    // Wrapped case: a buffer of 8 with head 2 and tail 6 holds 8 - 6 + 2 = 4.
    return h >= t ? h - t : _buf.size() - t + h;
}

std::size_t AudioRing::writable() const { return capacity() - readable(); }

std::size_t AudioRing::write(const float* in, std::size_t n) {
    const std::size_t h = _head.load(std::memory_order_relaxed);
    n = std::min(n, writable());
    const std::size_t first = std::min(n, _buf.size() - h);
    std::memcpy(_buf.data() + h, in, first * sizeof(float));
    std::memcpy(_buf.data(), in + first, (n - first) * sizeof(float));
    // Stored after the copies with release order, so a consumer that sees the new head also sees
    // the floats behind it.
    _head.store((h + n) % _buf.size(), std::memory_order_release);
    return n;
}

std::size_t AudioRing::read(float* out, std::size_t n) {
    const std::size_t t = _tail.load(std::memory_order_relaxed);
    n = std::min(n, readable());
    const std::size_t first = std::min(n, _buf.size() - t);
    std::memcpy(out, _buf.data() + t, first * sizeof(float));
    std::memcpy(out + first, _buf.data(), (n - first) * sizeof(float));
    _tail.store((t + n) % _buf.size(), std::memory_order_release);
    return n;
}

}  // namespace quill
