/*
 * Reads little-endian numbers and raw spans by moving _pos forward. Each read first tests the
 * bytes left, so _pos never passes the end and remaining() cannot wrap. After a failure, reads
 * that fit still return data; only _ok tells.
 */
#include "engine/byte_reader.h"

#include <bit>
#include <cstring>

namespace quill {

bool ByteReader::fits(uint64_t count, uint64_t elem_size) const {
    if (count == 0 || elem_size == 0) return true;
    // Divides because count * elem_size could wrap. With 10 bytes left, 3 elements of 4 are
    // refused, as 10 / 4 is 2.
    return count <= remaining() / elem_size;
}

uint8_t ByteReader::u8() {
    if (!can_read(1)) {
        _ok = false;
        return 0;
    }
    return _data[_pos++];
}

uint16_t ByteReader::u16() {
    if (!can_read(2)) {
        _ok = false;
        return 0;
    }
    const uint8_t* p = _data.data() + _pos;
    _pos += 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ByteReader::u32() {
    if (!can_read(4)) {
        _ok = false;
        return 0;
    }
    const uint8_t* p = _data.data() + _pos;
    _pos += 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t ByteReader::u64() {
    // Tests all eight bytes first; otherwise the first u32 could move the position before the
    // second failed.
    if (!can_read(8)) {
        _ok = false;
        return 0;
    }
    uint64_t lo = u32();
    uint64_t hi = u32();
    return lo | (hi << 32);
}

float ByteReader::f32() {
    if (!can_read(4)) {
        _ok = false;
        return 0.0f;
    }
    return std::bit_cast<float>(u32());
}

bool ByteReader::skip(std::size_t n) {
    if (!can_read(n)) {
        _ok = false;
        return false;
    }
    _pos += n;
    return true;
}

bool ByteReader::seek(std::size_t pos) {
    if (pos > _data.size()) {
        _ok = false;
        return false;
    }
    _pos = pos;
    return true;
}

std::span<const uint8_t> ByteReader::bytes(std::size_t n) {
    if (!can_read(n)) {
        _ok = false;
        return {};
    }
    // A view into the caller's bytes, not a copy, so it must not outlive them.
    auto out = _data.subspan(_pos, n);
    _pos += n;
    return out;
}

}  // namespace quill
