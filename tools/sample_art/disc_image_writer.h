#pragma once
#include <filesystem>
#include <functional>

#include "engine/result.h"
#include "sample_art/installer_writer.h"

namespace quill {

// ISO 9660 images through xorriso: of any folder, or the classic disc's
// layout holding the installer of a game folder.
class DiscImageWriter {
public:
    // The sample disc's installer: the file list LZMA-packed and the data
    // table stored, so a read of the disc passes through both kinds of block.
    static InstallerWriter::Options sample_options();

    // The image's own dates are pinned; the files' are the folder's.
    static Status write(const std::filesystem::path& folder, const std::filesystem::path& iso);

    // The installer of `game` in the disc's root with an autorun file and a
    // folder of extras; `damage` may change the disc's folder before the
    // image is made. Every date is pinned, so the same game gives the same
    // bytes.
    static Status write_installer_disc(const std::filesystem::path& game, const std::filesystem::path& iso,
                                       const InstallerWriter::Options& options,
                                       const std::function<void(const std::filesystem::path&)>& damage = {});
};

}  // namespace quill
