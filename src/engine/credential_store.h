#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace quill {

// Small secrets (session tokens) kept encrypted in a folder of private
// storage: AES-256-GCM under a random key made once per install and kept in
// its own owner-only file, never in the binary. Each value is sealed with its
// name as associated data, so values cannot be swapped between names, and a
// value that fails to open (tampered, or sealed under a lost key) reads as
// none. Nothing here writes a secret or the key to the log.
class CredentialStore {
public:
    static constexpr std::string_view KEY_FILE = "credentials.key";
    static constexpr std::string_view DATA_FILE = "credentials.dat";
    static constexpr std::size_t KEY_BYTES = 32;
    static constexpr std::size_t NONCE_BYTES = 12;
    static constexpr std::size_t TAG_BYTES = 16;
    static constexpr std::size_t MAX_VALUE_BYTES = 4096;
    static constexpr std::size_t MAX_FILE_BYTES = 256u << 10;

    explicit CredentialStore(std::filesystem::path folder);

    // The value stored under name; empty when none is stored or it cannot be opened.
    std::string read(std::string_view name) const;
    Status write(std::string_view name, std::string_view value);
    Status erase(std::string_view name);

    // The sealing itself, for tests: nonce, cipher text and tag in one string.
    static std::optional<std::string> seal(const std::vector<unsigned char>& key, std::string_view name,
                                           std::string_view value);
    static std::optional<std::string> open(const std::vector<unsigned char>& key, std::string_view name,
                                           std::string_view sealed);

    const std::filesystem::path& folder() const { return _folder; }

private:
    std::optional<std::vector<unsigned char>> load_key() const;
    Result<std::vector<unsigned char>> load_or_make_key();

    std::filesystem::path _folder;
};

}  // namespace quill
