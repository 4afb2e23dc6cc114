/*
 * Parses, reads, writes and queries JSON without letting an exception out. Text passes a nesting
 * check before the parser builds anything, and a failure in either step gives an empty result. The
 * typed getters share one path: get finds the member, then the matching as_ function converts it
 * or returns the caller's default.
 */
#include "engine/json.h"

#include <cmath>

#include "engine/files.h"

namespace quill {

namespace {

// Nesting depth of the text, counted before parsing so a hostile document
// is refused before any of it is built. Brackets inside strings are skipped.
bool depth_within(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                // Steps over the escaped character, so the quote in \" does not end the string.
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // The text [{}] reaches depth 2, so a limit of 1 refuses it at the brace, and a limit
            // of 0 admits only plain values.
            if (++depth > max_depth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<JsonValue> Json::parse(std::string_view text, int max_depth) {
    if (max_depth < 0 || !depth_within(text, max_depth)) return std::nullopt;
    try {
        // With exceptions off, a syntax error comes back as a discarded value; the catch covers
        // other failures, such as running out of memory.
        JsonValue v = JsonValue::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (v.is_discarded()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<JsonValue> Json::read_file(const std::filesystem::path& path, std::size_t max_bytes, int max_depth) {
    const auto text = Files::read_file(path, max_bytes);
    if (!text) return std::nullopt;
    return parse(*text, max_depth);
}

std::string Json::dump(const JsonValue& value, int indent) {
    try {
        // The library's default handler throws on invalid UTF-8; this one substitutes and goes on.
        // The false leaves non-ASCII characters unescaped.
        return value.dump(indent, ' ', false, nlohmann::detail::error_handler_t::replace);
    } catch (...) {
        return "null";
    }
}

const JsonValue* Json::get(const JsonValue& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    // The pointer leads into obj itself, so it must not be used after obj is destroyed or gains or
    // loses members.
    return it == obj.end() ? nullptr : &*it;
}

int64_t Json::get_int(const JsonValue& obj, std::string_view key, int64_t def) {
    const JsonValue* v = get(obj, key);
    return v ? as_int(*v, def) : def;
}

double Json::get_double(const JsonValue& obj, std::string_view key, double def) {
    const JsonValue* v = get(obj, key);
    return v ? as_double(*v, def) : def;
}

bool Json::get_bool(const JsonValue& obj, std::string_view key, bool def) {
    const JsonValue* v = get(obj, key);
    return v ? as_bool(*v, def) : def;
}

std::string Json::get_string(const JsonValue& obj, std::string_view key, std::string_view def) {
    const JsonValue* v = get(obj, key);
    return v ? as_string(*v, def) : std::string(def);
}

const JsonValue* Json::get_array(const JsonValue& obj, std::string_view key) {
    const JsonValue* v = get(obj, key);
    return v && v->is_array() ? v : nullptr;
}

const JsonValue* Json::get_object(const JsonValue& obj, std::string_view key) {
    const JsonValue* v = get(obj, key);
    return v && v->is_object() ? v : nullptr;
}

int64_t Json::as_int(const JsonValue& value, int64_t def) {
    // is_number_integer is also true for unsigned values, hence the second test.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        // 9223372036854775808 fits uint64 but not int64, so it gives the default instead of
        // wrapping negative.
        return u <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(u) : def;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 2^63 is exact as a double; converting anything at or past it is undefined.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return def;
        // The cast drops the fraction: 2.7 gives 2 and -2.7 gives -2.
        return static_cast<int64_t>(d);
    }
    return def;
}

double Json::as_double(const JsonValue& value, double def) {
    if (!value.is_number()) return def;
    return value.get<double>();
}

// Nothing is coerced: the number 1 and the string "true" both give the default.
bool Json::as_bool(const JsonValue& value, bool def) { return value.is_boolean() ? value.get<bool>() : def; }

std::string Json::as_string(const JsonValue& value, std::string_view def) {
    return value.is_string() ? value.get<std::string>() : std::string(def);
}

}  // namespace quill
