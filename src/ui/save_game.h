#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/result.h"
#include "engine/vec2.h"

namespace quill {

class GameMap;
class Main;
class SaveSection;

// A running match as one JSON document and back, and the documents kept in
// named slots in private storage. Class-level only: nothing is held between
// calls.
//
// A document stores no terrain: its seed, size and civilization make the
// map again, and restore puts back what stood and moved on it, kind by kind
// (SaveSection), in a fixed order. A document from outside is checked whole
// before anything is built: a bad one is refused with the reason, its bad
// rows are left out, and the match it was meant for stays as it was.
//
// Slot files and their meta files (the slot's description for the save and
// load pages) are written under a temporary name and renamed, so a reader
// sees the old slot or the new one, never half of one.
class SaveGame {
public:
    static constexpr int VERSION = 7;
    static constexpr std::array<int, 2> READABLE = {6, 7};
    static constexpr std::string_view DIR = "saves";
    static constexpr std::string_view AUTO = "saves/autosave.json";
    static constexpr std::string_view LEGACY_MANUAL = "save.json";
    static constexpr std::string_view LEGACY_AUTO = "autosave.json";
    // Far above a Giant map's document; a file past it is no saved game.
    static constexpr std::size_t MAX_BYTES = 64u << 20;
    static constexpr std::size_t MAX_META_BYTES = 64u << 10;
    static constexpr int MAX_DEPTH = 32;
    static constexpr std::size_t MAX_NAME = 200;  // code points of a slot's name
    static constexpr int MAX_SLUG_TRIES = 100000;

    // The camera's centre in world pixels and its zoom.
    struct View {
        Vec2 position;
        float zoom = 1.0f;
    };
    // A document as restore will take it, and what was left out of it.
    struct Checked {
        JsonValue doc;
        std::vector<std::string> notes;
    };

    // Private storage's slot folder, and a path in private storage (an
    // absolute path stays as it is).
    static std::filesystem::path dir();
    static std::filesystem::path path_of(std::string_view relative);
    // The slot file's name with ".json" replaced by ".meta.json".
    static std::filesystem::path meta_path(const std::filesystem::path& slot);

    // Slots.
    // Moves the older layout's manual and automatic saves into the slot
    // folder once. A file that is no readable saved game stays where it is.
    static void migrate();
    // Every slot with a readable meta file and a slot file, newest first;
    // each entry is its meta object with "path" and "auto" added.
    static JsonValue list();
    // The first entry of list, or an empty object.
    static JsonValue latest();
    // The slot file for a named save (the slug rule).
    static std::filesystem::path new_path(std::string_view name);
    // Removes a slot file of the slot folder and its meta file; a path
    // outside the folder is refused and nothing is removed.
    static Status delete_slot(const std::filesystem::path& slot);
    // The document, or an empty object when the file is missing, unreadable,
    // not a JSON object or of a version not READABLE.
    static JsonValue read(const std::filesystem::path& slot);
    // read, then check: the document restore will take, or why not.
    static Result<Checked> load(const std::filesystem::path& slot);
    // Writes the match's document and the meta file with the given name.
    static Status write(const std::filesystem::path& slot, const Main& match, std::string_view name = {});
    static Status write_document(const std::filesystem::path& slot, const JsonValue& doc, std::string_view name = {});

    // Documents.
    static JsonValue snapshot(const Main& match);
    static JsonValue snapshot(const GameMap& map, std::optional<View> view = std::nullopt);
    // The document cleaned for restore, or the reason it is refused.
    static Result<Checked> check(const JsonValue& doc);
    // Rebuilds the match on a map freshly generated from the document's
    // size and seed; a refused document (or another map) changes nothing.
    // The camera is the caller's: Main sets it from "cam" and "zoom".
    static Status restore(Main& match, const JsonValue& doc);
    static Status restore(GameMap& map, const JsonValue& doc);
};

}  // namespace quill
