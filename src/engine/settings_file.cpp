#include "engine/settings_file.h"

namespace quill {

SettingsFile::Status SettingsFile::load(const std::filesystem::path&) { return Status::Missing; }
bool SettingsFile::parse(std::string_view) { return true; }
std::string SettingsFile::to_text() const { return {}; }
std::optional<SettingsFile::Value> SettingsFile::get(std::string_view, std::string_view) const { return std::nullopt; }
bool SettingsFile::has(std::string_view, std::string_view) const { return false; }
int64_t SettingsFile::get_int(std::string_view, std::string_view, int64_t def) const { return def; }
int64_t SettingsFile::get_int_in(std::string_view, std::string_view, int64_t def, std::span<const int64_t>) const { return def; }
int64_t SettingsFile::get_int_clamped(std::string_view, std::string_view, int64_t def, int64_t, int64_t) const { return def; }
double SettingsFile::get_real(std::string_view, std::string_view, double def) const { return def; }
double SettingsFile::get_real_clamped(std::string_view, std::string_view, double def, double, double) const { return def; }
bool SettingsFile::get_bool(std::string_view, std::string_view, bool def) const { return def; }
std::string SettingsFile::get_string(std::string_view, std::string_view, std::string_view def) const { return std::string(def); }
std::string SettingsFile::get_string_in(std::string_view, std::string_view, std::string_view def, std::span<const std::string_view>) const { return std::string(def); }
void SettingsFile::set(std::string_view, std::string_view, Value) {}
bool SettingsFile::erase(std::string_view, std::string_view) { return false; }
void SettingsFile::clear() { _sections.clear(); }
bool SettingsFile::save(const std::filesystem::path&) const { return false; }
bool SettingsFile::update(const std::filesystem::path&, std::string_view, const std::vector<std::pair<std::string, Value>>&) { return false; }
SettingsFile::Section* SettingsFile::find_section(std::string_view) { return nullptr; }
const SettingsFile::Section* SettingsFile::find_section(std::string_view) const { return nullptr; }
const SettingsFile::Value* SettingsFile::find(std::string_view, std::string_view) const { return nullptr; }

}  // namespace quill
