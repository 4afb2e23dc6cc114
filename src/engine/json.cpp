#include "engine/json.h"

namespace quill {

std::optional<JsonValue> Json::parse(std::string_view, int) { return std::nullopt; }
std::optional<JsonValue> Json::read_file(const std::filesystem::path&, std::size_t, int) { return std::nullopt; }
std::string Json::dump(const JsonValue&, int) { return "null"; }
const JsonValue* Json::get(const JsonValue&, std::string_view) { return nullptr; }
int64_t Json::get_int(const JsonValue&, std::string_view, int64_t def) { return def; }
double Json::get_double(const JsonValue&, std::string_view, double def) { return def; }
bool Json::get_bool(const JsonValue&, std::string_view, bool def) { return def; }
std::string Json::get_string(const JsonValue&, std::string_view, std::string_view def) { return std::string(def); }
const JsonValue* Json::get_array(const JsonValue&, std::string_view) { return nullptr; }
const JsonValue* Json::get_object(const JsonValue&, std::string_view) { return nullptr; }
int64_t Json::as_int(const JsonValue&, int64_t def) { return def; }
double Json::as_double(const JsonValue&, double def) { return def; }
bool Json::as_bool(const JsonValue&, bool def) { return def; }
std::string Json::as_string(const JsonValue&, std::string_view def) { return std::string(def); }

}  // namespace quill
