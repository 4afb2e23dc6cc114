/*
 * Keeps small named secrets in a JSON file of base64 strings, each sealed with AES-256-GCM under a
 * key from a second file. write() loads or makes the key, seals the value and rewrites the whole
 * data file; read() loads the key, decodes the entry and opens it. erase() needs no key, since it
 * only drops an entry. No key or entry is cached, so each call works from what is on disk.
 */
#include "engine/credential_store.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <system_error>

#include "engine/base64.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/log_sink.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The smart pointer frees the context on every early return of seal() and open().
CipherCtx new_ctx() { return CipherCtx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

const auto* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

JsonValue read_entries(const fs::path& file) {
    std::optional<std::string> text = Files::read_file(file, CredentialStore::MAX_FILE_BYTES);
    // A file that yields no text or no JSON object counts as an empty store, so callers need no
    // separate case for the first run.
    if (!text) return JsonValue::object();
    std::optional<JsonValue> doc = Json::parse(*text, 4);
    if (!doc || !doc->is_object()) return JsonValue::object();
    return *doc;
}

}  // namespace

CredentialStore::CredentialStore(fs::path folder) : _folder(std::move(folder)) {}

std::optional<std::string> CredentialStore::seal(const std::vector<unsigned char>& key, std::string_view name,
                                                 std::string_view value) {
    // The value limit also keeps the later casts to int in range.
    if (key.size() != KEY_BYTES || value.size() > MAX_VALUE_BYTES) return std::nullopt;
    // The layout is nonce, cipher text, tag, and GCM adds no padding: a value of 100 bytes gives
    // 12 + 100 + 16 = 128.
    std::string out(NONCE_BYTES + value.size() + TAG_BYTES, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    // Each seal needs a fresh nonce, because GCM loses its protection when one repeats under the
    // same key. Twelve bytes is the cipher's default length, so none has to be set.
    if (RAND_bytes(o, NONCE_BYTES) != 1) return std::nullopt;
    CipherCtx ctx = new_ctx();
    int len = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), o) != 1) return std::nullopt;
    // A null output buffer feeds the name in as associated data: it is authenticated but not
    // stored in the result. This has to come before the value.
    if (EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(name), static_cast<int>(name.size())) != 1)
        return std::nullopt;
    if (EVP_EncryptUpdate(ctx.get(), o + NONCE_BYTES, &len, bytes(value), static_cast<int>(value.size())) != 1)
        return std::nullopt;
    if (EVP_EncryptFinal_ex(ctx.get(), o + NONCE_BYTES + len, &len) != 1) return std::nullopt;
    // The tag exists only once the final step has run.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG_BYTES, o + NONCE_BYTES + value.size()) != 1)
        return std::nullopt;
    return out;
}

std::optional<std::string> CredentialStore::open(const std::vector<unsigned char>& key, std::string_view name,
                                                 std::string_view sealed) {
    // The lower bound keeps the subtraction below from wrapping around. Exactly 28 bytes is valid
    // and holds an empty value.
    if (key.size() != KEY_BYTES || sealed.size() < NONCE_BYTES + TAG_BYTES ||
        sealed.size() > NONCE_BYTES + TAG_BYTES + MAX_VALUE_BYTES)
        return std::nullopt;
    size_t n = sealed.size() - NONCE_BYTES - TAG_BYTES;
    std::string out(n, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const unsigned char* s = bytes(sealed);
    CipherCtx ctx = new_ctx();
    int len = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), s) != 1) return std::nullopt;
    if (EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(name), static_cast<int>(name.size())) != 1)
        return std::nullopt;
    if (EVP_DecryptUpdate(ctx.get(), o, &len, s + NONCE_BYTES, static_cast<int>(n)) != 1) return std::nullopt;
    std::string tag(sealed.substr(NONCE_BYTES + n));
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG_BYTES, tag.data()) != 1) return std::nullopt;
    // The tag is compared here, so a wrong key, another name or a changed byte fails at this step.
    // The decrypted bytes must not be used before it succeeds.
    if (EVP_DecryptFinal_ex(ctx.get(), o + len, &len) != 1) return std::nullopt;
    return out;
}

std::optional<std::vector<unsigned char>> CredentialStore::load_key() const {
    // Allowing one byte more than a key means an overlong file cannot pass as valid by being cut
    // to 32 bytes.
    std::optional<std::vector<uint8_t>> key = Files::read_bytes(_folder / KEY_FILE, KEY_BYTES + 1);
    if (!key || key->size() != KEY_BYTES) return std::nullopt;
    return std::vector<unsigned char>(key->begin(), key->end());
}

Result<std::vector<unsigned char>> CredentialStore::load_or_make_key() {
    if (std::optional<std::vector<unsigned char>> key = load_key()) return *key;
    // A key file that is missing or damaged cannot open what was sealed under
    // it, so the values go with it and a new key starts a new store.
    std::vector<unsigned char> key(KEY_BYTES);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return fail("no random bytes for a key");
    if (!Files::ensure_dir(_folder)) return fail("cannot make the credentials folder");
    std::string_view raw(reinterpret_cast<const char*>(key.data()), key.size());
    // The new key is written before the old values are removed, so a failure here leaves the data
    // file as it was.
    if (!Files::write_atomic(_folder / KEY_FILE, raw, ".part", 0600)) return fail("cannot write the credentials key");
    std::error_code ec;
    // An error is ignored: entries left behind do not open under the new key and read as none.
    fs::remove(_folder / DATA_FILE, ec);
    return key;
}

std::string CredentialStore::read(std::string_view name) const {
    std::optional<std::vector<unsigned char>> key = load_key();
    if (!key) return {};
    JsonValue entries = read_entries(_folder / DATA_FILE);
    std::optional<std::vector<uint8_t>> sealed = Base64::decode(Json::get_string(entries, name, ""));
    // A name that is not stored yields an empty string and ends here without a warning.
    if (!sealed || sealed->empty()) return {};
    std::optional<std::string> value = open(*key, name,
                                            std::string_view(reinterpret_cast<const char*>(sealed->data()),
                                                             sealed->size()));
    if (!value) {
        LogSink::instance().write(LogLevel::Warning, "credentials: a stored value could not be opened");
        return {};
    }
    return *value;
}

Status CredentialStore::write(std::string_view name, std::string_view value) {
    if (name.empty()) return fail("a credential needs a name");
    Result<std::vector<unsigned char>> key = load_or_make_key();
    if (!key) return key.failure();
    std::optional<std::string> sealed = seal(*key, name, value);
    if (!sealed) return fail("cannot seal the credential");
    // The whole file is read and written back so that entries under other names survive.
    JsonValue entries = read_entries(_folder / DATA_FILE);
    entries[std::string(name)] = Base64::encode(*sealed);
    if (!Files::write_atomic(_folder / DATA_FILE, Json::dump(entries), ".part", 0600))
        return fail("cannot write the credentials file");
    return {};
}

Status CredentialStore::erase(std::string_view name) {
    JsonValue entries = read_entries(_folder / DATA_FILE);
    // Erasing a name that is not stored succeeds without touching the file.
    if (!entries.contains(std::string(name))) return {};
    entries.erase(std::string(name));
    if (!Files::write_atomic(_folder / DATA_FILE, Json::dump(entries), ".part", 0600))
        return fail("cannot write the credentials file");
    return {};
}

}  // namespace quill
