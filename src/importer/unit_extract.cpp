/*
 * Turns the graphics of units, building sites and buildings into PNG sheets in the store, with a
 * JSON catalogue of what was drawn. The archives and colour tables are opened once, then run_task
 * handles one planned task at a time, decoding sprites through a shared frame cache. A unit task
 * plans its sheets, writes them as parallel jobs and then records them, so the catalogue's order
 * does not depend on which job ends first. Looks drawn by earlier tasks are remembered and copied.
 * Planned sheets point into the cache, which is emptied after each task, so they must not outlive
 * it.
 */
#include "importer/unit_extract.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/files.h"
#include "engine/log_sink.h"
#include "formats/classic_ids.h"
#include "importer/layered_picture.h"
#include "importer/parallel_jobs.h"
#include "importer/sheets.h"
#include "importer/store_family.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

// The comparison is made in 64 bits, so an id beyond the range of int fails to match instead of
// being narrowed to one that does.
template <std::size_t N>
bool listed(const std::array<int, N>& table, int64_t v) {
    return std::find(table.begin(), table.end(), v) != table.end();
}

// Pieces on the same layer keep the order in which they were found: layers 20, 10, 10 become
// second, third, first. That fixed order is what lets same_look compare two lists position by
// position.
void by_layer(std::vector<UnitExtract::Piece>& pieces) {
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const UnitExtract::Piece& a, const UnitExtract::Piece& b) { return a.layer < b.layer; });
}

// 512 shifted left by 20 is 536,870,912 bytes, the limit for reading a finished sheet that is to
// be copied.
constexpr std::size_t MAX_SHEET_BYTES = std::size_t{512} << 20;

// Frames too large together for one sheet make no sheet, as frames too few do.
bool fits_sheet(int64_t w, int64_t h, const std::string& key) {
    // The sides are tested before the area, so the product is formed from numbers already known to
    // be small and cannot overflow.
    if (w <= Sheets::MAX_SIDE && h <= Sheets::MAX_SIDE && w * h <= Sheets::MAX_PIXELS) return true;
    log_warning(key + " would need a sheet of " + std::to_string(w) + " by " + std::to_string(h) + " pixels; skipped");
    return false;
}

Failure sheet_error(const std::string& file, const std::string& why) {
    return fail("The sheet " + file + " could not be written: " + why);
}

// A graphic counts as a part of a sheet only with at least one frame a
// facing: its frame count divides its sprite into facings.
bool has_frames(const GraphicTable::Graphic& g, const std::string& key) {
    if (g.frames >= 1) return true;
    log_warning("graphic " + std::to_string(g.id) + " has no frames; it is left out of " + key);
    return false;
}

// Every "file" a catalogue names, wherever it sits.
void named_files(const JsonValue& v, StoreFamily& family) {
    if (v.is_object()) {
        for (const auto& [key, item] : v.items()) {
            // A "file" key that holds something other than a string is searched like any other
            // value, so names nested under it are still found.
            if (key == "file" && item.is_string()) family.keep(item.get<std::string>());
            else named_files(item, family);
        }
    } else if (v.is_array()) {
        for (const JsonValue& item : v) named_files(item, family);
    }
}

// The names this stage gives its sheets: u<id>_..., bld_... and cons_....
bool unit_sheet(const std::string& name) {
    // The length test must come first: for a shorter name size() - 4 would wrap round and compare
    // would throw.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) return false;
    if (name.rfind("bld_", 0) == 0 || name.rfind("cons_", 0) == 0) return true;
    // A digit has to follow the u, so u83_corpse_blue.png belongs to this stage while units.png
    // does not.
    return name.size() > 1 && name[0] == 'u' && name[1] >= '0' && name[1] <= '9';
}

}  // namespace

// The names in the catalogue are marked as kept before pruning, so pass the complete catalogue:
// sheets of a section not yet filled would go unmarked.
Status UnitExtract::prune_sheets(const fs::path& store, const JsonValue& man) {
    StoreFamily sheets("", unit_sheet);
    named_files(man, sheets);
    return sheets.prune(store);
}

// All that can fail while opening happens here, so an existing object has its graphics archive and
// colour tables ready. The interface archive is needed just long enough to take the colour tables
// from it and closes on return.
Result<std::unique_ptr<UnitExtract>> UnitExtract::make(const fs::path& root, const fs::path& store,
                                                       const JsonValue& rules, const JsonValue& graphics) {
    Result<Drs> drs = Drs::open(root / GRAPHICS);
    if (!drs) return fail(std::string(GRAPHICS) + " could not be read: " + drs.error());
    Result<Drs> interfac = Drs::open(root / ColourTables::INTERFACE_ARCHIVE);
    if (!interfac) {
        return fail(std::string(ColourTables::INTERFACE_ARCHIVE) + " could not be read: " + interfac.error());
    }
    Result<ColourTables> tables = ColourTables::from_interface(*interfac);
    if (!tables) return tables.failure();
    return std::unique_ptr<UnitExtract>(new UnitExtract(store, std::move(*drs), std::move(*tables), rules, graphics));
}

// The cache is given the member _drs, not the parameter, whose contents have been moved away. _drs
// must therefore be initialised before _cache.
UnitExtract::UnitExtract(fs::path store, Drs graphics, ColourTables tables, const JsonValue& rules,
                         const JsonValue& graphics_table)
    : _store(std::move(store)),
      _drs(std::move(graphics)),
      _tables(std::move(tables)),
      _plan(rules),
      _graphics(graphics_table),
      _cache(_drs, GRAPHICS) {
    _man = JsonValue::object();
    // The sections exist from the start, so the catalogue has the same shape even when no task
    // adds to one of them.
    for (const char* s : {"anims", "buildings", "units", "construction", "cons_of"}) _man[s] = JsonValue::object();
}

JsonValue& UnitExtract::section(const char* name) {
    // A saved catalogue handed back by the driver may be of any shape.
    if (!_man.is_object()) _man = JsonValue::object();
    // A missing section and one of the wrong type both come back as an empty object, so callers
    // can index the result without a check.
    JsonValue& s = _man[name];
    if (!s.is_object()) s = JsonValue::object();
    return s;
}

// Unlike run_task, a bad index gives an empty text here, not a failure. A unit the plan lacks is
// shown by its number.
std::string UnitExtract::describe(std::size_t index) const {
    if (index >= tasks().size()) return "";
    const UnitPlan::Task& t = tasks()[index];
    const UnitPlan::Unit* u = _plan.unit(t.id);
    const std::string name = u ? u->name : std::to_string(t.id);
    switch (t.kind) {
        case UnitPlan::Kind::Unit: return "Unit: " + name;
        case UnitPlan::Kind::Cons: return "Building site: " + name;
        case UnitPlan::Kind::Bld: return "Building: " + name;
    }
    return name;
}

Status UnitExtract::run_task(std::size_t index) {
    if (index >= tasks().size()) return fail("There is no unit task " + std::to_string(index));
    const UnitPlan::Task& t = tasks()[index];
    Status done;
    switch (t.kind) {
        case UnitPlan::Kind::Unit: done = run_unit(t.id); break;
        case UnitPlan::Kind::Cons: done = run_site(t.id); break;
        case UnitPlan::Kind::Bld: done = run_building(t.style, t.id); break;
    }
    // This runs after a failed task too. It has to wait until the task is over, because planned
    // sheets hold spans and pointers into the cached frames.
    _cache.clear();
    return done;
}

Status UnitExtract::run_unit(int64_t id) {
    const UnitPlan::Unit* u = _plan.unit(id);
    if (!u) return {};
    // Red sheets are made for attacking units that are in a listed class or are warships; other
    // units get blue sheets alone.
    const bool red = u->attacks && (listed(ENEMY_CLASSES, u->cls) || ClassicIds::warship(id));
    // The corpse is the idle graphic of a separate unit, the one named by dead, and -1 is passed
    // on when there is none.
    const UnitPlan::Unit* dead = u->dead >= 0 ? _plan.unit(u->dead) : nullptr;
    std::vector<std::pair<const char*, int64_t>> sets;
    for (const UnitAnim& a : UNIT_ANIMS) sets.emplace_back(a.set, u->gfx.*a.graphic);
    sets.emplace_back("corpse", dead ? dead->gfx.idle : -1);

    // Every sprite is decoded here, once per task; the sheets are then
    // encoded side by side and entered in the fixed order below.
    std::vector<Sheet> sheets;
    const std::pair<const char*, const Slp::Lut*> colours[] = {{"blue", &_tables.plain()}, {"red", &_tables.hostile()}};
    for (const auto& [colour, lut] : colours) {
        if (lut == &_tables.hostile() && !red) continue;
        for (const auto& [set, graphic] : sets) {
            std::string stem = "u" + std::to_string(id) + "_" + set;
            std::string key = stem + "_" + colour;
            sheets.push_back(plan_sheet(*u, set, graphic, *lut, std::move(key), std::move(stem)));
        }
    }
    std::vector<ParallelJobs::Job> jobs;
    std::vector<int64_t> weights;
    // Each job holds a reference to its element of sheets, so the vector must not grow until the
    // jobs are done. Jobs and weights are filled together to keep their indexes in step.
    for (Sheet& sheet : sheets) {
        if (sheet.kind == Sheet::Kind::None) continue;
        jobs.push_back([this, &sheet] { return write_sheet(sheet); });
        weights.push_back(sheet.weight);
    }
    // A failed write ends the task before the unit or its sheets are entered, so the catalogue
    // gains no names from a partly written set.
    for (const Status& written : ParallelJobs::run(jobs, weights))
        if (!written) return written;

    JsonValue entry = JsonValue::object();
    entry["name"] = u->name;
    entry["anims"] = JsonValue::object();
    entry["angles"] = DEFAULT_ANGLES;
    for (Sheet& sheet : sheets) {
        // Looks are noted after the jobs have ended, so a later task copies from a finished file.
        // Sheets of one task that share a new look are each drawn in full. An empty Written notes
        // that the look gave no sheet and need not be tried again. The record is copied here
        // because it is moved out below.
        if (sheet.look && !_written.count(*sheet.look)) {
            _written[*sheet.look] = sheet.record ? Written{sheet.key + ".png", *sheet.record} : Written{};
        }
        if (!sheet.record) continue;
        section("anims")[sheet.key] = std::move(*sheet.record);
        // The stem carries no colour, so the blue and red sheets of a set share it and the first
        // one recorded enters it.
        if (!entry["anims"].contains(sheet.set)) entry["anims"][sheet.set] = sheet.stem;
        // The last recorded sheet decides the angles; DEFAULT_ANGLES remains when the unit has no
        // sheet at all. Such a unit is still entered, with empty anims.
        entry["angles"] = sheet.graphic->angles;
    }
    section("units")[std::to_string(id)] = std::move(entry);
    return {};
}

// Decides how a sheet will be made, and decodes what it needs, without writing anything. An early
// return leaves the kind at None, which run_unit skips; if the look was already set, run_unit
// still notes that it gave nothing.
UnitExtract::Sheet UnitExtract::plan_sheet(const UnitPlan::Unit& u, const char* set, int64_t graphic,
                                           const Slp::Lut& lut, std::string key, std::string stem) {
    Sheet sheet;
    sheet.key = std::move(key);
    sheet.stem = std::move(stem);
    sheet.set = set;
    const GraphicTable::Graphic* g = _graphics.find(graphic);
    if (!g) return sheet;
    sheet.graphic = g;
    // A corpse is planned as a plain sprite even in a layered class, so its deltas count just when
    // it has no frames of its own.
    const bool layered = listed(LAYERED_CLASSES, u.cls) && std::string_view(set) != "corpse";
    // The colour table enters the key by address, so an earlier look is recognised only if the
    // same table object is passed again.
    sheet.look = Look{graphic, &lut, layered};
    if (auto it = _written.find(*sheet.look); it != _written.end()) {
        if (it->second.file.empty()) return sheet;
        sheet.kind = Sheet::Kind::Copy;
        sheet.same_as = it->second.file;
        // The pixels are the same, so the earlier record serves with its file name changed. It is
        // set already at planning; the job has only to copy the bytes.
        sheet.record = Sheets::with_file(sheet.key + ".png", it->second.record);
        return sheet;
    }

    const std::vector<SlpFrame>& own = _cache.frames(g->slp, lut);
    // Deltas are used for a layered sheet or when the graphic has no frames itself. Otherwise its
    // own frames are enough and the deltas are ignored.
    if (!g->deltas.empty() && (own.empty() || layered)) {
        if (plan_layered(sheet, layered, lut)) sheet.kind = Sheet::Kind::Layered;
        return sheet;
    }
    if (!has_frames(*g, sheet.key) || own.size() < static_cast<std::size_t>(g->frames)) return sheet;
    const std::size_t per = static_cast<std::size_t>(g->frames);
    // Only whole facings are kept: 52 frames at 10 a facing give 5 rows, and the last 2 frames are
    // dropped.
    sheet.rows = static_cast<int>(own.size() / per);
    sheet.frames = std::span(own).first(static_cast<std::size_t>(sheet.rows) * per);
    int64_t cw = 0, ch = 0;
    for (const SlpFrame& f : sheet.frames) {
        cw = std::max<int64_t>(cw, f.width);
        ch = std::max<int64_t>(ch, f.height);
    }
    // Cells take the size of the largest frame plus two pixels each way: 10 frames of 60 pixels
    // need a row of (60 + 2) * 10 = 620.
    if (!fits_sheet((cw + 2) * static_cast<int64_t>(per), (ch + 2) * sheet.rows, sheet.key)) return sheet;
    sheet.weight = (cw + 2) * (ch + 2) * static_cast<int64_t>(sheet.frames.size());
    sheet.kind = Sheet::Kind::Plain;
    return sheet;
}

// Gathers the parts of a composed sheet and estimates its cost; false means nothing usable or a
// limit passed. Only the graphic's direct deltas are taken, where expand follows nested ones. The
// parts keep pointers to cached frame lists, which must stay in place while further sprites are
// loaded.
bool UnitExtract::plan_layered(Sheet& sheet, bool include_own, const Slp::Lut& lut) {
    const GraphicTable::Graphic& g = *sheet.graphic;
    std::vector<std::pair<const GraphicTable::Graphic*, Vec2i>> candidates;
    if (include_own && has_frames(g, sheet.key)) candidates.push_back({&g, {0, 0}});
    for (const GraphicTable::Delta& d : g.deltas) {
        const GraphicTable::Graphic* pg = d.graphic >= 0 ? _graphics.find(d.graphic) : nullptr;
        if (pg && has_frames(*pg, sheet.key)) candidates.push_back({pg, {d.offset_x, d.offset_y}});
    }
    // Checked on the sprites' headers before any of them is decoded.
    std::set<int64_t> sprites;
    // Several parts may use one sprite, which is decoded once, so its pixels are counted once.
    int64_t stated = 0;
    for (const auto& [pg, offset] : candidates)
        if (sprites.insert(pg->slp).second) stated += _cache.stated_pixels(pg->slp);
    if (stated > MAX_LOOK_PIXELS) {
        log_warning("graphic " + std::to_string(g.id) + " layers " + std::to_string(stated) +
                    " pixels, over the limit; " + sheet.key + " skipped");
        return false;
    }
    for (const auto& [pg, offset] : candidates) {
        const std::vector<SlpFrame>& frames = _cache.frames(pg->slp, lut);
        // A sprite too short for one facing is left out and the other parts go on. This also
        // guarantees at least one facing per part, which write_layered relies on when it picks a
        // frame.
        if (frames.size() < static_cast<std::size_t>(pg->frames)) continue;
        sheet.parts.push_back(
            {&frames, pg->frames, static_cast<int>(frames.size() / static_cast<std::size_t>(pg->frames)), offset});
    }
    if (sheet.parts.empty()) return false;
    sheet.per_row = g.frames;
    // The longest part sets the row length and shorter ones repeat: parts of 10 and 15 frames give
    // 15 columns.
    for (const Part& p : sheet.parts) sheet.per_row = std::max(sheet.per_row, p.per_facing);
    // Even frames one pixel wide would overrun the sheet at this count, so it is refused before
    // anything is composed.
    if (int64_t{sheet.per_row} * (1 + 2 * Sheets::PAD) > Sheets::MAX_SIDE) {
        log_warning("graphic " + std::to_string(g.id) + " has too many frames to lay out; " + sheet.key + " skipped");
        return false;
    }
    // Every composed frame fits the box of all the parts' frames.
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A frame's corner is the part's offset less its hotspot: offset 10, hotspot 30 and width 50
    // cover -20 to 30. The box starts at zero, so it also contains the origin.
    for (const Part& p : sheet.parts) {
        for (const SlpFrame& f : *p.frames) {
            x0 = std::min<int64_t>(x0, int64_t{p.offset.x} - f.hotspot_x);
            y0 = std::min<int64_t>(y0, int64_t{p.offset.y} - f.hotspot_y);
            x1 = std::max<int64_t>(x1, int64_t{p.offset.x} - f.hotspot_x + std::max(f.width, 0));
            y1 = std::max<int64_t>(y1, int64_t{p.offset.y} - f.hotspot_y + std::max(f.height, 0));
        }
    }
    // The estimate takes the whole box for each frame. It is capped because write_layered gives up
    // beyond MAX_COMPOSED_PIXELS, which also keeps odd offsets from inflating the weight.
    sheet.weight = 2 * COMPOSED_ROWS * int64_t{sheet.per_row} *
                   std::min(MAX_COMPOSED_PIXELS, (x1 - x0 + 2) * (y1 - y0 + 2));
    return true;
}

// Adds what the layout lacks. A speed of zero or below becomes DEFAULT_DUR, and total_angles is
// the graphic's own count, which can differ from the number of rows in a composed sheet.
JsonValue UnitExtract::anim_record(const std::string& file, const JsonValue& layout,
                                   const GraphicTable::Graphic& g) const {
    JsonValue out = Sheets::with_file(file, layout);
    out["dur"] = g.speed > 0 ? g.speed : DEFAULT_DUR;
    out["total_angles"] = g.angles;
    return out;
}

// Calls for different sheets may run at the same time, so this changes no member: results go into
// the sheet passed in, and frames are read through what planning stored there.
Status UnitExtract::write_sheet(Sheet& sheet) const {
    const std::string file = sheet.key + ".png";
    switch (sheet.kind) {
        case Sheet::Kind::None: return {};
        case Sheet::Kind::Layered: return write_layered(sheet);
        case Sheet::Kind::Copy: {
            if (sheet.same_as == file) return {};  // the same unit planned twice
            std::optional<std::vector<uint8_t>> bytes = Files::read_bytes(_store / sheet.same_as, MAX_SHEET_BYTES);
            const bool ok = bytes && Files::write_atomic(_store / file,
                                                         std::string_view(reinterpret_cast<const char*>(bytes->data()),
                                                                          bytes->size()));
            if (!ok) return sheet_error(file, "it could not be copied from " + sheet.same_as);
            return {};
        }
        case Sheet::Kind::Plain: {
            Result<JsonValue> layout = Sheets::animation(sheet.frames, sheet.rows, _store / file);
            if (!layout) return sheet_error(file, layout.error());
            sheet.record = anim_record(file, *layout, *sheet.graphic);
            return {};
        }
    }
    return {};
}

// A sheet that cannot be composed or does not fit is dropped with a warning and an empty record,
// and the unit carries on. Only a failed write is returned as an error.
Status UnitExtract::write_layered(Sheet& sheet) const {
    const GraphicTable::Graphic& g = *sheet.graphic;
    std::vector<SlpFrame> composed;
    composed.reserve(static_cast<std::size_t>(COMPOSED_ROWS) * static_cast<std::size_t>(sheet.per_row));
    int64_t pixels = 0;
    std::vector<SheetPiece> pieces;
    for (int r = 0; r < COMPOSED_ROWS; ++r) {
        for (int k = 0; k < sheet.per_row; ++k) {
            pieces.clear();
            for (const Part& p : sheet.parts) {
                // Five rows from any number of facings: 5 map one to one, 9 to every other, 1 to all.
                const int facing = r * (p.facings - 1) / (COMPOSED_ROWS - 1);
                // The remainder repeats a shorter part: with 10 frames a facing, column 12 of
                // facing 2 takes frame 2 * 10 + 2 = 22.
                const auto index = static_cast<std::size_t>(facing * p.per_facing + k % p.per_facing);
                pieces.push_back({&(*p.frames)[index], p.offset});
            }
            // The running total covers the whole sheet and is raised before composing, so a frame
            // that would pass the limit is never built.
            pixels += LayeredPicture::area(pieces);
            Result<SlpFrame> frame = pixels <= MAX_COMPOSED_PIXELS ? LayeredPicture::compose(pieces)
                                                                   : Result<SlpFrame>(fail("too large"));
            if (!frame) {
                log_warning("graphic " + std::to_string(g.id) + " cannot be layered (" + frame.error() + "); " +
                            sheet.key + " skipped");
                return {};
            }
            composed.push_back(std::move(*frame));
        }
    }
    int64_t cw = 0, ch = 0;
    for (const SlpFrame& f : composed) {
        cw = std::max<int64_t>(cw, f.picture.width());
        ch = std::max<int64_t>(ch, f.picture.height());
    }
    // Planning could test only the narrowest possible row; the real frame sizes are known now.
    if (!fits_sheet((cw + 2) * sheet.per_row, (ch + 2) * COMPOSED_ROWS, sheet.key)) return {};
    const std::string file = sheet.key + ".png";
    Result<JsonValue> layout = Sheets::animation_images(composed, COMPOSED_ROWS, sheet.per_row, _store / file);
    if (!layout) return sheet_error(file, layout.error());
    sheet.record = anim_record(file, *layout, g);
    return {};
}

Status UnitExtract::run_site(int64_t building) {
    const UnitPlan::Unit* u = _plan.unit(building);
    const GraphicTable::Graphic* g = u ? _graphics.find(u->construction_gfx) : nullptr;
    if (!g || g->frames != 1) return {};
    // Just the graphic's own sprite is drawn here, so one with deltas is passed over unless the
    // building is listed in GATES.
    if (!g->deltas.empty() && !listed(GATES, building)) return {};
    const std::string id = std::to_string(g->id);
    // Strips are filed under the graphic's id, so buildings that share a site graphic share one
    // file, and cons_of leads from each building to it.
    JsonValue& sites = section("construction");
    if (!sites.contains(id)) {
        // Four frames, to tell a sprite of exactly three from a longer one.
        const std::vector<SlpFrame>& frames = _cache.frames(g->slp, _tables.building(), 4);
        // Returning here also skips cons_of, so no building is pointed at a site that was not
        // drawn.
        if (frames.size() != 3) return {};
        const std::string file = "cons_" + id + ".png";
        Result<JsonValue> items = Sheets::strip(frames, _store / file);
        if (!items) return sheet_error(file, items.error());
        JsonValue rec = JsonValue::object();
        rec["file"] = file;
        rec["items"] = std::move(*items);
        sites[id] = std::move(rec);
    }
    section("cons_of")[std::to_string(building)] = g->id;
    return {};
}

// Draws a building as one still picture from the first frame of each piece. Style 0 is the
// reference: another style that looks the same gets neither a file nor an entry.
Status UnitExtract::run_building(int style, int64_t building) {
    const UnitPlan::Unit* u = _plan.unit(building);
    if (!u) return {};
    const std::vector<Piece> pieces = building_pieces(building, style);
    if (pieces.empty()) return {};
    // The comparison looks at the tables and the archive index only.
    if (style != 0 && same_look(pieces, building_pieces(building, 0))) return {};

    const std::string id = std::to_string(building);
    std::set<int64_t> sprites;
    // The limit of 1 matches the decoding below, so only first frames count towards the total.
    int64_t stated = 0;
    for (const Piece& p : pieces)
        if (sprites.insert(p.slp).second) stated += _cache.stated_pixels(p.slp, 1);
    if (stated > MAX_LOOK_PIXELS) {
        log_warning("building " + id + " in style " + std::to_string(style) + " layers " + std::to_string(stated) +
                    " pixels, over the limit; not drawn");
        return {};
    }
    std::vector<SheetPiece> layers;
    for (const Piece& p : pieces) {
        const std::vector<SlpFrame>& frames = _cache.frames(p.slp, _tables.building(), 1);
        if (!frames.empty()) layers.push_back({&frames.front(), p.offset});
    }
    if (layers.empty()) return {};
    Result<SlpFrame> picture = LayeredPicture::compose(layers);
    // Building 12 is filed as 12 in style 0 and as 3_12 in style 3, which gives bld_3_12.png.
    const std::string key = style == 0 ? id : std::to_string(style) + "_" + id;
    if (!picture) {
        log_warning("building " + id + " in style " + std::to_string(style) + " cannot be drawn: " + picture.error());
        return {};
    }
    const std::string file = "bld_" + key + ".png";
    Result<JsonValue> rec = Sheets::picture(*picture, _store / file);
    if (!rec) return sheet_error(file, rec.error());
    JsonValue out = Sheets::with_file(file, *rec);
    out["name"] = u->name;
    out["style"] = style;
    section("buildings")[key] = std::move(out);
    return {};
}

// The graphic's id is left out, since two graphics that put the same sprite in the same place look
// alike. Order matters, so both lists must already be sorted by layer; lists of different length
// differ.
bool UnitExtract::same_look(std::span<const Piece> a, std::span<const Piece> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Piece& x, const Piece& y) {
        return x.layer == y.layer && x.offset == y.offset && x.slp == y.slp;
    });
}

std::vector<UnitExtract::Piece> UnitExtract::building_pieces(int64_t building, int style) const {
    std::vector<Piece> pieces = unit_pieces(building, style);
    const UnitPlan::Unit* u = _plan.unit(building);
    if (!u || u->annex.empty()) return pieces;
    const std::optional<int> age = _plan.age_of(building);
    // With a head and a known age, unit_pieces has already turned to the head for the picture, so
    // the annexes are not added.
    if (u->head >= 0 && age) return pieces;
    for (int64_t part : u->annex) {
        // An unknown age is passed on as 0.
        std::vector<Piece> more = unit_pieces(_plan.chain(part, age.value_or(0)), style);
        pieces.insert(pieces.end(), more.begin(), more.end());
    }
    // The joined lists were sorted separately, so a second sort is needed to let annex pieces fall
    // between the building's own.
    by_layer(pieces);
    return pieces;
}

// Prefers the head's graphic at the building's age and falls back to the unit's own idle graphic
// when there is no head, no age or nothing to draw from it.
std::vector<UnitExtract::Piece> UnitExtract::unit_pieces(int64_t unit, int style) const {
    const UnitPlan::Unit* u = _plan.unit(unit);
    if (u && !u->annex.empty() && u->head >= 0) {
        if (const std::optional<int> age = _plan.age_of(unit)) {
            std::vector<Piece> head = expansion(_plan.idle_graphic(_plan.chain(u->head, *age), style));
            if (!head.empty()) {
                by_layer(head);
                return head;
            }
        }
    }
    std::vector<Piece> own = expansion(_plan.idle_graphic(unit, style));
    by_layer(own);
    return own;
}

// Each call starts a fresh walk, so graphics seen in one expansion do not hide those of another,
// and a cut is reported once however many branches it stopped.
std::vector<UnitExtract::Piece> UnitExtract::expansion(int64_t graphic) const {
    std::vector<Piece> out;
    Walk walk;
    expand(graphic, {0, 0}, 0, walk, out);
    if (walk.cut)
        log_warning("graphic " + std::to_string(graphic) + ": its deltas nest too deeply; the rest is left out");
    return out;
}

// Walks depth first and adds up offsets on the way: a parent at (10, 5) with a delta of (-4, 2)
// puts the child at (6, 7).
void UnitExtract::expand(int64_t graphic, Vec2i offset, int depth, Walk& walk, std::vector<Piece>& out) const {
    const GraphicTable::Graphic* g = _graphics.find(graphic);
    const auto key = std::make_tuple(graphic, offset.x, offset.y);
    // The position is part of the key, so a graphic may appear in two places but not twice in one.
    // A loop that returns to the same spot ends here; one that shifts on each round runs into the
    // limits below.
    if (!g || walk.seen.count(key)) return;
    if (depth > MAX_DELTA_DEPTH || walk.seen.size() >= MAX_EXPANSIONS) {
        walk.cut = true;
        return;
    }
    walk.seen.insert(key);
    // A graphic without a sprite in the archive adds no piece, but its deltas are still followed.
    if (g->slp >= 0 && _cache.has(g->slp)) out.push_back({g->layer, graphic, offset, g->slp});
    for (const GraphicTable::Delta& d : g->deltas) {
        if (d.graphic >= 0) expand(d.graphic, {offset.x + d.offset_x, offset.y + d.offset_y}, depth + 1, walk, out);
    }
}

}  // namespace quill
