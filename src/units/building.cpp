/*
 * Carries a building from construction site to ruin. Work calls fill the site until finish marks
 * it done; after that each game step drives training, research, the gate and the tower, while
 * process uses real time for fades and flashes only. Changes of state are followed by the calls
 * that refresh picture, flames and bar, which read the state and so must come last. Marker nodes
 * are children held by plain pointers, set to null when the node is queued for freeing, so a null
 * pointer means it may be made again.
 */
#include "units/building.h"

#include <algorithm>
#include <cmath>

#include "core/assets.h"
#include "core/combat.h"
#include "core/iso.h"
#include "core/rules.h"
#include "core/sfx.h"
#include "core/tech_state.h"
#include "engine/clock.h"
#include "engine/shape.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/tint_cache.h"
#include "formats/classic_ids.h"
#include "units/deco.h"
#include "units/economy.h"
#include "units/fallback_picture.h"
#include "units/game_map.h"
#include "units/mob.h"
#include "units/relic.h"
#include "units/unit.h"

namespace quill {

namespace {

// Rules with a build time of 0 would divide by it.
constexpr double MIN_BUILD_TIME = 1.0;
// Saved relics kept in one building, at most.
constexpr int64_t MAX_SAVED_RELICS = 100;
// Upper limit for the training and research timers read from a saved row.
constexpr double MAX_SAVED_SECONDS = 1e7;

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// A number of a saved row, or none when absent or not finite.
std::optional<double> finite_of(const JsonValue& row, std::string_view key) {
    const JsonValue* v = Json::get(row, key);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = Json::as_double(*v, NAN);
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// A kind a queue may hold: "villager" or a rules unit id in decimal.
bool trainable_kind(const std::string& k) {
    if (k == "villager") return Defs::unit("villager") != nullptr;
    // Nine digits at most keep the sum below from overflowing an int. Leading zeros are refused so
    // that an id has one spelling; "0" itself passes.
    if (k.empty() || k.size() > 9 || (k.size() > 1 && k[0] == '0')) return false;
    int id = 0;
    for (char c : k) {
        if (c < '0' || c > '9') return false;
        id = id * 10 + (c - '0');
    }
    // A record with a negative id counts as an unknown unit.
    return Combat::base_stats(id).id >= 0;
}

// Stands in for a building picture the catalogue lacks.
BuildingArt::Picture stand_in() {
    std::shared_ptr<Texture> t = FallbackPicture::texture("building");
    // Without a texture the picture has zero size. The anchor is the middle of the bottom edge: 64
    // by 48 pixels gives 32 and 48.
    const float w = t ? float(t->width()) : 0.0f, h = t ? float(t->height()) : 0.0f;
    return {t, Rect2{0.0f, 0.0f, w, h}, int(w / 2.0f), int(h)};
}

// A picture with no pixels on the CPU keeps its own texture.
std::shared_ptr<Texture> tinted(const std::shared_ptr<Texture>& tex, const TintMode& mode) {
    std::shared_ptr<Texture> out = TintCache::current().get(tex, mode);
    return out ? out : tex;
}

// With centring off, the negated offset puts the anchor pixel (hx, hy) on the sprite's own origin.
void show_picture(Sprite& s, const BuildingArt::Picture& p) {
    s.set_texture(p.tex);
    s.set_region(p.region);
    s.set_centered(false);
    s.set_offset({-float(p.hx), -float(p.hy)});
}

}  // namespace

Building::~Building() = default;

// The map's own art goes first; a building without a map, or on a map without art, uses the shared
// assets.
const BuildingArt* Building::art() const {
    if (map && map->building_art()) return map->building_art();
    return &Assets::instance();
}

// Returns false for an unknown kind before changing anything. Map, team and uid are set ahead of
// the statistics because stats() reads all three.
bool Building::setup(GameMap& m, std::string_view k, Vec2i at, bool finished, int seat) {
    const Defs::Building* d = Defs::building(k);
    if (!d) return false;
    map = &m;
    kind = std::string(k);
    team = seat;
    uid = d->uid;
    origin = at;
    bsize = std::clamp(d->size, 1, Defs::MAX_BUILDING_SIZE);
    _fade_t = -1.0;
    const Recti r = rect();
    // The position is the centre of the footprint: a width of 3 starting at x = 10 gives 11, a
    // width of 2 gives 10.5.
    place({float(r.x) + float(r.w - 1) / 2.0f, float(r.y) + float(r.h - 1) / 2.0f});

    const UnitRecord& st = stats();
    // Falls back from the team's record to the definition and then to 1, so the maximum is above
    // zero.
    max_hp = st.hp > 0.0 ? st.hp : (d->hp > 0 ? double(d->hp) : 1.0);
    hp = max_hp;
    work_needed = std::max(0.0, d->time);
    food = std::max(0, d->food);
    range_t = d->shoots ? st.range : 0.0;

    if (!is_farm()) _load_picture();
    if (finished) {
        finish(false);
    } else {
        // A site starts with a share of its hit points. The markers are made before the update,
        // which sets their frame and fraction.
        hp = max_hp * SITE_HP;
        if (is_farm()) _make_site();
        _make_foundation();
        _make_progress();
        update_visual();
    }
    return true;
}

// Technologies can turn a building's id into another one; uid keeps the original, and this is the
// id in force for the team.
int Building::current_uid() const {
    const TechState* t = map ? map->tech_of(team) : nullptr;
    return t ? t->current(uid) : uid;
}

const UnitRecord& Building::stats() const {
    const TechState* t = map ? map->tech_of(team) : nullptr;
    const int id = current_uid();
    return t ? t->stats(id) : Combat::base_stats(id);
}

ClassTable Building::armor() const { return stats().arm; }

double Building::_build_time() const { return std::max(work_needed, MIN_BUILD_TIME); }

// A site that needs no work counts as complete, which also avoids dividing by zero.
double Building::progress() const {
    if (done || work_needed <= 0.0) return 1.0;
    return std::clamp(work / work_needed, 0.0, 1.0);
}

// Construction -----------------------------------------------------------------

void Building::add_work(double seconds) {
    // Bad or negative amounts are dropped before the builder is counted, so they don't damp the
    // others.
    if (done || !alive || !std::isfinite(seconds) || seconds < 0.0) return;
    ++_workers_now;
    // Builders of the step before damp this one's work: n of them add n^0.7
    // times the seconds together.
    const int n = std::max(1, _workers_last);
    // With 4 builders and a damping of 0.3, each adds about 0.66 of its seconds, together about
    // 2.64.
    work += seconds * std::pow(double(n), -BUILDER_DAMPING);
    // Hit points grow per builder, undamped.
    hp = std::min(max_hp, hp + BUILD_HP * max_hp * seconds / _build_time());
    if (work >= work_needed) {
        finish(true);
    } else {
        update_visual();
    }
}

void Building::repair(double seconds) {
    if (!done || !alive || hp >= max_hp || !std::isfinite(seconds) || seconds <= 0.0) return;
    // One worker restores the full hit points in REPAIR_TIMES the build time. Several workers
    // simply add up, without the damping of construction.
    hp = std::min(max_hp, hp + max_hp * seconds / (REPAIR_TIMES * _build_time()));
    update_fire();
    show_bar();
}

// Ends construction and reseeding alike, and also serves buildings placed complete, with announce
// false. Hit points go to the maximum, so damage taken as a site is made good.
void Building::finish(bool announce) {
    done = true;
    work = work_needed;
    hp = max_hp;
    if (is_farm()) {
        // A fresh crop, sized by the team's present technologies; without a map the food stays as
        // it was.
        food = map ? map->farm_food(team) : food;
        reseeding = false;
    }
    // Comes after done is set and before the redraw, so the finished look is drawn without site
    // markers.
    _free_site();
    update_visual();
    if (!preview && map) {
        // Previews are left out, so a building only being shown unlocks no technology and adds no
        // population room.
        if (TechState* t = map->tech_of(team)) t->building_done(uid);
        if (team == 0) map->recalc_pop();
    }
    if (announce && !preview && map && team == 0) {
        Sfx::instance().play("done");
        if (kind == "tc") map->add_tc_decal(*this);
        map->building_finished.emit(*this);
    }
    update_fire();
    show_bar();
}

// Puts the farm back into the unfinished state, so add_work and finish take it through sowing. Hit
// points are kept, and the progress bar is made again because finish removed it.
void Building::start_reseed() {
    if (!is_farm()) return;
    done = false;
    reseeding = true;
    work = 0.0;
    food = 0.0;
    if (!_prog) _make_progress();
    update_visual();
    show_bar();
}

// Returns what was really taken: asking 5 of a farm that holds 3 gives 3 and leaves 0. Refused
// calls give 0.
double Building::take_food(double amount) {
    if (!is_farm() || !done || !alive || !std::isfinite(amount) || amount <= 0.0) return 0.0;
    const double taken = std::min(amount, std::max(food, 0.0));
    food = std::max(0.0, food - taken);
    return taken;
}

void Building::post_exhausted() const {
    if (!map) return;
    const Defs::Building* farm = Defs::building("farm");
    // Stays 0 when the farm has no definition or no wood in its cost.
    int price = 0;
    if (farm) {
        if (auto wood = farm->cost.find("wood"); wood != farm->cost.end()) price = wood->second;
    }
    map->post("A farm is exhausted: sow it again for %d wood, or queue reseeds at the Mill", {int64_t(price)}, "warn");
}

// Markers of a site -----------------------------------------------------------

void Building::_make_site() {
    if (_site) return;
    auto s = std::make_unique<Shape>("site");
    const float hw = float(bsize) * Iso::HW, hh = float(bsize) * Iso::HH;
    // The footprint's diamond: top, right, bottom and left corners round the centre.
    const Vec2 pts[] = {{0.0f, -hh}, {hw, 0.0f}, {0.0f, hh}, {-hw, 0.0f}};
    s->add_convex(pts, SITE_COLOR);
    _site = add_child(std::move(s));
    // First among the children, so the ones after it draw on top.
    move_child(_site, 0);
}

int Building::site_uid() const {
    if (kind == "gate") return gate_axis == "y" ? GATE_SITE_Y : GATE_SITE_X;
    return uid;
}

void Building::_make_foundation() {
    if (is_farm()) return;
    // A gate has only its own strip, never the generic foundation.
    _site_pics = art()->site_pictures(site_uid(), bsize, kind != "gate");
    if (_site_pics.empty()) return;
    // The team's tint goes onto this building's own list of pictures, once, when the list is
    // loaded.
    if (const TintMode* t = tint_mode()) {
        for (BuildingArt::Picture& p : _site_pics) p.tex = tinted(p.tex, *t);
    }
    if (!_found) {
        _found = add_child(std::make_unique<Sprite>("foundation"));
        move_child(_found, 0);
    }
    // Footprints wider than FOUNDATION_MAX stretch the picture by the ratio of the two sizes.
    if (bsize > FOUNDATION_MAX) {
        const float k = float(bsize) / float(FOUNDATION_MAX);
        _found->set_scale({k, k});
    }
}

void Building::_make_progress() {
    // Called again while a bar exists, it does nothing; _free_site clears the pointer and so
    // allows a new one.
    if (_prog) return;
    const float half = kind == "wall" ? WALL_BAR_HALF_W : BAR_HALF_W;
    auto bar = Deco::make(Deco::Mode::Bar, half, BAR_HEIGHT, PROGRESS_COLOR);
    bar->fixed = true;
    bar->set_position({0.0f, -top()});
    bar->set_frac(progress());
    _prog = add_child(std::move(bar));
}

void Building::_free_site() {
    for (Node* n : {static_cast<Node*>(_site), static_cast<Node*>(_found), static_cast<Node*>(_prog)}) {
        if (!n) continue;
        // Hidden at once, so the marker is gone from view even before the queued free takes
        // effect.
        n->set_visible(false);
        n->queue_free();
    }
    _site = nullptr;
    _found = nullptr;
    _prog = nullptr;
    _found_frame = -1;
    _site_pics.clear();
}

// Pictures ------------------------------------------------------------------------

std::string Building::look_key() const {
    // Gates are looked up by the id of their axis, walls by piece and farms by stage, so the last
    // two return an empty key.
    if (kind == "gate") return "bld_" + std::to_string(site_uid());
    if (kind == "wall" || is_farm()) return {};
    return art()->look_key(current_uid(), map ? map->style : 0);
}

std::optional<BuildingArt::Picture> Building::picture() const { return _img; }

void Building::_load_picture() {
    if (is_farm()) return;
    if (kind == "wall") {
        _img = art()->wall_picture(piece);
    } else {
        std::string key = look_key();
        if (key.empty()) key = lvl() ? lvl()->sprite : kind;
        _img = art()->building_picture(key);
    }
    if (!_img) _img = stand_in();
    if (const TintMode* t = tint_mode()) _img->tex = tinted(_img->tex, *t);
}

// Height above the position at which the bars hang. It depends on the loaded picture, so bars must
// be moved after each picture change.
float Building::top() const {
    if (is_farm()) return FARM_TOP;
    return float(_img ? _img->hy : 0) + TOP_GAP;
}

void Building::update_visual() {
    const double p = progress();
    if (_prog) {
        _prog->set_frac(p);
        // A wall site that nobody has worked on hides its bar unless selected, so a long planned
        // wall isn't covered in empty bars.
        _prog->set_visible(!(kind == "wall" && work <= 0.01 && !selected));
    }
    if (is_farm()) {
        _draw_farm();
        return;
    }
    Sprite& s = body();
    const BuildingArt::Picture img = _img ? *_img : stand_in();
    if (done) {
        show_picture(s, img);
        _hidden = false;
        _apply_alpha();
        return;
    }
    if (_found && !_site_pics.empty()) {
        // The stage picks picture 0, 1 or 2, capped at the last one present: with two pictures the
        // third stage shows index 1.
        const int frame = std::min(p < STAGE_1 ? 0 : p < STAGE_2 ? 1 : 2, int(_site_pics.size()) - 1);
        _found_frame = frame;
        show_picture(*_found, _site_pics[size_t(frame)]);
    }
    if (kind == "gate") {
        // A gate under construction shows only its foundation.
        _hidden = true;
        _apply_alpha();
        return;
    }
    // The picture rises out of the ground once the foundation is laid.
    const double q = std::clamp((p - STAGE_1) / (1.0 - STAGE_1), 0.0, 1.0);
    const float h = img.region.h;
    // At least MIN_SHOWN rows, so the region never gets a height near zero; below that the sprite
    // is hidden instead.
    const float shown = std::max(float(h * q), MIN_SHOWN);
    _hidden = h * q < MIN_SHOWN;
    if (!_hidden) {
        show_picture(s, img);
        // Shows the lowest rows at their final place. With h = 100 and q = 0.4 the region starts
        // 60 rows down, is 40 high, and the offset moves down by the same 60.
        s.set_region(Rect2{img.region.x, img.region.y + h - shown, img.region.w, shown});
        s.set_offset({-float(img.hx), -float(img.hy) + (h - shown)});
    }
    _apply_alpha();
}

void Building::_apply_alpha() {
    if (is_farm()) return;
    Sprite& s = body();
    s.set_visible(!_hidden);
    // An open gate is drawn at half strength, multiplied with the see-through fade. The foundation
    // takes only the fade.
    const double a = _alpha * (gate_open ? 0.5 : 1.0);
    s.set_self_modulate(Color{}.with_alpha(float(a)));
    if (_found) _found->set_self_modulate(Color{}.with_alpha(float(_alpha)));
}

// Uses the same stage limits as the foundation. A finished farm looks full until its food is down
// to zero, then fallow.
std::string Building::farm_stage() const {
    const double p = progress();
    if (!done) return p < STAGE_1 ? "farm_cnst1" : p < STAGE_2 ? "farm_cnst2" : "farm_cnst3";
    return food > 0.0 ? "farm_full" : "farm_fallow";
}

void Building::redraw_farm() {
    if (is_farm()) _draw_farm();
}

void Building::_draw_farm() {
    const std::optional<BuildingArt::Ground> g = art()->ground(farm_stage());
    if (!_farm_cells) {
        _farm_cells = add_child(std::make_unique<CanvasItem>("farm"));
        // Second child while the site diamond exists, which keeps the cells above it.
        move_child(_farm_cells, _site ? 1 : 0);
    }
    // Cell sprites are made on the first draw and reused later; the row-by-row index below relies
    // on there being at least bsize times bsize of them.
    const size_t cells = size_t(bsize) * size_t(bsize);
    while (_farm_cells->child_count() < cells) _farm_cells->add_child(std::make_unique<Sprite>("cell"));
    const float half = float(bsize - 1) / 2.0f;
    for (int j = 0; j < bsize; ++j) {
        for (int i = 0; i < bsize; ++i) {
            auto* s = static_cast<Sprite*>(_farm_cells->get_child(size_t(j * bsize + i)));
            // Cells lie round the centre: a farm of size 3 uses offsets -1, 0 and 1.
            s->set_position(Iso::to_world(Vec2{float(i) - half, float(j) - half}));
            s->set_centered(true);
            if (!g) {
                s->set_texture(nullptr);
                continue;
            }
            // The ground picture is a 3 by 3 grid; larger farms repeat its edges.
            const int frame = std::min(i, 2) + 3 * std::min(j, 2);
            s->set_texture(g->tex);
            // For i = 3, j = 1 the frame is 2 + 3 = 5, which is column 2 of row 1 in the picture.
            s->set_region(Rect2{float(g->pad + (frame % 3) * g->cw), float(g->pad + (frame / 3) * g->ch), float(g->tw),
                                float(g->th)});
        }
    }
}

std::string Building::title() const {
    // The name is sought in order: town level, rules, definition, and last the kind itself.
    if (const Defs::TcLevel* l = lvl()) return l->name;
    const std::string name = Rules::instance().name_of(current_uid());
    if (name.empty() || name == "?") {
        const Defs::Building* d = def();
        return d ? d->name : kind;
    }
    return name;
}

const Defs::TcLevel* Building::lvl() const {
    const Defs::Building* d = def();
    if (!d || d->levels.empty()) return nullptr;
    // Levels count from 1, so level 1 reads entry 0; values outside the list are clamped to its
    // ends.
    return &d->levels[size_t(std::clamp(level, 1, int(d->levels.size())) - 1)];
}

void Building::set_age_level(int l) {
    const Defs::Building* d = def();
    if (!d || !d->ages || d->levels.empty()) return;
    l = std::clamp(l, 1, int(d->levels.size()));
    // An unchanged level costs no reload. Kinds whose definition doesn't follow the ages have
    // returned already.
    if (l == level) return;
    level = l;
    // Must follow the new level, which selects the sprite, and come before the bars are moved,
    // since top() measures the new picture.
    _load_picture();
    if (Sprite* decal = _decal.get()) {
        if (std::optional<BuildingArt::Picture> p = art()->building_picture(lvl()->decal)) show_picture(*decal, *p);
    }
    if (_bar) _bar->set_position({0.0f, -top()});
    if (_prog) _prog->set_position({0.0f, -top()});
    if (_res_bar) _res_bar->set_position({0.0f, -top() - RESEARCH_BAR_RISE});
    update_visual();
    update_fire();
    show_bar();
}

void Building::refresh_look() {
    // Damage is kept as a share: 50 of 100 hit points become 75 when the maximum rises to 150.
    const double share = max_hp > 0.0 ? hp / max_hp : 1.0;
    const UnitRecord& st = stats();
    if (st.hp > 0.0) max_hp = st.hp;
    hp = max_hp * share;
    const Defs::Building* d = def();
    if (d && d->shoots) {
        range_t = st.range;
        // The ellipse was built for the old range, so it is thrown away and made anew; show_range
        // makes one only if the building is selected.
        if (_range) {
            _range->set_visible(false);
            _range->queue_free();
            _range = nullptr;
            show_range(selected);
        }
    }
    if (!is_farm()) {
        _load_picture();
        if (_bar) _bar->set_position({0.0f, -top()});
        if (_prog) _prog->set_position({0.0f, -top()});
        if (_res_bar) _res_bar->set_position({0.0f, -top() - RESEARCH_BAR_RISE});
        update_visual();
    }
    update_fire();
    show_bar();
}

void Building::set_piece(int p) {
    if (p == piece) return;
    piece = p;
    _load_picture();
    update_visual();
}

void Building::redraw_piece() {
    if (kind == "wall" && map) set_piece(map->wall_piece(origin));
}

void Building::set_gate_axis(std::string_view axis) {
    if (kind != "gate" || (axis != "x" && axis != "y")) return;
    gate_axis = std::string(axis);
    // The footprint is read again after the axis is stored, and the gate is moved to its centre.
    const Recti r = rect();
    place({float(r.x) + float(r.w - 1) / 2.0f, float(r.y) + float(r.h - 1) / 2.0f});
    _load_picture();
    if (!done) {
        // The old strip belongs to the other axis. Clearing the pointer makes _make_foundation
        // build a new sprite.
        if (_found) {
            _found->set_visible(false);
            _found->queue_free();
            _found = nullptr;
        }
        _make_foundation();
    }
    update_visual();
}

void Building::attach_decal(Sprite& decal) {
    remove_decal();
    _decal = Ref<Sprite>(decal);
}

void Building::remove_decal() {
    // The decal is not a child of the building and may be gone already, so it is reached through a
    // checked reference.
    if (Sprite* d = _decal.get()) {
        d->set_visible(false);
        d->queue_free();
    }
    _decal.reset();
}

void Building::set_see_through(bool on) {
    if (on == _see) return;
    _see = on;
    // Only starts the change; process moves the opacity towards its goal in real time.
    _fading_alpha = true;
}

// Economy -----------------------------------------------------------------------

int Building::pop_value() const {
    const Defs::Building* d = def();
    return d ? std::max(0, d->pop) : 0;
}

// Adds up the building's cost, the running research and the queued units at full price. A building
// of 100 wood with two units of 50 food queued gives 100 wood and 100 food.
Building::Cost Building::refund_cost() const {
    Cost out;
    if (const Defs::Building* d = def()) out = d->cost;
    const auto add = [&](const Cost& c) {
        for (const auto& [res, n] : c) out[res] += n;
    };
    if (res_tech >= 0 && map) {
        if (const TechState* t = map->tech_of(team)) add(Defs::name_cost(t->cost_of(res_tech)));
    }
    if (map) {
        for (const std::string& k : queue) add(map->unit_info(k).cost);
    }
    return out;
}

void Building::store_relic(Relic& relic) {
    relic.store(*this);
    relics.emplace_back(&relic);
}

void Building::drop_relics() {
    std::vector<Relic*> held;
    for (const Ref<Relic>& r : relics) {
        if (Relic* relic = r.get()) held.push_back(relic);
    }
    // Live relics are copied out and the list emptied first, so dropping them can't disturb the
    // loop and a second call finds nothing.
    relics.clear();
    if (held.empty()) return;
    std::vector<Vec2i> cells;
    if (map) {
        // The search for free ground starts just past the footprint's far x edge, halfway along y.
        const Vec2i near = map->free_cell_near({origin.x + bsize, origin.y + bsize / 2}, RELIC_RINGS);
        cells = map->spread_cells(near, int(held.size()));
    }
    for (size_t i = 0; i < held.size(); ++i) {
        if (cells.empty()) {
            held[i]->drop(tp);
        } else {
            // Relics beyond the number of cells share the last: 5 relics on 3 cells put the third,
            // fourth and fifth together.
            const Vec2i c = cells[std::min(i, cells.size() - 1)];
            held[i]->drop({float(c.x), float(c.y)});
        }
    }
}

// Damage ---------------------------------------------------------------------------

void Building::take_damage(double amount, MapObject* attacker) {
    // The online opponent's buildings are foe buildings, which only report
    // their hits.
    if (!alive || !std::isfinite(amount)) return;
    if (map && team == 0) {
        // Defenders are called whoever did the damage; the attack report needs an attacker of
        // another team.
        map->rally_defenders(attacker, tp);
        if (attacker && attacker->team != team) map->report_attack(tp);
    }
    hp -= amount;
    if (hp <= 0.0) {
        // Set before deselecting, because the bar and the gate test read it, and before the map is
        // told of the loss.
        alive = false;
        set_selected(false);
        if (_fire) {
            _fire->set_visible(false);
            _fire->queue_free();
            _fire = nullptr;
            _fire_name.clear();
        }
        if (map) {
            if (team == 0) {
                map->on_building_destroyed(*this);
            } else {
                map->on_foe_destroyed(*this);
            }
        }
        fade_out();
        return;
    }
    update_fire();
    show_bar();
}

void Building::fade_out() {
    // A negative value means no fade is running, so calling this twice doesn't start the fade
    // over.
    if (_fade_t < 0.0) _fade_t = 0.0;
    if (_bar) _bar->set_visible(false);
}

void Building::update_fire() {
    const double ratio = max_hp > 0.0 ? hp / max_hp : 1.0;
    std::string want;
    if (done && alive && !is_farm() && ratio < FLAMES_BELOW) {
        // The size gives the tier and heavy damage adds one: size 3 burns as "fire_m", then
        // "fire_l"; larger buildings are at the top tier from the start.
        int tier = bsize <= 2 ? 0 : bsize == 3 ? 1 : 2;
        if (ratio < FLAMES_WORSE) ++tier;
        static constexpr const char* NAMES[] = {"fire_s", "fire_m", "fire_l"};
        want = NAMES[std::min(tier, 2)];
    }
    // The same flames keep playing; without this test every hit would start the animation again.
    if (want == _fire_name) return;
    _fire_name = want;
    if (want.empty()) {
        if (_fire) {
            _fire->set_visible(false);
            _fire->queue_free();
            _fire = nullptr;
        }
        return;
    }
    if (!_fire) {
        auto f = std::make_unique<Unit>("flames");
        if (map) f->set_art(map->art());
        const float h = _img ? _img->region.h : 0.0f;
        f->set_position({0.0f, -float(FIRE_HEIGHT) * h});
        _fire = add_child(std::move(f));
    }
    _fire->play(want, true, true);
}

// Markers ------------------------------------------------------------------------------

void Building::show_bar() {
    // BAR_SLACK keeps a tiny loss of hit points from bringing up the bar. Sites never show it, as
    // they have the progress bar.
    const bool want = alive && done && (selected || hp < max_hp - BAR_SLACK);
    if (!want) {
        if (_bar) _bar->set_visible(false);
        return;
    }
    if (!_bar) {
        const float half = kind == "wall" ? WALL_BAR_HALF_W : BAR_HALF_W;
        auto bar = Deco::make(Deco::Mode::Bar, half, BAR_HEIGHT, Color{});
        bar->set_position({0.0f, -top()});
        _bar = add_child(std::move(bar));
    }
    _bar->set_frac(max_hp > 0.0 ? hp / max_hp : 1.0);
    _bar->set_visible(true);
}

void Building::_ensure_ring() {
    if (_ring) return;
    auto ring = Deco::make(Deco::Mode::Diamond, float(bsize) * Iso::HW, float(bsize) * Iso::HH, RING_COLOR);
    ring->set_visible(false);
    // On the ground round the footprint, under the picture.
    _ring = add_child(std::move(ring));
    move_child(_ring, 0);
}

void Building::set_selected(bool v) {
    selected = v;
    if (v) {
        _ensure_ring();
        // Selecting ends a running flash and gives the ring its full strength back.
        _flash_t = -1.0;
        _ring->set_modulate(Color{});
        _ring->set_visible(true);
    } else if (_ring && _flash_t < 0.0) {
        // During a flash the ring stays; _tick_flash hides it at the end if the building is still
        // not selected.
        _ring->set_visible(false);
    }
    show_range(v);
    if (_prog) _prog->set_visible(!(kind == "wall" && work <= 0.01 && !selected));
    show_bar();
}

void Building::flash() {
    _ensure_ring();
    _ring->set_visible(true);
    _flash_t = 0.0;
}

void Building::_tick_flash(double real_dt) {
    if (_flash_t < 0.0 || !_ring) return;
    _flash_t += real_dt;
    // Four steps make two full dips, after which the ring shows only for a selected building.
    if (_flash_t >= 4.0 * FLASH_STEP) {
        _flash_t = -1.0;
        _ring->set_modulate(Color{});
        if (!selected) _ring->set_visible(false);
        return;
    }
    const double phase = std::fmod(_flash_t, 2.0 * FLASH_STEP) / FLASH_STEP;  // 0..2
    // A triangle wave: at 1.5 steps the phase is 1.5 and k is 0.5, halfway between full strength
    // and FLASH_LOW.
    const double k = phase < 1.0 ? phase : 2.0 - phase;
    _ring->set_modulate(Color{}.with_alpha(float(1.0 - (1.0 - FLASH_LOW) * k)));
}

void Building::show_range(bool v) {
    const Defs::Building* d = def();
    if (!d || !d->shoots) return;
    if (!_range) {
        if (!v) return;
        // A circle on the ground becomes an ellipse in the isometric view, with half axes of the
        // radius times the root of 2: a range of 5 gives about 7.07 in units of HW and HH.
        const float r = float(range_t * std::sqrt(2.0));
        auto e = Deco::make(Deco::Mode::Ellipse, r * Iso::HW, r * Iso::HH, RANGE_COLOR);
        e->fill = RANGE_FILL;
        e->redraw();
        _range = add_child(std::move(e));
        move_child(_range, 0);
    }
    _range->set_visible(v);
}

// The step ------------------------------------------------------------------------------

void Building::_step_markers(double dt) {
    // The builders counted in the step just past become the damping for the next, so all builders
    // of a step are damped alike whatever their order.
    _workers_last = _workers_now;
    _workers_now = 0;
    if (_fire) _fire->advance(dt);
}

bool Building::tick(double dt) {
    _step_markers(dt);
    // Under aegis a site completes in one step, then goes on to the finished building's work in
    // that same step.
    if (map && map->aegis && alive && !done) finish(true);
    if (!alive || !done) return true;
    // Only training and research are hurried; the gate and the tower keep the true step.
    const double quick = map && map->aegis ? INSTANT : dt;
    tick_training(quick);
    tick_research(quick);
    tick_gate(dt);
    const Defs::Building* d = def();
    if (d && d->shoots) tick_tower(dt);
    return true;
}

void Building::process(double real_dt) {
    if (real_dt <= 0.0 || !std::isfinite(real_dt)) return;
    if (_fading_alpha) {
        const double target = _see ? SEE_THROUGH : 1.0;
        const double step = SEE_THROUGH_RATE * real_dt;
        // The min and max stop exactly on the goal, which is why the equality test below can end
        // the fade.
        _alpha = _alpha < target ? std::min(target, _alpha + step) : std::max(target, _alpha - step);
        if (_alpha == target) _fading_alpha = false;
        _apply_alpha();
    }
    _tick_flash(real_dt);
    if (_fade_t >= 0.0) {
        _fade_t += real_dt;
        set_modulate(Color{}.with_alpha(float(std::max(0.0, 1.0 - _fade_t / FADE_TIME))));
        // The node outlives the building's destruction until this fade has run out.
        if (_fade_t >= FADE_TIME) queue_free();
    }
}

// Production ------------------------------------------------------------------------------

std::vector<std::string> Building::train_list() const {
    const Defs::Building* d = def();
    if (!d || !d->trains) return {};
    // A kind that names its units (the Town Center its villager) trains those.
    if (!d->train.empty()) return d->train;
    const TechState* t = map ? map->tech_of(team) : nullptr;
    // The remaining kinds take their units from the team's technologies, so without a state there
    // is nothing to train.
    if (!t) return {};
    std::vector<std::string> out;
    for (int id : t->train_list(d->uid)) {
        // Listed exceptions are dropped, and a dock keeps naval units only.
        if (std::find(Defs::NO_TRAIN.begin(), Defs::NO_TRAIN.end(), id) != Defs::NO_TRAIN.end()) continue;
        if (kind == "dock" && !ClassicIds::naval(id)) continue;
        out.push_back(std::to_string(id));
    }
    return out;
}

double Building::train_time(std::string_view unit_kind) const {
    const double t = map ? map->unit_info(unit_kind).time : 0.0;
    return std::isfinite(t) ? std::max(t, MIN_TRAIN_TIME) : MIN_TRAIN_TIME;
}

void Building::tick_training(double quick) {
    // Queues advance only for seat 0, and never in a ghost.
    if (queue.empty() || team != 0 || ghost || !map) return;
    qt += quick;
    if (qt < train_time(queue.front())) return;
    // Time left over is dropped, so one call yields one unit at most, however long the step.
    qt = 0.0;
    // Copied because the erase destroys the entry; the queue is already shortened when the map
    // spawns the unit.
    const std::string unit_kind = queue.front();
    queue.erase(queue.begin());
    map->spawn_unit(unit_kind, *this);
}

void Building::start_research(int tech) {
    res_tech = tech;
    res_t = 0.0;
    // A building still showing a progress bar gets no second one, and the research then runs
    // without a bar.
    if (!_prog && !_res_bar) {
        auto bar = Deco::make(Deco::Mode::Bar, BAR_HALF_W, BAR_HEIGHT, RESEARCH_COLOR);
        bar->fixed = true;
        bar->set_position({0.0f, -top() - RESEARCH_BAR_RISE});
        _res_bar = add_child(std::move(bar));
    }
    if (_res_bar) _res_bar->set_frac(0.0);
}

double Building::research_time() const {
    if (res_tech < 0) return MIN_RESEARCH_TIME;
    const TechState* t = map ? map->tech_of(team) : nullptr;
    const TechRow* row = t ? nullptr : Rules::instance().tech(res_tech);
    // Rule times are divided by the game speed. The floor applied below also covers an unknown
    // technology, and tick_research divides by the result.
    const double time = (t ? t->time_of(res_tech) : row ? row->time : 0.0) / Rules::GAME_SPEED;
    return std::isfinite(time) ? std::max(time, MIN_RESEARCH_TIME) : MIN_RESEARCH_TIME;
}

void Building::tick_research(double quick) {
    if (res_tech < 0 || team != 0 || ghost || !map) return;
    res_t += quick;
    const double need = research_time();
    if (_res_bar) _res_bar->set_frac(std::min(1.0, res_t / need));
    if (res_t < need) return;
    // The slot is emptied before the map is told, so the building is free for new research by the
    // time the effects apply.
    const int tech = res_tech;
    res_tech = -1;
    res_t = 0.0;
    if (_res_bar) {
        _res_bar->set_visible(false);
        _res_bar->queue_free();
        _res_bar = nullptr;
    }
    // Researched meanwhile by other means (the debug page's next age): told once.
    if (map->tech.is_researched(tech)) return;
    Sfx::instance().play("done");
    map->finish_research(tech);
}

void Building::tick_gate(double dt) {
    if (kind != "gate") return;
    // Looks for allies once per GATE_EVERY rather than in every step.
    _gate_t -= dt;
    if (_gate_t > 0.0) return;
    _gate_t = GATE_EVERY;
    refresh_gate();
}

void Building::refresh_gate() {
    if (kind != "gate") return;
    // A locked, unfinished or destroyed gate closes even with allies beside it.
    const bool want = done && alive && !locked && map && map->ally_within(team, tp, GATE_REACH);
    if (want == gate_open) return;
    gate_open = want;
    _apply_alpha();
}

int Building::tower_shots() const { return std::max(1, Defs::tower_shots(current_uid())); }

std::vector<Mob*> Building::tower_candidates() const {
    // Written as a negated comparison so that a range that is not a number is refused as well.
    if (!map || !(range_t > 0.0)) return {};
    return team == 0 ? map->threats_within(tp, range_t) : map->enemies_within(team, tp, range_t);
}

void Building::forget_target(const MapObject& unit) { _volley.forget(unit); }

void Building::tick_tower(double dt) {
    if (ghost || !map) return;
    const UnitRecord& st = stats();
    // Shots already planned go on leaving during the reload. Damage is worked out as each one
    // leaves, from the armour the target has then.
    _volley.tick(dt, [&](Mob& target) {
        map->fire(tp, target, Combat::damage(st.atk, target.armor()), this, 0.0, {}, "arrow");
    });
    _cd -= dt;
    if (_cd > 0.0) return;
    const std::vector<Mob*> near = tower_candidates();
    // With none the reload stays run out, so the next step looks again.
    if (near.empty()) return;
    _cd = std::max(0.0, st.reload) / Rules::GAME_SPEED;
    // Only the player's buildings speak.
    const double now = Clock::current().now_seconds();
    if (team == 0 && now - _say_t > TOWER_SAY_EVERY) {
        // Noted even if no line is spoken, so the chance is tried once per interval.
        _say_t = now;
        if (speak) speak(*this, "tower", TOWER_SAY_CHANCE);
    }
    _volley.add(TowerVolley::plan(near, tower_shots()));
}

// Saved games ------------------------------------------------------------------------------

std::string_view Building::save_list() const {
    // Ghosts, previews and destroyed buildings name no list.
    if (ghost || !alive || preview) return {};
    return team == 0 ? "buildings" : "foes";
}

void Building::save_row(JsonValue& row) const {
    if (!row.is_object()) row = JsonValue::object();
    row["k"] = kind;
    row["o"] = JsonValue::array({origin.x, origin.y});
    // The seat is written only when it isn't 0.
    if (team != 0) row["ow"] = team;
    row["done"] = done;
    row["work"] = round3(work);
    row["hp"] = round3(hp);
    if (team == 0) row["lvl"] = level;
    JsonValue q = JsonValue::array();
    for (const std::string& k : queue) q.push_back(k);
    row["q"] = std::move(q);
    row["qt"] = round3(qt);
    row["food"] = round3(food);
    row["rt"] = res_tech;
    row["rtt"] = round3(res_t);
    row["ax"] = gate_axis;
    if (team == 0) row["lk"] = locked;
    // Only the number of live relics is saved; loading makes that many new ones.
    row["rel"] = std::count_if(relics.begin(), relics.end(), [](const Ref<Relic>& r) { return r.valid(); });
    if (team == 0) row["rs"] = reseeds;
}

Building* Building::restore(GameMap& m, const JsonValue& row, int seat) {
    if (!row.is_object() || seat < 0 || seat >= GameMap::SEATS) return nullptr;
    const JsonValue* k = Json::get(row, "k");
    const JsonValue* o = Json::get(row, "o");
    // The kind must be text and the origin two whole numbers; anything else gives null before the
    // map is touched.
    if (!k || !k->is_string() || !o || !o->is_array() || o->size() != 2 || !(*o)[0].is_number_integer() ||
        !(*o)[1].is_number_integer()) {
        return nullptr;
    }
    const int64_t ox = Json::as_int((*o)[0], -1), oy = Json::as_int((*o)[1], -1);
    if (ox < 0 || oy < 0 || ox >= m.size || oy >= m.size) return nullptr;
    const std::string axis = Json::get_string(row, "ax", "x");
    const bool finished = Json::get_bool(row, "done", false);
    const Vec2i at{int(ox), int(oy)};
    const std::string kind_text = k->get<std::string>();
    // The map places the building and so does the normal setup; the row's values are then laid
    // over it.
    Building* b = seat == 0 ? m.place_building(kind_text, at, finished, axis == "y" ? "y" : "x")
                            : m.place_foe_building(kind_text, at, finished, axis == "y" ? "y" : "x", seat);
    if (!b) return nullptr;
    b->restore_row(row);
    return b;
}

void Building::restore_row(const JsonValue& row) {
    if (!map || !row.is_object()) return;
    // Locking goes through the map rather than setting the flag here.
    if (team == 0 && kind == "gate" && Json::get_bool(row, "lk", false)) map->set_gate_locked(*this, true);
    const int64_t rel = std::clamp<int64_t>(Json::get_int(row, "rel", 0), 0, MAX_SAVED_RELICS);
    for (int64_t i = 0; i < rel; ++i) {
        if (Relic* r = map->add_relic(tp)) store_relic(*r);
    }
    if (std::optional<double> w = finite_of(row, "work"); w && !done) {
        // A site saved with all its work done is not finished here; the next add_work does that.
        work = std::clamp(*w, 0.0, work_needed);
    }
    // A saved 0 is raised to 1, as a building standing at no hit points would not count as
    // destroyed.
    if (std::optional<double> h = finite_of(row, "hp")) hp = std::clamp(*h, std::min(1.0, max_hp), max_hp);
    // A farm never holds more than a fresh crop of the seat's.
    if (std::optional<double> f = finite_of(row, "food"); f && is_farm()) {
        food = std::clamp(*f, 0.0, std::max(food, map->farm_food(team)));
    }
    if (team == 0) reseeds = int(std::clamp<int64_t>(Json::get_int(row, "rs", 0), 0, Economy::RESEED_QUEUE));
    // The queue holds what this building trains, or what it trained before
    // an upgrade of the unit (it comes out upgraded), at most a full queue.
    queue.clear();
    if (const JsonValue* q = Json::get_array(row, "q")) {
        const std::vector<std::string> trains = train_list();
        const TechState* t = map->tech_of(team);
        // If unit 4 has since become 24, a saved "4" passes because its current id is in the
        // training list.
        const auto trained_here = [&](const std::string& k) {
            if (!trainable_kind(k)) return false;
            if (std::find(trains.begin(), trains.end(), k) != trains.end()) return true;
            const std::optional<int> id = k == "villager" ? std::nullopt : RulesTables::parse_id(k);
            return id && t && std::find(trains.begin(), trains.end(), std::to_string(t->current(*id))) != trains.end();
        };
        for (const JsonValue& kv : *q) {
            // Entries that are refused take no place, so later valid ones can still fill the
            // queue.
            if (int(queue.size()) >= Economy::QUEUE_MAX) break;
            if (kv.is_string() && trained_here(kv.get<std::string>())) queue.push_back(kv.get<std::string>());
        }
    }
    if (std::optional<double> t = finite_of(row, "qt"); t && !queue.empty())
        qt = std::clamp(*t, 0.0, MAX_SAVED_SECONDS);
    // A research runs once: not when done already, nor at two buildings.
    const int64_t rt = Json::get_int(row, "rt", -1);
    const auto runs_once = [&] {
        const TechState* techs = map->tech_of(team);
        if (techs && techs->is_researched(int(rt))) return false;
        // For seat 0 the other living buildings are searched too; the first one restored keeps the
        // research.
        return team != 0 || std::none_of(map->buildings.begin(), map->buildings.end(), [&](const auto& b) {
                   return b && b.get() != this && b->alive && b->res_tech == rt;
               });
    };
    // The range test stands before the casts to int, so a large saved number can't wrap round to a
    // valid id.
    if (done && rt >= 0 && rt <= INT32_MAX && Rules::instance().tech(int(rt)) && runs_once()) {
        start_research(int(rt));
        // Must follow start_research, which sets the timer to zero.
        if (std::optional<double> t = finite_of(row, "rtt")) res_t = std::clamp(*t, 0.0, MAX_SAVED_SECONDS);
    }
    update_visual();
    update_fire();
    show_bar();
}

}  // namespace quill
