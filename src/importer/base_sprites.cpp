/*
 * Cuts sprites from three archives, and trees from loose files, into PNG sheets in the store and
 * builds the JSON catalogue that describes them. run opens the archives, makes the colour tables
 * and goes step by step: helpers read sprite bytes and queue jobs, then flush runs the batch in
 * parallel and enters the records. A job reads the shared object but writes only its own record,
 * so the catalogue changes between batches, not during one. The colour tables must be ready before
 * the first sprite is queued, because queued sprites point into them.
 */
#include "importer/base_sprites.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/files.h"
#include "importer/layered_picture.h"
#include "importer/parallel_jobs.h"
#include "importer/sheets.h"
#include "importer/sprite_cache.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MAX_TREE_BYTES = std::size_t{64} << 20;
constexpr std::size_t MAX_PALETTE_BYTES = std::size_t{1} << 20;

// The names are C strings, so they are matched by text; comparing the pointers would compare
// addresses.
bool named(const char* name, std::span<const char* const> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return std::strcmp(n, name) == 0; });
}

Failure sheet_error(const std::string& file, const std::string& why) {
    return fail("The sheet " + file + " could not be written: " + why);
}

// A strip sheet and its record {"file", "items"}.
Status write_strip(std::span<const SlpFrame> frames, const fs::path& store, const std::string& file, JsonValue& out) {
    // The sheet is written first and the record is filled only on success, so a failed write
    // leaves out as it was.
    Result<JsonValue> items = Sheets::strip(frames, store / file);
    if (!items) return sheet_error(file, items.error());
    out = JsonValue::object();
    out["file"] = file;
    out["items"] = std::move(*items);
    return {};
}

}  // namespace

BaseSprites::BaseSprites(fs::path root, fs::path store, Progress progress)
    : _root(std::move(root)), _store(std::move(store)), _progress(std::move(progress)) {}

void BaseSprites::step(const char* text) {
    if (_progress) _progress(text);
}

// Takes the bytes out of the archive at once, so the job that decodes them later does not need the
// Drs. The table is kept by address and must stay in place until the batch is flushed; the tables
// in _tables and _move_lut do.
BaseSprites::Sprite BaseSprites::sprite(const Drs& drs, const char* archive, int id, const Slp::Lut& lut, int limit) {
    Sprite s;
    s.id = id;
    s.archive = archive;
    s.lut = &lut;
    s.limit = limit;
    s.bytes = drs.get_file("slp", id);
    // Counts the stated pixels twice, once for the decoded frames and once for the sheet: 1000
    // pixels give a weight of 2000.
    s.weight = 2 * SpriteCache::stated_pixels(s.bytes, limit);
    return s;
}

// An id that gave no usable bytes is first noticed here, inside the job, as an empty frame list.
// Callers can therefore rely on at least one frame after success, and buildings takes front() on
// that ground.
Result<std::vector<SlpFrame>> BaseSprites::decode(const Sprite& s) {
    std::vector<SlpFrame> frames = SpriteCache::decode_whole(s.bytes, *s.lut, s.limit,
                                                             "sprite " + std::to_string(s.id) + " of " + s.archive);
    if (frames.empty()) return fail("Sprite " + std::to_string(s.id) + " of " + s.archive + " is missing or damaged");
    return frames;
}

// Reserves the record's place in the catalogue and holds the job back; nothing is drawn until
// flush. The path is stored rather than the slot's address, so flush does not depend on values
// staying put while later keys are added.
void BaseSprites::queue(std::vector<std::string> path, int64_t weight, Job job) {
    JsonValue* slot = &_man;
    for (const std::string& key : path) slot = &(*slot)[key];
    *slot = nullptr;  // keeps the catalogue's order while the sheets are written out of it
    _pending.push_back({std::move(path), weight, std::move(job), {}});
}

// Runs the whole batch before touching the catalogue. If one job failed, none of the batch's
// records are entered and their slots stay null; either way the queue is empty afterwards.
Status BaseSprites::flush() {
    std::vector<ParallelJobs::Job> jobs;
    std::vector<int64_t> weights;
    for (Pending& p : _pending) {
        // Each job holds a reference to its element of _pending, so nothing may be queued or
        // cleared until ParallelJobs::run has returned.
        jobs.push_back([&p] { return p.job(p.record); });
        weights.push_back(p.weight);
    }
    for (const Status& outcome : ParallelJobs::run(jobs, weights)) {
        if (!outcome) {
            _pending.clear();
            return outcome;
        }
    }
    for (Pending& p : _pending) {
        JsonValue* slot = &_man;
        for (const std::string& key : p.path) slot = &(*slot)[key];
        *slot = std::move(p.record);
    }
    _pending.clear();
    return {};
}

// Queues one sheet of rows facings under "anims". The key names both the entry and the file:
// "vm_walk" becomes a_vm_walk.png.
void BaseSprites::animation(Sprite s, int rows, const std::string& key, double dur) {
    const int64_t weight = s.weight;
    // The key is captured by copy because the callers pass temporaries that are gone by the time
    // flush runs the job.
    queue({"anims", key}, weight, [this, s = std::move(s), rows, key, dur](JsonValue& out) -> Status {
        Result<std::vector<SlpFrame>> frames = decode(s);
        if (!frames) return frames.failure();
        const std::string file = "a_" + key + ".png";
        Result<JsonValue> rec = Sheets::animation(*frames, rows, _store / file);
        if (!rec) return sheet_error(file, rec.error());
        out = Sheets::with_file(file, *rec);
        out["dur"] = dur;
        return {};
    });
}

// Like animation, but the caller picks the catalogue path and file name, and the record carries no
// duration.
void BaseSprites::strip(Sprite s, std::vector<std::string> path, const std::string& file) {
    const int64_t weight = s.weight;
    queue(std::move(path), weight, [this, s = std::move(s), file](JsonValue& out) -> Status {
        Result<std::vector<SlpFrame>> frames = decode(s);
        if (!frames) return frames.failure();
        return write_strip(*frames, _store, file, out);
    });
}

void BaseSprites::tile_sets(const Drs& terrain) {
    for (const TileSet& t : TILE_SETS) {
        // The keep count limits decoding itself: "farm_full" decodes at most 9 frames for its 3
        // columns, while -1 on "grass" sets no limit.
        Sprite s = sprite(terrain, TERRAIN, t.sprite, _tables->plain(), t.keep);
        const int64_t weight = s.weight;
        queue({"terrain", t.name}, weight, [this, s = std::move(s), t](JsonValue& out) -> Status {
            Result<std::vector<SlpFrame>> frames = decode(s);
            if (!frames) return frames.failure();
            const std::string file = "terrain_" + std::string(t.name) + ".png";
            Result<JsonValue> rec = Sheets::tile_grid(*frames, t.columns, _store / file);
            if (!rec) return sheet_error(file, rec.error());
            out = Sheets::with_file(file, *rec);
            return {};
        });
    }
}

// Makes one flat picture per building by laying the first frame of each part over the others at a
// common origin; the limit of 1 spares decoding the rest.
void BaseSprites::buildings(const Drs& graphics) {
    for (const Building& b : BUILDINGS) {
        std::vector<Sprite> parts;
        int64_t weight = 0;
        // Stops at count because shorter lists leave the array padded with zeros: "tc_plaza4" uses
        // 916 and 920, and the five zeros after them are not sprite ids.
        for (int i = 0; i < b.count; ++i) {
            parts.push_back(sprite(graphics, GRAPHICS, b.sprites[i], _tables->building(), 1));
            weight += parts.back().weight;
        }
        auto draw = [this, parts = std::move(parts), name = b.name](JsonValue& out) -> Status {
            std::vector<std::vector<SlpFrame>> frames;
            for (const Sprite& s : parts) {
                Result<std::vector<SlpFrame>> f = decode(s);
                if (!f) return f.failure();
                frames.push_back(std::move(*f));
            }
            // The pieces point into frames, which therefore has to outlive the compose call.
            std::vector<SheetPiece> pieces;
            for (const auto& f : frames) pieces.push_back({&f.front(), {0, 0}});
            const std::string file = "b_" + std::string(name) + ".png";
            Result<SlpFrame> picture = LayeredPicture::compose(pieces);
            Result<JsonValue> rec = picture ? Sheets::picture(*picture, _store / file) : picture.failure();
            if (!rec) return fail("The picture " + file + " could not be made: " + rec.error());
            out = Sheets::with_file(file, *rec);
            return {};
        };
        // Doubled on top of the factor already in each part's weight: parts of 1000 and 500 stated
        // pixels weigh 2000 and 1000, and the job is queued at 6000.
        queue({"buildings", b.name}, 2 * weight, std::move(draw));
    }
}

// Both order markers come from the same sprite and differ only in colour table, so it is read and
// decoded once for each.
void BaseSprites::walls_and_markers(const Drs& graphics, const Drs& interfac) {
    strip(sprite(graphics, GRAPHICS, WALL_SPRITE, _tables->building()), {"walls"}, "b_wall.png");
    const std::pair<const char*, const Slp::Lut*> markers[] = {{"move", &_move_lut}, {"target", &_tables->plain()}};
    for (const auto& [key, lut] : markers) {
        Sprite s = sprite(graphics, GRAPHICS, MARKER_SPRITE, *lut);
        const int64_t weight = s.weight;
        queue({"markers", key}, weight, [this, s = std::move(s), key = key](JsonValue& out) -> Status {
            Result<std::vector<SlpFrame>> frames = decode(s);
            if (!frames) return frames.failure();
            // Frames one pixel wide or less are dropped, so positions in the strip count the kept
            // frames and need not match the sprite's own frame numbers.
            std::vector<SlpFrame> wide;
            for (SlpFrame& f : *frames)
                if (f.width > 1) wide.push_back(std::move(f));
            Status written = write_strip(wide, _store, "a_marker_" + std::string(key) + ".png", out);
            if (written) out["spf"] = MARKER_SPF;
            return written;
        });
    }
    // Frames are numbered from 0, so reaching frame 17 takes a limit of 18.
    Sprite cursor = sprite(interfac, ColourTables::INTERFACE_ARCHIVE, CURSOR_SPRITE, _tables->plain(),
                           CURSOR_FRAME + 1);
    const int64_t weight = cursor.weight;
    queue({"markers", "cursor"}, weight, [this, s = std::move(cursor)](JsonValue& out) -> Status {
        Result<std::vector<SlpFrame>> frames = decode(s);
        if (!frames) return frames.failure();
        // decode only rules out an empty list; without this check a sprite with 1 to 17 frames
        // would make subspan reach past the end.
        if (frames->size() <= static_cast<std::size_t>(CURSOR_FRAME)) {
            return fail("Sprite " + std::to_string(CURSOR_SPRITE) + " of " + s.archive + " has fewer than " +
                        std::to_string(CURSOR_FRAME + 1) + " frames");
        }
        return write_strip(std::span(*frames).subspan(CURSOR_FRAME, 1), _store, "a_marker_cursor.png", out);
    });
}

// Fires go into "anims" as sheets of a single row, since they have no facings, while foundations
// are plain strips with the building table's shadows.
void BaseSprites::fire_and_foundations(const Drs& graphics) {
    for (const Strip& f : FIRES) animation(sprite(graphics, GRAPHICS, f.sprite, _tables->plain()), 1, f.key, FIRE_DUR);
    for (const Strip& f : FOUNDATIONS) {
        strip(sprite(graphics, GRAPHICS, f.sprite, _tables->building()), {"foundations", f.key},
              "found_" + std::string(f.key) + ".png");
    }
}

// Puts the chosen frames of both tree kinds into one strip. It runs as a queued job, so its file
// reads happen beside other jobs.
Status BaseSprites::trees(JsonValue& out) const {
    std::vector<SlpFrame> strip_frames;
    std::vector<const char*> kinds;
    for (const TreeSet& t : TREE_SETS) {
        std::optional<std::string> pal_text = Files::read_file(_root / t.palette_file, MAX_PALETTE_BYTES);
        std::vector<uint8_t> palette = pal_text ? Slp::read_pal(*pal_text) : std::vector<uint8_t>();
        if (palette.empty()) return fail("The tree palette " + std::string(t.palette_file) + " is missing or damaged");
        std::optional<std::vector<uint8_t>> bytes = Files::read_bytes(_root / t.sprite_file, MAX_TREE_BYTES);
        if (!bytes) return fail("The tree sprite " + std::string(t.sprite_file) + " cannot be read");
        // Decoding stops after the highest frame used: 13 for oak means 14 frames, 7 for pine
        // means 8.
        const int last = *std::max_element(t.frames.begin(), t.frames.begin() + t.count);
        std::vector<SlpFrame> frames = SpriteCache::decode_whole(*bytes, Slp::lut(palette), last + 1, t.sprite_file);
        if (frames.size() <= static_cast<std::size_t>(last)) {
            return fail("The tree sprite " + std::string(t.sprite_file) + " is damaged or has fewer than " +
                        std::to_string(last + 1) + " frames");
        }
        for (int i = 0; i < t.count; ++i) {
            // The frame is moved out, so an index may appear only once within a set's list; a
            // second use would find an emptied frame.
            strip_frames.push_back(std::move(frames[static_cast<std::size_t>(t.frames[i])]));
            kinds.push_back(t.kind);
        }
    }
    if (Status written = write_strip(strip_frames, _store, "r_trees.png", out); !written) return written;
    // kinds grew in step with strip_frames, so item i belongs to kinds[i]: items 0 to 8 are oak
    // and 9 to 13 pine.
    for (std::size_t i = 0; i < kinds.size(); ++i) out["items"][i]["kind"] = kinds[i];
    return {};
}

void BaseSprites::resources(const Drs& graphics) {
    // The weight is 0 because the tree files are read inside the job and no size is known yet.
    queue({"resources", "trees"}, 0, [this](JsonValue& out) -> Status { return trees(out); });
    for (const Strip& m : MINES) {
        strip(sprite(graphics, GRAPHICS, m.sprite, _tables->plain()), {"resources", m.key},
              "r_" + std::string(m.key) + ".png");
    }
    for (const Strip& m : MISSILES) {
        strip(sprite(graphics, GRAPHICS, m.sprite, _tables->plain()), {"missiles", m.key},
              "m_" + std::string(m.key) + ".png");
    }
}

// Meant for one call per object, as the finished catalogue is moved out at the end. All three
// archives and the palette are checked before the first sheet is written.
Result<JsonValue> BaseSprites::run() {
    auto open = [&](const char* rel) -> Result<Drs> {
        Result<Drs> drs = Drs::open(_root / rel);
        if (!drs) return fail(std::string(rel) + " could not be read: " + drs.error());
        return drs;
    };
    Result<Drs> graphics = open(GRAPHICS);
    if (!graphics) return graphics.failure();
    Result<Drs> interfac = open(ColourTables::INTERFACE_ARCHIVE);
    if (!interfac) return interfac.failure();
    Result<Drs> terrain = open(TERRAIN);
    if (!terrain) return terrain.failure();
    Result<ColourTables> tables = ColourTables::from_interface(*interfac);
    if (!tables) return tables.failure();
    // Has to come before any sprite call, which dereferences _tables, and must not be repeated
    // while jobs are queued.
    _tables = std::move(*tables);
    // "move" is the target marker with red and green swapped in every colour.
    std::vector<uint8_t> swapped = _tables->palette();
    // Walks whole colour triples; writing the bound as i + 2 skips an incomplete tail and avoids
    // unsigned underflow on a short palette. With 6 bytes, i takes 0 and 3.
    for (std::size_t i = 0; i + 2 < swapped.size(); i += 3) std::swap(swapped[i], swapped[i + 1]);
    _move_lut = Slp::lut(swapped);

    _man = JsonValue::object();
    // Creating the sections up front fixes their order whatever order the steps fill them in.
    // "walls" does not stay a section: its strip record replaces the empty object.
    for (const char* section :
         {"terrain", "buildings", "resources", "anims", "walls", "markers", "foundations", "missiles"}) {
        _man[section] = JsonValue::object();
    }

    // Each step's sheets are written side by side; the step ends when all are.
    step("Terrain tiles");
    tile_sets(*terrain);
    // Flushing after each step also releases that step's sprite bytes before the next step reads
    // its own.
    if (Status s = flush(); !s) return s.failure();
    step("Buildings");
    buildings(*graphics);
    if (Status s = flush(); !s) return s.failure();
    step("Walls and markers");
    walls_and_markers(*graphics, *interfac);
    if (Status s = flush(); !s) return s.failure();
    step("Fire and construction sites");
    fire_and_foundations(*graphics);
    if (Status s = flush(); !s) return s.failure();
    step("Trees, stone, gold and berries");
    resources(*graphics);
    if (Status s = flush(); !s) return s.failure();

    step("Villagers");
    for (const char* sex : {"m", "f"}) {
        for (const VillagerAction& a : VILLAGER_ANIMS) {
            const int id = *sex == 'm' ? a.male : a.female;
            animation(sprite(*graphics, GRAPHICS, id, _tables->plain()), ROWS, "v" + std::string(sex) + "_" + a.action,
                      a.dur);
        }
    }
    if (Status s = flush(); !s) return s.failure();
    step("Soldiers");
    for (const Fighter& f : FIGHTERS) {
        const std::pair<const char*, const Slp::Lut*> colours[] = {{"blue", &_tables->plain()},
                                                                   {"red", &_tables->hostile()}};
        for (const auto& [colour, lut] : colours) {
            // The first letter tells the two colours apart. "knight" is only in the blue list and
            // gets 4 sheets, "militia" is in both and gets 8, such as "militia_red_walk".
            const bool due = *colour == 'b' ? named(f.kind, BLUE_FIGHTERS) : named(f.kind, RED_FIGHTERS);
            if (!due) continue;
            for (const Action& a : f.actions) {
                animation(sprite(*graphics, GRAPHICS, a.sprite, *lut), ROWS,
                          std::string(f.kind) + "_" + colour + "_" + a.action, a.dur);
            }
        }
    }
    if (Status s = flush(); !s) return s.failure();
    step("Animals");
    for (const Animal& an : ANIMALS) {
        for (const Action& a : an.actions)
            animation(sprite(*graphics, GRAPHICS, a.sprite, _tables->plain()), ROWS,
                      std::string(an.kind) + "_" + a.action, a.dur);
    }
    if (Status s = flush(); !s) return s.failure();
    // A member is not moved implicitly on return, so without std::move the whole catalogue would
    // be copied.
    return std::move(_man);
}

}  // namespace quill
