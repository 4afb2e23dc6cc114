#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// Ordered so files written back keep the order their authors gave keys.
using JsonValue = nlohmann::ordered_json;

// Checked access to JSON from outside: nothing here throws, and every getter
// falls back to the caller's default instead of trusting the document's types.
class Json {
public:
    static constexpr int DEFAULT_MAX_DEPTH = 256;
    static constexpr std::size_t DEFAULT_MAX_FILE_BYTES = 512u << 20;

    // Empty on malformed text or nesting deeper than max_depth.
    static std::optional<JsonValue> parse(std::string_view text, int max_depth = DEFAULT_MAX_DEPTH);
    static std::optional<JsonValue> read_file(const std::filesystem::path& path,
                                              std::size_t max_bytes = DEFAULT_MAX_FILE_BYTES,
                                              int max_depth = DEFAULT_MAX_DEPTH);
    // Invalid UTF-8 in strings becomes U+FFFD; non-finite numbers become null.
    static std::string dump(const JsonValue& value, int indent = -1);

    // Member lookups; the default (or nullptr) when obj is not an object,
    // the key is absent, or the member has another type.
    static const JsonValue* get(const JsonValue& obj, std::string_view key);
    static int64_t get_int(const JsonValue& obj, std::string_view key, int64_t def);
    static double get_double(const JsonValue& obj, std::string_view key, double def);
    static bool get_bool(const JsonValue& obj, std::string_view key, bool def);
    static std::string get_string(const JsonValue& obj, std::string_view key, std::string_view def);
    static const JsonValue* get_array(const JsonValue& obj, std::string_view key);
    static const JsonValue* get_object(const JsonValue& obj, std::string_view key);

    // A real is truncated toward zero only when finite and inside int64.
    static int64_t as_int(const JsonValue& value, int64_t def);
    static double as_double(const JsonValue& value, double def);
    static bool as_bool(const JsonValue& value, bool def);
    static std::string as_string(const JsonValue& value, std::string_view def);
};

}  // namespace quill
