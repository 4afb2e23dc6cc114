#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace quill {

// SHA-1 through OpenSSL's EVP interface, whole or incremental (large files
// are fed block by block).
//
// The library fails only when it cannot allocate; then ok() turns false for
// good and the digests are all zeros. A caller that compares against a stored digest fails
// safely either way; one that stores digests checks ok().
class Sha1 {
public:
    using Digest = std::array<uint8_t, 20>;

    Sha1();
    ~Sha1();
    Sha1(Sha1&& o) noexcept;
    Sha1& operator=(Sha1&& o) noexcept;
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    void update(std::span<const uint8_t> data);
    void update(std::string_view text) {
        update(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    // The digest of everything fed since construction or the last final();
    // the object then starts over, ready for the next message.
    Digest final();
    bool ok() const { return _ok; }

    static Digest digest(std::span<const uint8_t> data);
    static Digest digest(std::string_view text) {
        return digest(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    // Lower-case hex of the digest of data.
    static std::string hex(std::span<const uint8_t> data) { return to_hex(digest(data)); }
    static std::string hex(std::string_view text) { return to_hex(digest(text)); }
    static std::string to_hex(const Digest& d);

private:
    void start();

    evp_md_ctx_st* _ctx = nullptr;
    bool _ok = false;
};

}  // namespace quill
