/*
 * Token and digest both leave as lowercase hex through one helper, 64 characters for 32 bytes, and
 * both functions abort the process when OpenSSL reports a failure, so callers have no error path
 * to handle.
 */
#include "session_token.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace quill {

namespace {

std::string hex(const unsigned char* p, std::size_t n) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // The high half of the byte comes first, so 0x3f becomes "3f".
        out.push_back(DIGITS[p[i] >> 4]);
        out.push_back(DIGITS[p[i] & 15]);
    }
    return out;
}

}  // namespace

std::string SessionToken::make() {
    std::array<unsigned char, 32> bytes{};
    // Without entropy there is no safe token; the server must not go on.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) std::abort();
    return hex(bytes.data(), bytes.size());
}

std::string SessionToken::hash(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &n, EVP_sha256(), nullptr) != 1) std::abort();
    return hex(digest, n);
}

}  // namespace quill
