/*
 * Converts between bytes and Base64 text, three bytes to four characters. Both directions gather
 * bits in an integer, most significant first. decode looks characters up in a table built from the
 * alphabet encode uses, and emits a byte once eight bits are there.
 */
#include "engine/base64.h"

#include <array>

namespace quill {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t INVALID = 0xFF;

constexpr std::array<uint8_t, 256> make_values() {
    std::array<uint8_t, 256> v{};
    v.fill(INVALID);
    for (int i = 0; i < 64; ++i) v[static_cast<uint8_t>(ALPHABET[i])] = static_cast<uint8_t>(i);
    return v;
}
constexpr std::array<uint8_t, 256> VALUES = make_values();

}  // namespace

std::string Base64::encode(std::span<const uint8_t> data) {
    std::string out;
    // Rounds up to whole quartets: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += ALPHABET[v >> 18];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += ALPHABET[v & 63];
    }
    const size_t rest = data.size() - i;
    if (rest > 0) {
        // Absent bytes count as zero bits: the single byte 0x41 gives the values 16 and 16, so
        // "QQ==".
        uint32_t v = uint32_t{data[i]} << 16;
        if (rest == 2) v |= uint32_t{data[i + 1]} << 8;
        out += ALPHABET[v >> 18];
        out += ALPHABET[(v >> 12) & 63];
        out += rest == 2 ? ALPHABET[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::decode(std::string_view text) {
    // Padding only as the last one or two characters of a full quartet.
    size_t len = text.size();
    if (len % 4 == 0 && len > 0 && text[len - 1] == '=') {
        --len;
        if (text[len - 1] == '=') --len;
    }
    // A lone character holds six bits, too few for a byte.
    if (len % 4 == 1) return std::nullopt;

    std::vector<uint8_t> out;
    out.reserve(len / 4 * 3 + 2);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < len; ++i) {
        uint8_t v = VALUES[static_cast<uint8_t>(text[i])];
        if (v == INVALID) return std::nullopt;
        acc = (acc << 6) | v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            // Keeps only the bits not yet emitted, which the final check needs. "QR" emits 0x41
            // and leaves 1 here, so it is refused.
            acc &= (1u << bits) - 1u;
        }
    }
    // Leftover bits of the last character must be zero: one text, one meaning.
    if (acc != 0) return std::nullopt;
    return out;
}

}  // namespace quill
