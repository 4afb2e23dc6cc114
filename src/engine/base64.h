#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// Standard Base64 (RFC 4648 alphabet, "=" padding).
//
// decode is strict, because its input comes from saves and other outside
// text: any character outside the alphabet (whitespace included), "=" anywhere
// but the last one or two places, a length that leaves one lone character,
// or a final character whose unused low bits are not zero gives nullopt.
// Missing padding is accepted ("QQ" decodes like "QQ=="), as some writers drop
// it and the bytes are still unambiguous; padding that is there must be whole.
class Base64 {
public:
    static std::string encode(std::span<const uint8_t> data);
    static std::string encode(std::string_view text) {
        return encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    static std::optional<std::vector<uint8_t>> decode(std::string_view text);
};

}  // namespace quill
