#include "engine/files.h"

namespace quill {

std::filesystem::path Files::private_root() { return {}; }
void Files::set_private_root(std::filesystem::path) {}
std::optional<std::string> Files::read_file(const std::filesystem::path&, std::size_t) { return std::nullopt; }
std::optional<std::vector<uint8_t>> Files::read_bytes(const std::filesystem::path&, std::size_t) { return std::nullopt; }
bool Files::write_atomic(const std::filesystem::path&, std::string_view, std::string_view, unsigned) { return false; }
bool Files::ensure_dir(const std::filesystem::path&) { return false; }
std::optional<std::filesystem::path> Files::confine(const std::filesystem::path&, std::string_view) { return std::nullopt; }
bool Files::remove_tree(const std::filesystem::path&) { return false; }
void Files::set_fail_before_rename_for_test(bool) {}

}  // namespace quill
