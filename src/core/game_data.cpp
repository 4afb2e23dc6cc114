/*
 * Picks the one folder that game files come from, then opens single files under it. Each reader
 * hands its relative name to resolve, which asks locate for the folder and confines the name to
 * it. locate searches on the first call and afterwards answers from the shared Cache; rescan and a
 * change of the test folder clear its searched flag, so the next question searches again.
 */
#include "core/game_data.h"

#include <cstdlib>
#include <mutex>

#include "engine/files.h"
#include "engine/image.h"
#include "engine/texture.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

// root and bundled hold an answer only while searched is true; the mutex guards the other fields.
struct Cache {
    std::mutex mutex;
    bool searched = false;
    fs::path root;
    bool bundled = false;
    std::optional<fs::path> packed_override;
};

Cache& cache() {
    static Cache c;
    return c;
}

// The error_code form makes a failed lookup read as false instead of throwing.
bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// An empty folder is refused first, since joining to it would look the names up relative to the
// working directory.
bool holds_store(const fs::path& dir) {
    return !dir.empty() && is_file(dir / "manifest.json") && is_file(dir / "data/rules.json");
}

fs::path executable_dir() {
    static const fs::path dir = [] {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? fs::path() : exe.parent_path();
    }();
    return dir;
}

fs::path default_packed_dir() {
    fs::path dir = executable_dir();
    return dir.empty() ? fs::path() : dir / "assets" / "stc";
}

}  // namespace

fs::path GameData::packed_dir() {
    {
        std::lock_guard lock(cache().mutex);
        if (cache().packed_override) return *cache().packed_override;
    }
    return default_packed_dir();
}

fs::path GameData::imported_dir() {
    fs::path home = Files::private_root();
    return home.empty() ? fs::path() : home / "gamedata";
}

void GameData::set_packed_dir_for_test(fs::path dir) {
    std::lock_guard lock(cache().mutex);
    if (dir.empty()) {
        cache().packed_override.reset();
    } else {
        cache().packed_override = std::move(dir);
    }
    cache().searched = false;
}

namespace {

struct Found {
    fs::path root;
    bool bundled = false;
};

// Reads the override directly, because packed_dir would lock the same non-recursive mutex again.
// The result is a copy, so a rescan on another thread cannot change it under the caller.
Found locate() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    if (!c.searched) {
        fs::path packed = c.packed_override ? *c.packed_override : default_packed_dir();
        fs::path imported = GameData::imported_dir();
        const char* env = std::getenv("STC_DATA");
        bool imported_only = env && std::string_view(env) == "imported";
        c.root.clear();
        c.bundled = false;
        // With STC_DATA set to "imported" and no complete import, root stays empty even if a
        // packed store exists.
        if (!imported_only && holds_store(packed)) {
            c.root = packed;
            c.bundled = true;
        } else if (holds_store(imported) && is_file(imported / ".complete")) {
            // The marker is written last by the import: without it the folder
            // may hold a half-finished run.
            c.root = imported;
        }
        // A search that found nothing is remembered too, so a store that appears later is noticed
        // only after rescan.
        c.searched = true;
    }
    return {c.root, c.bundled};
}

}  // namespace

fs::path GameData::root() { return locate().root; }

bool GameData::ready() { return !locate().root.empty(); }

bool GameData::bundled() {
    Found f = locate();
    return f.bundled && !f.root.empty();
}

void GameData::rescan() {
    std::lock_guard lock(cache().mutex);
    cache().searched = false;
}

std::optional<fs::path> GameData::resolve(std::string_view relative) {
    fs::path r = root();
    if (r.empty()) return std::nullopt;
    return Files::confine(r, relative);
}

bool GameData::exists(std::string_view relative) {
    std::optional<fs::path> p = resolve(relative);
    return p && is_file(*p);
}

// A failed read gives the same empty string as an empty file.
std::string GameData::text(std::string_view relative) {
    std::optional<fs::path> p = resolve(relative);
    if (!p) return {};
    return Files::read_file(*p, MAX_FILE_BYTES).value_or(std::string());
}

std::optional<JsonValue> GameData::json(std::string_view relative) {
    std::optional<fs::path> p = resolve(relative);
    if (!p || !is_file(*p)) return std::nullopt;
    return Json::read_file(*p, MAX_FILE_BYTES);
}

std::optional<Image> GameData::image(std::string_view relative) {
    // The packed store has the imported layout, so both load the same way.
    std::optional<fs::path> p = resolve(relative);
    if (!p || !is_file(*p)) return std::nullopt;
    std::optional<Image> img = Image::load_png(p->string());
    // A picture that decodes to no pixels counts as unreadable, so texture never builds from an
    // empty image.
    if (!img || img->empty()) return std::nullopt;
    return img;
}

std::shared_ptr<Texture> GameData::texture(std::string_view relative) {
    std::optional<Image> img = image(relative);
    return img ? Texture::make(std::move(*img)) : nullptr;
}

std::optional<SoundFile> GameData::audio(std::string_view relative) {
    std::optional<fs::path> p = resolve(relative);
    if (!p || !is_file(*p)) return std::nullopt;
    SoundFile sound;
    sound.kind = p->extension() == ".mp3" ? SoundFile::Kind::Mp3 : SoundFile::Kind::Wav;
    // Moved only after the extension has been read from the same path.
    sound.path = std::move(*p);
    return sound;
}

}  // namespace quill
