#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace quill {

// The one cursor over outside bytes. Every read is bounded: a read that
// would run past the end yields 0 (or an empty span), leaves the position
// where it was and sets a sticky failure flag, so a parser can read a whole
// record and check ok() once. All size arithmetic is overflow-safe.
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> data) : _data(data) {}

    std::size_t pos() const { return _pos; }
    std::size_t size() const { return _data.size(); }
    std::size_t remaining() const { return _data.size() - _pos; }
    bool ok() const { return _ok; }
    bool at_end() const { return _pos == _data.size(); }
    // Marks the reader failed, for checks the caller makes on the values.
    void fail() { _ok = false; }

    bool can_read(std::size_t n) const { return n <= remaining(); }
    // Whether count elements of elem_size bytes fit in what is left; checked
    // before allocating for a count read from the data.
    bool fits(uint64_t count, uint64_t elem_size) const;

    uint8_t u8();
    int8_t i8() { return static_cast<int8_t>(u8()); }
    uint16_t u16();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64();
    float f32();

    bool skip(std::size_t n);
    // Positions at most at the end; past it fails and keeps the position.
    bool seek(std::size_t pos);
    std::span<const uint8_t> bytes(std::size_t n);

private:
    std::span<const uint8_t> _data;
    std::size_t _pos = 0;
    bool _ok = true;
};

}  // namespace quill
