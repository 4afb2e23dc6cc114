/*
 * Each Sha1 owns one OpenSSL digest context that start() allocates if absent and initialises again
 * for every message, while _ok carries a failure from any step through update() and final().
 */
#include "engine/sha1.h"

#include <openssl/evp.h>

#include <utility>

namespace quill {

Sha1::Sha1() { start(); }

Sha1::~Sha1() { EVP_MD_CTX_free(_ctx); }

Sha1::Sha1(Sha1&& o) noexcept : _ctx(std::exchange(o._ctx, nullptr)), _ok(std::exchange(o._ok, false)) {}

Sha1& Sha1::operator=(Sha1&& o) noexcept {
    if (this != &o) {
        EVP_MD_CTX_free(_ctx);
        _ctx = std::exchange(o._ctx, nullptr);
        _ok = std::exchange(o._ok, false);
    }
    return *this;
}

void Sha1::start() {
    if (!_ctx) _ctx = EVP_MD_CTX_new();
    _ok = _ctx != nullptr && EVP_DigestInit_ex(_ctx, EVP_sha1(), nullptr) == 1;
}

void Sha1::update(std::span<const uint8_t> data) {
    if (_ok && !data.empty()) _ok = EVP_DigestUpdate(_ctx, data.data(), data.size()) == 1;
}

Sha1::Digest Sha1::final() {
    Digest d{};
    unsigned int len = 0;
    bool done = _ok && EVP_DigestFinal_ex(_ctx, d.data(), &len) == 1 && len == d.size();
    if (!done) d.fill(0);
    start();
    // start() has just set _ok afresh, so done is folded back in; without it a failed message
    // would be forgotten and the object would look usable again.
    _ok = _ok && done;
    return d;
}

Sha1::Digest Sha1::digest(std::span<const uint8_t> data) {
    Sha1 h;
    h.update(data);
    return h.final();
}

std::string Sha1::to_hex(const Digest& d) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * d.size());
    for (uint8_t b : d) {
        // The high nibble goes first, so 0x3f becomes "3f".
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

}  // namespace quill
