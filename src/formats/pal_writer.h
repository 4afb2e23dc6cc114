#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace quill {

// JASC palette text for the sample copy and fixtures, with the classic
// files' CR LF line ends.
class PalWriter {
public:
    // One colour per three bytes, at most 256; a trailing partial colour is dropped.
    static std::string text(std::span<const uint8_t> colours);
};

}  // namespace quill
