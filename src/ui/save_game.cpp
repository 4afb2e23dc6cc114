#include "ui/save_game.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "core/game_setup.h"
#include "core/iso.h"
#include "core/rules.h"
#include "engine/files.h"
#include "engine/log_sink.h"
#include "engine/utf8.h"
#include "hud/rts_camera.h"
#include "ui/main.h"
#include "ui/save_building_rows.h"
#include "ui/save_check.h"
#include "ui/save_fog_rows.h"
#include "ui/save_match_rows.h"
#include "ui/save_mob_rows.h"
#include "ui/save_relic_rows.h"
#include "ui/save_resource_rows.h"
#include "ui/save_rival_rows.h"
#include "ui/save_tech_rows.h"
#include "units/game_map.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

const SaveMatchRows MATCH;
const SaveTechRows TECH;
const SaveFogRows FOG;
const SaveRivalRows RIVALS;
const SaveBuildingRows FOES(true);
const SaveResourceRows RESOURCES;
const SaveBuildingRows BUILDINGS(false);
const SaveMobRows MOBS;
const SaveRelicRows RELICS;

// The document's order: every kind writes its keys in turn.
const std::array<const SaveSection*, 9> WRITTEN = {&MATCH,     &FOG,  &RIVALS, &FOES,  &RESOURCES,
                                                   &BUILDINGS, &TECH, &MOBS,   &RELICS};
// A restore's order, which is also the check's: the technologies before
// anything that changes with the age, the reveal setting before the fog,
// the resources before the units sent to gather them, the player's
// buildings before the computer players and theirs, and every building
// before the units that work in or stand inside one.
const std::array<const SaveSection*, 9> RESTORED = {&MATCH,  &TECH, &FOG,  &RESOURCES, &BUILDINGS,
                                                    &RIVALS, &FOES, &MOBS, &RELICS};

// Keys older documents of ours hold and a restore no longer takes: a loaded
// game starts its market afresh, and carcasses and graves are passing
// things. Left out unread, whatever they hold.
constexpr std::array<std::string_view, 3> RETIRED_KEYS = {"prices", "carcasses", "tombs"};

constexpr std::string_view JSON_EXT = ".json";
constexpr size_t DOCUMENT_KEYS = 64;
constexpr std::string_view META_EXT = ".meta.json";

double now_epoch() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool is_readable_version(const JsonValue& doc) {
    const std::optional<int64_t> v = SaveCheck::whole(doc.contains("version") ? doc["version"] : JsonValue(0));
    return v && std::find(SaveGame::READABLE.begin(), SaveGame::READABLE.end(), *v) != SaveGame::READABLE.end();
}

// A slot's name as kept: valid UTF-8, at most MAX_NAME code points, so a
// slug made of it always fits a file name.
std::string kept_name(std::string_view name) {
    return std::string(Utf8::cut(Utf8::sanitize(name), SaveGame::MAX_NAME));
}

// The meta object of a document: the name given, now, and what the load
// page shows of the match.
JsonValue meta_of(const JsonValue& doc, std::string_view name, double saved) {
    JsonValue meta = JsonValue::object();
    meta["name"] = kept_name(name);
    meta["saved"] = saved;
    meta["game_time"] = Json::get_double(doc, "game_time", 0.0);
    meta["civ"] = Json::get_int(doc, "civ", 1);
    meta["size"] = Json::get_int(doc, "size", 0);
    meta["difficulty"] = Json::get_string(doc, "difficulty", "");
    meta["mode"] = Json::get_string(doc, "mode", "random");
    return meta;
}

// A meta file as the listing takes it: its known keys of the right types,
// nothing else.
std::optional<JsonValue> read_meta(const fs::path& path) {
    std::optional<JsonValue> raw = Json::read_file(path, SaveGame::MAX_META_BYTES, SaveGame::MAX_DEPTH);
    if (!raw || !raw->is_object()) return std::nullopt;
    JsonValue doc = JsonValue::object();
    doc["game_time"] = Json::get_double(*raw, "game_time", 0.0);
    doc["civ"] = Json::get_int(*raw, "civ", 1);
    doc["size"] = Json::get_int(*raw, "size", 0);
    doc["difficulty"] = Json::get_string(*raw, "difficulty", "");
    doc["mode"] = Json::get_string(*raw, "mode", "random");
    JsonValue meta = meta_of(doc, Json::get_string(*raw, "name", ""), Json::get_double(*raw, "saved", 0.0));
    return meta;
}

bool ends_with(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string slug_of(std::string_view given) {
    const std::string kept = kept_name(given);
    const std::string_view name = kept;
    // Lower case; white space and control characters off both ends.
    size_t a = 0, b = name.size();
    while (a < b && static_cast<unsigned char>(name[a]) <= 0x20) ++a;
    while (b > a && static_cast<unsigned char>(name[b - 1]) <= 0x20) --b;
    const std::string_view trimmed = name.substr(a, b - a);
    std::string slug;
    size_t pos = 0;
    while (pos < trimmed.size()) {
        const char32_t cp = Utf8::decode_next(trimmed, pos);
        if (cp >= 'A' && cp <= 'Z') {
            slug += static_cast<char>(cp - 'A' + 'a');
        } else if ((cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9')) {
            slug += static_cast<char>(cp);
        } else {
            slug += '_';
        }
    }
    if (!slug.empty() && slug.front() == '_') slug.erase(0, 1);
    if (!slug.empty() && slug.back() == '_') slug.pop_back();
    if (slug.empty() || slug == "autosave") slug = "save";
    return slug;
}

bool meta_named(const fs::path& slot, std::string_view name) {
    std::optional<JsonValue> raw = Json::read_file(SaveGame::meta_path(slot), SaveGame::MAX_META_BYTES,
                                                   SaveGame::MAX_DEPTH);
    const JsonValue* n = raw ? Json::get(*raw, "name") : nullptr;
    return n && n->is_string() && n->get_ref<const std::string&>() == kept_name(name);
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

fs::path SaveGame::dir() { return Files::private_root() / std::string(DIR); }

fs::path SaveGame::path_of(std::string_view relative) {
    const fs::path p{std::string(relative)};
    return p.is_absolute() ? p : Files::private_root() / p;
}

fs::path SaveGame::meta_path(const fs::path& slot) {
    std::string name = slot.filename().string();
    if (ends_with(name, JSON_EXT)) name.resize(name.size() - JSON_EXT.size());
    return slot.parent_path() / (name + std::string(META_EXT));
}

// Slots ---------------------------------------------------------------------

void SaveGame::migrate() {
    Files::ensure_dir(dir());
    struct Pair {
        std::string_view from;
        std::string_view to;
        std::string_view name;
    };
    for (const Pair& pair : {Pair{LEGACY_MANUAL, "saves/save1.json", "Saved game"}, Pair{LEGACY_AUTO, AUTO, ""}}) {
        const fs::path from = path_of(pair.from), to = path_of(pair.to);
        if (!present(from) || present(to)) continue;
        // Read where it lies: a file that is no saved game is left alone.
        const JsonValue doc = read(from);
        if (doc.empty()) {
            log_warning("saved games: " + from.string() + " is not a saved game this game reads; left where it is");
            continue;
        }
        std::error_code ec;
        double saved = now_epoch();
        const auto mtime = fs::last_write_time(from, ec);
        if (!ec) {
            const double t =
                std::chrono::duration<double>(std::chrono::file_clock::to_sys(mtime).time_since_epoch()).count();
            if (t != 0.0) saved = t;
        }
        // The description first: should the move fail, a description without
        // its slot is not listed, and the next migration writes it again.
        if (!Files::write_atomic(meta_path(to), Json::dump(meta_of(doc, pair.name, saved)) + "\n")) {
            log_warning("saved games: cannot describe " + to.string() + "; " + from.string() + " stays");
            continue;
        }
        fs::rename(from, to, ec);
        if (ec) log_warning("saved games: cannot move " + from.string() + ": " + ec.message());
    }
}

JsonValue SaveGame::list() {
    JsonValue out = JsonValue::array();
    std::error_code ec;
    fs::directory_iterator it(dir(), ec);
    if (ec) return out;
    const fs::path auto_slot = path_of(AUTO);
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!ends_with(name, META_EXT)) continue;
        const fs::path slot = entry.path().parent_path() / (name.substr(0, name.size() - META_EXT.size()) + ".json");
        std::error_code sec;
        if (!fs::is_regular_file(slot, sec)) continue;
        std::optional<JsonValue> meta = read_meta(entry.path());
        if (!meta) continue;
        // What the listing found, never what the file says of itself.
        (*meta)["path"] = slot.string();
        (*meta)["auto"] = slot == auto_slot;
        out.push_back(std::move(*meta));
    }
    std::stable_sort(out.begin(), out.end(), [](const JsonValue& a, const JsonValue& b) {
        return Json::get_double(a, "saved", 0.0) > Json::get_double(b, "saved", 0.0);
    });
    return out;
}

JsonValue SaveGame::latest() {
    JsonValue all = list();
    return all.empty() ? JsonValue::object() : all[0];
}

fs::path SaveGame::new_path(std::string_view name) {
    const std::string slug = slug_of(name);
    fs::path candidate = dir() / (slug + ".json");
    for (int n = 2; n < MAX_SLUG_TRIES && present(candidate) && !meta_named(candidate, name); ++n) {
        candidate = dir() / (slug + "_" + std::to_string(n) + ".json");
    }
    return candidate;
}

Status SaveGame::delete_slot(const fs::path& slot) {
    if (slot.lexically_normal().parent_path() != dir().lexically_normal() ||
        !ends_with(slot.filename().string(), JSON_EXT) || ends_with(slot.filename().string(), META_EXT)) {
        return fail(slot.string() + " is not a slot of the saved games' folder");
    }
    std::error_code ec;
    bool ok = true;
    for (const fs::path& p : {slot, meta_path(slot)}) {
        fs::remove(p, ec);
        if (ec) ok = false;
    }
    if (!ok) return fail("cannot delete " + slot.string());
    return {};
}

JsonValue SaveGame::read(const fs::path& slot) {
    std::optional<JsonValue> doc = Json::read_file(slot, MAX_BYTES, MAX_DEPTH);
    if (!doc || !doc->is_object() || !is_readable_version(*doc)) return JsonValue::object();
    return std::move(*doc);
}

Result<SaveGame::Checked> SaveGame::load(const fs::path& slot) {
    JsonValue doc = read(slot);
    if (doc.empty()) return fail(slot.string() + " is not a saved game this game can read");
    return check(doc);
}

Status SaveGame::write(const fs::path& slot, const Main& match, std::string_view name) {
    if (!match.map) return fail("no match is running");
    return write_document(slot, snapshot(match), name);
}

Status SaveGame::write_document(const fs::path& slot, const JsonValue& doc, std::string_view name) {
    if (!Files::ensure_dir(slot.parent_path())) return fail("cannot make the folder " + slot.parent_path().string());
    if (!Files::write_atomic(slot, Json::dump(doc) + "\n")) return fail("cannot write " + slot.string());
    const fs::path meta = meta_path(slot);
    if (!Files::write_atomic(meta, Json::dump(meta_of(doc, name, now_epoch())) + "\n")) {
        // Without its description the slot is never listed: that is no save.
        return fail("cannot write " + meta.string());
    }
    return {};
}

// Documents -------------------------------------------------------------------

JsonValue SaveGame::snapshot(const Main& match) {
    if (!match.map) return JsonValue::object();
    std::optional<View> view;
    if (match.cam) view = View{match.cam->position(), match.cam->zoom()};
    return snapshot(*match.map, view);
}

JsonValue SaveGame::snapshot(const GameMap& map, std::optional<View> view) {
    JsonValue doc = JsonValue::object();
    // Room for every key at once: the ordered object is a vector whose
    // entries (const keys) are copied, lists and all, whenever it grows.
    doc.get_ref<JsonValue::object_t&>().reserve(DOCUMENT_KEYS);
    doc["version"] = VERSION;
    doc["civ"] = map.civ;
    doc["seed"] = map.world_seed;
    doc["size"] = map.size;
    MATCH.write(map, doc);
    if (view) {
        doc["cam"] = JsonValue::array({SaveSection::round3(view->position.x), SaveSection::round3(view->position.y)});
        doc["zoom"] = view->zoom;
    }
    for (const SaveSection* s : WRITTEN) {
        if (s != &MATCH) s->write(map, doc);
    }
    return doc;
}

Result<SaveGame::Checked> SaveGame::check(const JsonValue& original) {
    if (!original.is_object()) return fail("a saved game is a JSON object");
    if (!is_readable_version(original)) return fail("not a saved game of a version this game reads");
    const JsonValue* seed = Json::get(original, "seed");
    const std::optional<int64_t> seed_v = seed ? SaveCheck::whole(*seed) : std::nullopt;
    if (!seed) return fail("the saved game has no seed, so its map cannot be made again");
    if (!seed_v || *seed_v < 0) return fail("the saved game's seed is not a whole number of 0 or more");
    const JsonValue* size = Json::get(original, "size");
    const std::optional<int64_t> size_v = size ? SaveCheck::whole(*size) : std::nullopt;
    const auto& sizes = GameSetup::MAP_SIZES;
    if (!size_v || std::none_of(sizes.begin(), sizes.end(), [&](const auto& m) { return m.tiles == *size_v; })) {
        return fail("the saved game's map size is not one of the game's map sizes");
    }

    JsonValue doc = original;
    const int version = static_cast<int>(Json::get_int(doc, "version", VERSION));
    SaveCheck check(static_cast<int>(*size_v), version);
    doc["version"] = VERSION;  // what the check leaves is read as the version written
    doc["seed"] = *seed_v;
    doc["size"] = *size_v;
    for (std::string_view key : RETIRED_KEYS) doc.erase(std::string(key));
    const int civs = static_cast<int>(Rules::instance().civs().size()) - 1;
    if (Status s = check.whole_number(doc, "civ", 1, civs > 1 ? civs : GameSetup::MAX_AI_CIV); !s) return s.failure();
    // A view that makes no sense is dropped: the camera then starts over
    // the map's middle.
    if (!check.number(doc, "zoom", RtsCamera::MIN_ZOOM, RtsCamera::MAX_ZOOM)) {
        doc.erase("zoom");
        check.drop("zoom", "not a number");
    }
    if (auto cam = doc.find("cam"); cam != doc.end()) {
        const bool pair = cam->is_array() && cam->size() == 2;
        const std::optional<double> x = pair ? SaveCheck::finite((*cam)[0]) : std::nullopt;
        const std::optional<double> y = pair ? SaveCheck::finite((*cam)[1]) : std::nullopt;
        if (x && y) {
            // Anywhere over the map's diamond; the camera keeps itself within it.
            const Rect2 r = Iso::world_rect(check.size());
            *cam = JsonValue::array({std::clamp<double>(*x, r.x, r.x + r.w), std::clamp<double>(*y, r.y, r.y + r.h)});
        } else {
            doc.erase(cam);
            check.drop("cam", "not a pair of numbers");
        }
    }
    for (const SaveSection* s : RESTORED) {
        if (Status st = s->check(doc, check); !st) return st.failure();
    }
    return Checked{std::move(doc), check.notes()};
}

Status SaveGame::restore(Main& match, const JsonValue& doc) {
    if (!match.map) return fail("no match is running");
    return restore(*match.map, doc);
}

Status SaveGame::restore(GameMap& map, const JsonValue& doc) {
    Result<Checked> checked = check(doc);
    if (!checked) return checked.failure();
    const JsonValue& d = checked->doc;
    if (Json::get_int(d, "size", 0) != map.size || Json::get_int(d, "seed", -1) != map.world_seed) {
        return fail("the map was not made from this saved game's size and seed");
    }
    for (const std::string& note : checked->notes) log_warning("saved game: " + note);
    for (const SaveSection* s : RESTORED) s->read(map, d);
    map.recalc_pop();
    return {};
}

}  // namespace quill
