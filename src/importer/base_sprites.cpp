#include "importer/base_sprites.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/files.h"
#include "importer/drs.h"
#include "importer/layered_picture.h"
#include "importer/sheets.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MAX_TREE_BYTES = std::size_t{64} << 20;
constexpr std::size_t MAX_PALETTE_BYTES = std::size_t{1} << 20;

bool named(const char* name, std::span<const char* const> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return std::strcmp(n, name) == 0; });
}

JsonValue with_dur(const std::string& file, const JsonValue& record, double dur) {
    JsonValue rec = Sheets::with_file(file, record);
    rec["dur"] = dur;
    return rec;
}

}  // namespace

BaseSprites::BaseSprites(fs::path root, fs::path store, Progress progress)
    : _root(std::move(root)), _store(std::move(store)), _progress(std::move(progress)) {}

bool BaseSprites::fail(std::string message) {
    if (_error.empty()) _error = std::move(message);
    return false;
}

void BaseSprites::step(const char* text) {
    if (_progress) _progress(text);
}

const std::vector<SlpFrame>* BaseSprites::need(SpriteCache& cache, int sprite, const Slp::Lut& lut, int limit) {
    const std::vector<SlpFrame>& frames = cache.frames(sprite, lut, limit);
    if (!frames.empty()) return &frames;
    fail("Sprite " + std::to_string(sprite) + " of " + cache.archive_name() + " is missing or damaged");
    return nullptr;
}

std::optional<JsonValue> BaseSprites::strip(std::span<const SlpFrame> frames, const std::string& file) {
    std::string why;
    std::optional<JsonValue> items = Sheets::strip(frames, _store / file, &why);
    if (!items) {
        fail("The sheet " + file + " could not be written: " + why);
        return std::nullopt;
    }
    JsonValue rec = JsonValue::object();
    rec["file"] = file;
    rec["items"] = std::move(*items);
    return rec;
}

bool BaseSprites::animation(SpriteCache& graphics, int sprite, const Slp::Lut& lut, int rows, const std::string& key,
                            double dur) {
    const std::vector<SlpFrame>* frames = need(graphics, sprite, lut);
    if (!frames) return false;
    const std::string file = "a_" + key + ".png";
    std::string why;
    std::optional<JsonValue> rec = Sheets::animation(*frames, rows, _store / file, &why);
    graphics.clear();
    if (!rec) return fail("The sheet " + file + " could not be written: " + why);
    _man["anims"][key] = with_dur(file, *rec, dur);
    return true;
}

bool BaseSprites::tile_sets(SpriteCache& terrain) {
    for (const TileSet& t : TILE_SETS) {
        const std::vector<SlpFrame>* frames = need(terrain, t.sprite, _tables->plain(), t.keep);
        if (!frames) return false;
        const std::string file = "terrain_" + std::string(t.name) + ".png";
        std::string why;
        std::optional<JsonValue> rec = Sheets::tile_grid(*frames, t.columns, _store / file, &why);
        terrain.clear();
        if (!rec) return fail("The sheet " + file + " could not be written: " + why);
        _man["terrain"][t.name] = Sheets::with_file(file, *rec);
    }
    return true;
}

bool BaseSprites::buildings(SpriteCache& graphics) {
    for (const Building& b : BUILDINGS) {
        std::vector<SheetPiece> pieces;
        for (int i = 0; i < b.count; ++i) {
            const std::vector<SlpFrame>* frames = need(graphics, b.sprites[i], _tables->building(), 1);
            if (!frames) return false;
            pieces.push_back({&frames->front(), {0, 0}});
        }
        const std::string file = "b_" + std::string(b.name) + ".png";
        std::string why;
        std::optional<SlpFrame> picture = LayeredPicture::compose(pieces, why);
        std::optional<JsonValue> rec;
        if (picture) rec = Sheets::picture(*picture, _store / file, &why);
        graphics.clear();
        if (!rec) return fail("The picture " + file + " could not be made: " + why);
        _man["buildings"][b.name] = Sheets::with_file(file, *rec);
    }
    return true;
}

bool BaseSprites::walls_and_markers(SpriteCache& graphics, SpriteCache& interfac) {
    const std::vector<SlpFrame>* walls = need(graphics, WALL_SPRITE, _tables->building());
    if (!walls) return false;
    std::optional<JsonValue> wall_rec = strip(*walls, "b_wall.png");
    graphics.clear();
    if (!wall_rec) return false;
    _man["walls"] = std::move(*wall_rec);

    // "move" is the target marker with red and green swapped in every colour.
    std::vector<uint8_t> swapped = _tables->palette();
    for (std::size_t i = 0; i + 2 < swapped.size(); i += 3) std::swap(swapped[i], swapped[i + 1]);
    const Slp::Lut move_lut = Slp::lut(swapped);
    const std::pair<const char*, const Slp::Lut*> markers[] = {{"move", &move_lut}, {"target", &_tables->plain()}};
    for (const auto& [key, lut] : markers) {
        const std::vector<SlpFrame>* frames = need(graphics, MARKER_SPRITE, *lut);
        if (!frames) return false;
        std::vector<SlpFrame> wide;
        for (const SlpFrame& f : *frames)
            if (f.width > 1) wide.push_back(f);
        std::optional<JsonValue> rec = strip(wide, "a_marker_" + std::string(key) + ".png");
        if (!rec) return false;
        (*rec)["spf"] = MARKER_SPF;
        _man["markers"][key] = std::move(*rec);
    }
    graphics.clear();

    const std::vector<SlpFrame>* cursor = need(interfac, CURSOR_SPRITE, _tables->plain(), CURSOR_FRAME + 1);
    if (!cursor) return false;
    if (cursor->size() <= static_cast<std::size_t>(CURSOR_FRAME)) {
        return fail("Sprite " + std::to_string(CURSOR_SPRITE) + " of " + interfac.archive_name() + " has fewer than " +
                    std::to_string(CURSOR_FRAME + 1) + " frames");
    }
    std::optional<JsonValue> rec = strip(std::span(*cursor).subspan(CURSOR_FRAME, 1), "a_marker_cursor.png");
    interfac.clear();
    if (!rec) return false;
    _man["markers"]["cursor"] = std::move(*rec);
    return true;
}

bool BaseSprites::fire_and_foundations(SpriteCache& graphics) {
    for (const Strip& f : FIRES)
        if (!animation(graphics, f.sprite, _tables->plain(), 1, f.key, FIRE_DUR)) return false;
    for (const Strip& f : FOUNDATIONS) {
        const std::vector<SlpFrame>* frames = need(graphics, f.sprite, _tables->building());
        if (!frames) return false;
        std::optional<JsonValue> rec = strip(*frames, "found_" + std::string(f.key) + ".png");
        graphics.clear();
        if (!rec) return false;
        _man["foundations"][f.key] = std::move(*rec);
    }
    return true;
}

bool BaseSprites::trees() {
    std::vector<SlpFrame> strip_frames;
    std::vector<const char*> kinds;
    for (const TreeSet& t : TREE_SETS) {
        std::optional<std::string> pal_text = Files::read_file(_root / t.palette_file, MAX_PALETTE_BYTES);
        std::vector<uint8_t> palette = pal_text ? Slp::read_pal(*pal_text) : std::vector<uint8_t>();
        if (palette.empty()) return fail("The tree palette " + std::string(t.palette_file) + " is missing or damaged");
        std::optional<std::vector<uint8_t>> bytes = Files::read_bytes(_root / t.sprite_file, MAX_TREE_BYTES);
        if (!bytes) return fail("The tree sprite " + std::string(t.sprite_file) + " cannot be read");
        const int last = *std::max_element(t.frames.begin(), t.frames.begin() + t.count);
        std::vector<SlpFrame> frames = SpriteCache::decode_whole(*bytes, Slp::lut(palette), last + 1, t.sprite_file);
        if (frames.size() <= static_cast<std::size_t>(last)) {
            return fail("The tree sprite " + std::string(t.sprite_file) + " is damaged or has fewer than " +
                        std::to_string(last + 1) + " frames");
        }
        for (int i = 0; i < t.count; ++i) {
            strip_frames.push_back(std::move(frames[static_cast<std::size_t>(t.frames[i])]));
            kinds.push_back(t.kind);
        }
    }
    std::optional<JsonValue> rec = strip(strip_frames, "r_trees.png");
    if (!rec) return false;
    for (std::size_t i = 0; i < kinds.size(); ++i) (*rec)["items"][i]["kind"] = kinds[i];
    _man["resources"]["trees"] = std::move(*rec);
    return true;
}

bool BaseSprites::resources(SpriteCache& graphics) {
    if (!trees()) return false;
    for (const Strip& m : MINES) {
        const std::vector<SlpFrame>* frames = need(graphics, m.sprite, _tables->plain());
        if (!frames) return false;
        std::optional<JsonValue> rec = strip(*frames, "r_" + std::string(m.key) + ".png");
        graphics.clear();
        if (!rec) return false;
        _man["resources"][m.key] = std::move(*rec);
    }
    for (const Strip& m : MISSILES) {
        const std::vector<SlpFrame>* frames = need(graphics, m.sprite, _tables->plain());
        if (!frames) return false;
        std::optional<JsonValue> rec = strip(*frames, "m_" + std::string(m.key) + ".png");
        graphics.clear();
        if (!rec) return false;
        _man["missiles"][m.key] = std::move(*rec);
    }
    return true;
}

std::optional<JsonValue> BaseSprites::run() {
    _error.clear();
    auto open = [&](const char* rel) {
        std::string why;
        std::optional<Drs> drs = Drs::open(_root / rel, &why);
        if (!drs) fail(std::string(rel) + " could not be read: " + why);
        return drs;
    };
    std::optional<Drs> graphics_drs = open(GRAPHICS);
    if (!graphics_drs) return std::nullopt;
    std::optional<Drs> interfac_drs = open(ColourTables::INTERFACE_ARCHIVE);
    if (!interfac_drs) return std::nullopt;
    std::optional<Drs> terrain_drs = open(TERRAIN);
    if (!terrain_drs) return std::nullopt;
    _tables = ColourTables::from_interface(*interfac_drs, _error);
    if (!_tables) return std::nullopt;
    SpriteCache graphics(*graphics_drs, GRAPHICS);
    SpriteCache interfac(*interfac_drs, ColourTables::INTERFACE_ARCHIVE);
    SpriteCache terrain(*terrain_drs, TERRAIN);

    _man = JsonValue::object();
    for (const char* section : {"terrain", "buildings", "resources", "anims"}) _man[section] = JsonValue::object();
    _man["walls"] = JsonValue::object();
    for (const char* section : {"markers", "foundations", "missiles"}) _man[section] = JsonValue::object();

    step("Terrain tiles");
    if (!tile_sets(terrain)) return std::nullopt;
    step("Buildings");
    if (!buildings(graphics)) return std::nullopt;
    step("Walls and markers");
    if (!walls_and_markers(graphics, interfac)) return std::nullopt;
    step("Fire and construction sites");
    if (!fire_and_foundations(graphics)) return std::nullopt;
    step("Trees, stone, gold and berries");
    if (!resources(graphics)) return std::nullopt;

    step("Villagers");
    for (const char* sex : {"m", "f"}) {
        for (const VillagerAction& a : VILLAGER_ANIMS) {
            const int sprite = *sex == 'm' ? a.male : a.female;
            const std::string key = "v" + std::string(sex) + "_" + a.action;
            if (!animation(graphics, sprite, _tables->plain(), ROWS, key, a.dur)) return std::nullopt;
        }
    }
    step("Soldiers");
    for (const Fighter& f : FIGHTERS) {
        const std::pair<const char*, const Slp::Lut*> colours[] = {{"blue", &_tables->plain()},
                                                                  {"red", &_tables->hostile()}};
        for (const auto& [colour, lut] : colours) {
            const bool due = *colour == 'b' ? named(f.kind, BLUE_FIGHTERS) : named(f.kind, RED_FIGHTERS);
            if (!due) continue;
            for (const Action& a : f.actions) {
                const std::string key = std::string(f.kind) + "_" + colour + "_" + a.action;
                if (!animation(graphics, a.sprite, *lut, ROWS, key, a.dur)) return std::nullopt;
            }
        }
    }
    step("Animals");
    for (const Animal& an : ANIMALS) {
        for (const Action& a : an.actions) {
            const std::string key = std::string(an.kind) + "_" + a.action;
            if (!animation(graphics, a.sprite, _tables->plain(), ROWS, key, a.dur)) return std::nullopt;
        }
    }
    return std::move(_man);
}

}  // namespace quill
