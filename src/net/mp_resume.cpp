/*
 * Splits a match record between a plain file and the credential store and joins the two again on
 * reading. Both halves carry the server address, and reading returns a record only when both match
 * the address asked for. Clearing drops both halves.
 */
#include "net/mp_resume.h"

#include <chrono>
#include <cmath>
#include <system_error>

#include "engine/credential_store.h"
#include "engine/files.h"
#include "engine/log_sink.h"

namespace quill {

namespace {

CredentialStore credentials() { return CredentialStore(Files::private_root()); }

}  // namespace

std::filesystem::path MpResume::path() { return Files::private_root() / std::string(FILE); }

double MpResume::unix_now() {
    // Wall-clock time, because the age is compared across runs of the app, where a steady clock's
    // readings need not be comparable.
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The caller must put "saved" (Unix seconds) into the record: it is not added here, and read()
// deletes a record without it.
Status MpResume::write(JsonValue record, std::string_view base, std::string_view token) {
    if (!record.is_object()) return fail("the resume record is not an object");
    record["v"] = VERSION;
    record["base"] = std::string(base);
    record.erase("token");
    // The token is bound to the address it may go to.
    JsonValue secret = JsonValue::object();
    secret["base"] = std::string(base);
    secret["token"] = std::string(token);
    // The token is stored first, so a failure here leaves the previous file in place.
    if (Status s = credentials().write(TOKEN_NAME, Json::dump(secret)); !s) {
        log_warning("[mp] the resume token could not be stored: " + s.error());
        return s;
    }
    if (!Files::write_atomic(path(), Json::dump(record), ".part", 0600)) {
        log_warning("[mp] the resume file could not be written");
        return fail("the resume file could not be written");
    }
    return {};
}

std::optional<JsonValue> MpResume::read(std::string_view base, double now) {
    std::error_code ec;
    if (!std::filesystem::exists(path(), ec)) return std::nullopt;
    std::optional<std::string> text = Files::read_file(path(), MAX_BYTES);
    std::optional<JsonValue> doc = text ? Json::parse(*text, 64) : std::nullopt;
    const double saved = doc && doc->is_object() ? Json::get_double(*doc, "saved", -1.0) : -1.0;
    const double age = now - saved;
    // A record saved at 1000 is good at 1899 and expired at 1900. The negated comparison also
    // rejects an age that is not a number.
    if (!doc || !doc->is_object() || Json::get_int(*doc, "v", 0) != VERSION || !std::isfinite(saved) || saved < 0.0 ||
        !(age < MAX_AGE)) {
        clear();
        return std::nullopt;
    }
    // Another server never gets the token; the file stays for its own.
    const std::string file_base = Json::get_string(*doc, "base", "");
    std::optional<JsonValue> secret = Json::parse(credentials().read(TOKEN_NAME), 4);
    // Checking the secret's address as well keeps a token stored for one server from joining
    // another server's record.
    if (base.empty() || file_base != base || !secret || Json::get_string(*secret, "base", "") != base) {
        return std::nullopt;
    }
    (*doc)["token"] = Json::get_string(*secret, "token", "");
    return doc;
}

std::optional<JsonValue> MpResume::read(std::string_view base) { return read(base, unix_now()); }

void MpResume::clear() {
    std::error_code ec;
    // The error code overload does not throw, and a file that is already gone is no error, so
    // clearing twice is fine.
    std::filesystem::remove(path(), ec);
    (void)credentials().erase(TOKEN_NAME);
}

}  // namespace quill
