#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// File access for the app's private storage and the player's files: bounded
// reads, atomic writes, confinement of outside relative paths, and a
// recursive delete that never follows symlinks. Nothing here throws.
class Files {
public:
    // $QUILLMARSH_HOME, else $XDG_DATA_HOME/quillmarsh, else
    // ~/.local/share/quillmarsh; set_private_root (--home) overrides all.
    static std::filesystem::path private_root();
    // An empty path drops the override.
    static void set_private_root(std::filesystem::path root);

    // Empty when missing, not a regular file, unreadable or over max_bytes.
    static std::optional<std::string> read_file(const std::filesystem::path& path, std::size_t max_bytes);
    static std::optional<std::vector<uint8_t>> read_bytes(const std::filesystem::path& path, std::size_t max_bytes);
    // The first max_bytes of a regular file (all of a shorter one); empty
    // when missing, not a regular file or unreadable.
    static std::optional<std::vector<uint8_t>> read_head(const std::filesystem::path& path, std::size_t max_bytes);

    // Writes dest + temp_suffix, syncs it, then renames it over dest, so a
    // reader sees either the old file or the new one, never half of one. On
    // failure the temporary is removed and the old dest is untouched.
    // Parent folders are created.
    static bool write_atomic(const std::filesystem::path& dest, std::string_view data,
                             std::string_view temp_suffix = ".part", unsigned mode = 0644);
    // Writes dest in place (parent folders made), for files whose writer
    // redoes them whole after an interruption. A symlink at dest is not
    // written through.
    static bool write_file(const std::filesystem::path& dest, std::string_view data, unsigned mode = 0644);
    static bool ensure_dir(const std::filesystem::path& dir);

    // root / relative, or empty when relative is empty, absolute, has a ".."
    // component or a NUL byte, or leads outside root through an existing symlink.
    static std::optional<std::filesystem::path> confine(const std::filesystem::path& root, std::string_view relative);

    // Deletes a file, link or folder tree. Symlinks are removed as links;
    // their targets are never touched. True when nothing remains.
    static bool remove_tree(const std::filesystem::path& path);

    // Makes write_atomic fail after the temporary is written but before the
    // rename, as an interrupted write would.
    static void set_fail_before_rename_for_test(bool fail);
};

}  // namespace quill
