#pragma once
#include <atomic>
#include <cstddef>
#include <vector>

namespace quill {

// Floats handed from one producer thread to one consumer thread without a
// lock: the audio callback must never wait for the decoder.
class AudioRing {
public:
    explicit AudioRing(std::size_t capacity);

    std::size_t capacity() const { return _buf.size() - 1; }
    std::size_t readable() const;
    std::size_t writable() const;
    // Producer side; returns how many were taken.
    std::size_t write(const float* in, std::size_t n);
    // Consumer side; returns how many were given.
    std::size_t read(float* out, std::size_t n);

private:
    std::vector<float> _buf;
    std::atomic<std::size_t> _head{0};  // next write
    std::atomic<std::size_t> _tail{0};  // next read
};

}  // namespace quill
