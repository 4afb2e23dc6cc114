#include "request_decoder.h"

namespace quill {

namespace {

// The nesting of the raw text, strings skipped, so a deep document is
// refused before the parser recurses into it.
bool shallow(std::string_view s, int max_depth) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (char c : s) {
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '{' || c == '[') {
            if (++depth > max_depth) return false;
        } else if (c == '}' || c == ']') --depth;
    }
    return true;
}

}  // namespace

RequestDecoder::Outcome RequestDecoder::decode(std::string_view body) {
    if (body.size() > MAX_BODY) return {std::nullopt, "too_large"};
    // JSON text never holds a raw NUL; a body with one is not what it seems.
    if (body.find('\0') != std::string_view::npos || !shallow(body, MAX_DEPTH)) return {std::nullopt, "bad_request"};
    nlohmann::json doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return {std::nullopt, "bad_request"};
    bool bad = false;
    auto action = text(doc, "action", MAX_ACTION, bad);
    auto token = text(doc, "token", 128, bad);
    if (bad || !action || action->empty()) return {std::nullopt, "bad_request"};
    LobbyRequest r{std::move(*action), token.value_or(""), std::move(doc)};
    return {std::move(r), ""};
}

std::optional<std::int64_t> RequestDecoder::integer(const nlohmann::json& body, const char* key, bool& bad) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return std::nullopt;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_unsigned()) {
        auto u = it->get<std::uint64_t>();
        if (u <= std::uint64_t(INT64_MAX)) return std::int64_t(u);
    }
    // A whole number written as a real ("3.0") counts; anything else is refused.
    if (it->is_number_float()) {
        double d = it->get<double>();
        if (d >= -9.0e15 && d <= 9.0e15 && d == static_cast<double>(static_cast<std::int64_t>(d)))
            return static_cast<std::int64_t>(d);
    }
    bad = true;
    return std::nullopt;
}

std::optional<std::string> RequestDecoder::text(const nlohmann::json& body, const char* key, std::size_t max_bytes,
                                                bool& bad) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return std::nullopt;
    if (!it->is_string() || it->get_ref<const std::string&>().size() > max_bytes) {
        bad = true;
        return std::nullopt;
    }
    return it->get<std::string>();
}

}  // namespace quill
