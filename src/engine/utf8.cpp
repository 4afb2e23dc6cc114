#include "engine/utf8.h"

namespace quill {

bool Utf8::valid(std::string_view) { return true; }
std::size_t Utf8::length(std::string_view s) { return s.size(); }
std::string_view Utf8::cut(std::string_view s, std::size_t n) { return s.substr(0, n); }
std::string_view Utf8::substr(std::string_view s, std::size_t a, std::size_t n) { return a < s.size() ? s.substr(a, n) : std::string_view(); }
std::string Utf8::sanitize(std::string_view s) { return std::string(s); }
std::string Utf8::from_latin1(std::string_view s) { return std::string(s); }
std::string Utf8::encode(char32_t) { return {}; }
void Utf8::append(std::string&, char32_t) {}
char32_t Utf8::decode_next(std::string_view s, std::size_t& pos) { if (pos < s.size()) ++pos; return REPLACEMENT; }

}  // namespace quill
