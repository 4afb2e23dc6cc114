#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/image.h"
#include "engine/json.h"
#include "engine/sound_file.h"

namespace quill {

class Texture;

// Locates the data store and reads single files from it. The packed store
// (assets/stc/ beside the executable) wins over the imported one (gamedata/
// in private storage) unless STC_DATA is "imported". The search runs once
// and is cached until rescan, which the import calls from its worker thread
// while the main thread may be asking: every access goes through one lock.
class GameData {
public:
    // Files the game reads are far smaller; anything larger is not ours.
    static constexpr std::size_t MAX_FILE_BYTES = 256u << 20;

    // Empty when no complete store was found.
    static std::filesystem::path root();
    static bool ready();
    static bool bundled();
    static void rescan();

    // Relative names are confined to the store: absolute paths and ".." give
    // "absent".
    static bool exists(std::string_view relative);
    static std::string text(std::string_view relative);
    static std::optional<JsonValue> json(std::string_view relative);
    // A PNG of the store as an RGBA picture; empty when it cannot be read.
    static std::optional<Image> image(std::string_view relative);
    // A PNG of the store as a drawable texture; null when the store is not
    // ready or the file is missing or not a readable picture.
    static std::shared_ptr<Texture> texture(std::string_view relative);
    // A sound of the store: ".mp3" is streamed music, anything else a WAV
    // effect. Empty when the file does not exist.
    static std::optional<SoundFile> audio(std::string_view relative);

    // The packed store's folder; empty restores the default. For tests.
    static void set_packed_dir_for_test(std::filesystem::path dir);
    static std::filesystem::path packed_dir();
    static std::filesystem::path imported_dir();

private:
    static std::optional<std::filesystem::path> resolve(std::string_view relative);
};

}  // namespace quill
