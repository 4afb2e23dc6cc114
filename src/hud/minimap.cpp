/*
 * Paints the map as a diamond in stacked layers and turns touches on it into camera jumps.
 * Painting starts with setup, which makes the terrain image and the resource texture that
 * build_slice later fills, so it must run first. After that process advances the resource image by
 * a slice each frame and, when its timer runs out, calls redraw, which brings the fog image, the
 * remembered foes and the two marker meshes up to date. The draw step only stacks what these left
 * behind. Layers, markers and touches share one projection, so fraction_of and its inverse tile_at
 * must change together.
 */
#include "hud/minimap.h"

#include <algorithm>
#include <cmath>

#include "core/fog.h"
#include "core/iso.h"
#include "engine/camera_2d.h"
#include "engine/canvas_batch.h"
#include "engine/clock.h"
#include "engine/tessellator.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/relic.h"
#include "units/res_node.h"
#include "units/resource_registry.h"

namespace quill {

namespace {

constexpr Color BACKDROP{0.03f, 0.05f, 0.03f, 0.9f};
constexpr Color LAND{0.24f, 0.45f, 0.2f};
constexpr Color EDGE{0.9f, 0.75f, 0.4f};
constexpr Color OWN_BUILDING{0.55f, 0.8f, 1.0f};
constexpr Color MARK_OUTLINE{0.0f, 0.0f, 0.0f, 0.8f};
constexpr Color RELIC{1.0f, 0.9f, 0.35f};
constexpr Color RELIC_OUTLINE{0.25f, 0.15f, 0.0f, 0.9f};
constexpr Color OWN_UNIT{0.3f, 0.6f, 1.0f};
constexpr Color WILD_UNIT{0.95f, 0.7f, 0.25f};
constexpr Color PING{1.0f, 0.2f, 0.15f};
constexpr float TAU = 6.28318530718f;

Pixel pixel(Color c, float a = 1.0f) { return {Color::to8(c.r), Color::to8(c.g), Color::to8(c.b), Color::to8(a)}; }

// A 2 by 2 dot from the cell's pixel right and down; the projection keeps
// every cell's dot inside the image.
void dot2(Image& img, Vec2i p, Pixel c) {
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) img.set_pixel(p.x + dx, p.y + dy, c);
}

const Color* resource_colour(std::string_view kind) {
    static constexpr Color WOOD{0.05f, 0.3f, 0.08f}, FOOD{0.9f, 0.25f, 0.2f}, GOLD{1.0f, 0.85f, 0.2f},
        STONE{0.75f, 0.78f, 0.82f}, FISH{0.75f, 0.97f, 1.0f};
    if (kind == "wood") return &WOOD;
    if (kind == "food") return &FOOD;
    if (kind == "gold") return &GOLD;
    if (kind == "stone") return &STONE;
    if (kind == "fish") return &FISH;
    return nullptr;
}

// Null leaves the cell transparent in the terrain image, so the LAND diamond beneath shows
// through.
const Color* terrain_colour(int id) {
    static constexpr Color WATER{0.16f, 0.38f, 0.78f}, SHALLOWS{0.42f, 0.66f, 0.85f}, BEACH{0.84f, 0.76f, 0.52f};
    if (id == 1) return &WATER;
    if (id == 4) return &SHALLOWS;
    if (id == 2) return &BEACH;
    return nullptr;
}

// Seats count from 1, so seat 1 takes entry 0; the clamp sends seat 0 to entry 0 and seat 7 to
// entry 3.
Color owner_colour(int seat) { return Minimap::OWNER_COLOURS[std::clamp(seat - 1, 0, 3)]; }

Color darker(Color c, float by) { return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a}; }

void square(Mesh& m, Vec2 c, float side, Color fill, float outline = 0.0f, Color line = {}) {
    const float h = side / 2;
    Tessellator::fill_rect(m, {c.x - h, c.y - h, side, side}, fill);
    if (outline > 0.0f) {
        const Vec2 pts[4] = {{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}};
        Tessellator::polyline(m, pts, outline, line, true);
    }
}

bool any_seen(const Fog& fog, Recti r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (fog.state_at({x, y}) == Fog::SEEN) return true;
    return false;
}

}  // namespace

Minimap::Minimap() : Control("Minimap") {}

Minimap::~Minimap() = default;

// The difference x - y spans the width and the sum x + y the height, each over twice the map size.
// On a map of 100, tile (0, 0) lands at (0.5, 0), the top corner, and tile (100, 0) at (1, 0.5),
// the right one.
Vec2 Minimap::fraction_of(Vec2 tile, int map_size) {
    const float n = 2.0f * float(std::max(map_size, 1));
    return {(tile.x - tile.y) / n + 0.5f, (tile.x + tile.y) / n};
}

// Undoes fraction_of by solving for a = x - y and b = x + y. On a 200 by 200 minimap of a 100-tile
// map, the point (150, 100) gives a = 50 and b = 100, so tile (75, 25). Points outside the diamond
// give tiles outside the map.
Vec2 Minimap::tile_at(Vec2 local, Vec2 minimap_size, int map_size) {
    const float n = 2.0f * float(std::max(map_size, 1));
    const float w = std::max(minimap_size.x, 1.0f), h = std::max(minimap_size.y, 1.0f);
    const float a = (local.x / w - 0.5f) * n, b = local.y / h * n;
    return {(a + b) / 2, (b - a) / 2};
}

// Scaling by TEX - 2 leaves room for dot2's second column and row: the fractions of cells on the
// map stay below 1, so a dot starts at 253 at most and ends at 254.
Vec2i Minimap::pixel_of(Vec2i cell, int map_size) {
    const Vec2 f = fraction_of({float(cell.x), float(cell.y)}, map_size);
    return {int(f.x * float(TEX - 2)), int(f.y * float(TEX - 2))};
}

Vec2 Minimap::clamped_tile_at(Vec2 local) const {
    const int n = _map ? _map->size : 1;
    const Vec2 t = tile_at(local, size(), n);
    const float hi = float(n - 1);
    return {std::clamp(t.x, 0.0f, hi), std::clamp(t.y, 0.0f, hi)};
}

void Minimap::setup(GameMap* map, const Camera2D* camera) {
    _map = map;
    _cam = camera;
    _res_img = Image(TEX, TEX);
    _res_tex = Texture::make(_res_img);
    Image terrain(TEX, TEX);
    if (_map) {
        const int n = _map->size;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const size_t i = size_t(y) * size_t(n) + size_t(x);
                if (i >= _map->tgrid.size()) continue;
                if (const Color* c = terrain_colour(_map->tgrid[i])) dot2(terrain, pixel_of({x, y}, n), pixel(*c));
            }
    }
    _terrain_tex = Texture::make(std::move(terrain));
    // Dropping the texture makes the next update_fog paint at once, whatever the version or the
    // time.
    _fog_tex.reset();
    _fog_ver = -1;
    _fog_t = 0;
    _snapshot.clear();
    _building = false;
    _next = FIRST_BUILD;
    _redraw = 0.0;
    _sightings.clear();
}

void Minimap::ping(Vec2 tile) { _pings.push_back({tile, 0.0}); }

int64_t Minimap::now_ms() const { return (_clock ? *_clock : Clock::current()).now_ms(); }

// The unit of marker size, which grows with the width but stays at least 3: 350 wide gives 5, and
// 140 wide gives 3 rather than 2.
float Minimap::dot() const { return std::max(3.0f, size().x / 70.0f); }

Vec2 Minimap::local_of(Vec2 tile) const {
    const Vec2 f = fraction_of(tile, _map ? _map->size : 1);
    return {f.x * size().x, f.y * size().y};
}

void Minimap::process(double real_dt) {
    Control::process(real_dt);
    if (!_map) return;
    _next -= real_dt;
    build_slice();
    for (Ping& p : _pings) p.t += real_dt;
    std::erase_if(_pings, [](const Ping& p) { return p.t >= PING_LIFE; });
    _redraw -= real_dt;
    if (_redraw <= 0.0) {
        _redraw = REDRAW_EVERY;
        redraw();
    }
}

// Copies the nodes into _snapshot when a build is due, then handles up to SLICE of them per call:
// 8000 nodes take three calls, with 3500, 3500 and 1000. The snapshot keeps _index meaningful
// while the map's own table changes between calls.
void Minimap::build_slice() {
    if (!_map || !_map->resources) return;
    if (!_building) {
        if (_next > 0.0) return;
        _snapshot.clear();
        _map->resources->res_by_cell().for_each([&](int, ResNode* r) { _snapshot.emplace_back(r); });
        _index = 0;
        _building = true;
        _res_img.fill({0, 0, 0, 0});
    }
    const int n = _map->size;
    const size_t end = std::min(_snapshot.size(), _index + size_t(SLICE));
    for (; _index < end; ++_index) {
        const ResNode* r = _snapshot[_index].get();
        // A node may have died since the snapshot was taken.
        if (!r || !r->alive) continue;
        if (const Color* c = resource_colour(r->kind)) dot2(_res_img, pixel_of(r->cell, n), pixel(*c));
    }
    // The texture gets the image only once the whole snapshot is painted, so the previous layer
    // stays on screen during a build. The wait for the next build starts here, at the end of this
    // one.
    if (_index >= _snapshot.size()) {
        _res_tex->set_image(_res_img);
        _snapshot.clear();
        _building = false;
        _next = BUILD_EVERY;
    }
}

void Minimap::update_fog(bool force) {
    if (!_map || !_map->fog) return;
    const Fog& fog = *_map->fog;
    const int64_t ver = int64_t(fog.version());
    const int64_t now = now_ms();
    // Once a texture exists, an unforced call repaints only if the version differs and
    // FOG_EVERY_MS have passed. A change during the wait is not lost, because _fog_ver keeps its
    // old value until a repaint.
    if (_fog_tex && !force && (ver == _fog_ver || now - _fog_t < FOG_EVERY_MS)) return;
    _fog_ver = ver;
    _fog_t = now;
    if (_fog_img.width() != TEX) _fog_img = Image(TEX, TEX);
    _fog_img.fill({0, 0, 0, 0});
    const int n = std::min(_map->size, fog.size());
    const Pixel unseen = pixel({0, 0, 0}, 0.92f), explored = pixel({0, 0, 0}, 0.45f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const uint8_t s = fog.state_of(y * fog.size() + x);
            if (s == Fog::SEEN) continue;
            dot2(_fog_img, pixel_of({x, y}, _map->size), s == Fog::UNSEEN ? unseen : explored);
        }
    if (_fog_tex) _fog_tex->set_image(_fog_img);
    else _fog_tex = Texture::make(_fog_img);
}

// Needs _map to be set, which redraw checks first. A null fog here means that nothing is hidden:
// every live foe counts as seen, and the entries of all others are dropped.
void Minimap::update_sightings() {
    const Fog* fog = _map->fog && _map->fog->enabled() ? _map->fog.get() : nullptr;
    std::vector<const MapBuilding*> seen_now;
    for (const auto& ref : _map->foes) {
        MapBuilding* b = ref.get();
        if (!b || !b->alive) continue;
        const Recti cells = b->rect();
        if (fog && !any_seen(*fog, cells)) continue;
        seen_now.push_back(b);
        const Sighting s{Ref<MapBuilding>(b), b->tp, cells, b->team, b->kind == "wall"};
        // Matching by building gives each foe one entry, so a new sighting overwrites the old
        // place, cells and seat.
        auto it = std::find_if(_sightings.begin(), _sightings.end(),
                               [&](const Sighting& o) { return o.building.get() == b; });
        if (it == _sightings.end()) _sightings.push_back(s);
        else *it = s;
    }
    // What the player now sees in place of a remembered building decides:
    // gone, converted or moved out of sight of its old cells, it is forgotten.
    std::erase_if(_sightings, [&](const Sighting& s) {
        if (std::find(seen_now.begin(), seen_now.end(), s.building.get()) != seen_now.end()) return false;
        return !fog || any_seen(*fog, s.cells);
    });
}

void Minimap::redraw() {
    _under.clear();
    _over.clear();
    const Vec2 sz = size();
    if (sz.x <= 0.0f || sz.y <= 0.0f) return;
    Tessellator::fill_rect(_under, {0, 0, sz.x, sz.y}, BACKDROP);
    const Vec2 diamond[4] = {{sz.x / 2, 0}, {sz.x, sz.y / 2}, {sz.x / 2, sz.y}, {0, sz.y / 2}};
    Tessellator::fill_convex(_under, diamond, LAND);
    _fog_drawn = false;
    if (!_map) return;
    const Fog* fog = _map->fog && _map->fog->enabled() ? _map->fog.get() : nullptr;
    if (fog) {
        update_fog();
        _fog_drawn = _fog_tex != nullptr;
    }
    Tessellator::polyline(_over, diamond, 2.0f, EDGE, true);
    const float d = dot();

    for (const auto& ref : _map->buildings) {
        const MapBuilding* b = ref.get();
        if (b && b->alive) square(_over, local_of(b->tp), 2 * d, OWN_BUILDING, 1.5f, MARK_OUTLINE);
    }
    update_sightings();
    for (const Sighting& s : _sightings) {
        const Color c = owner_colour(s.seat);
        if (s.wall) square(_over, local_of(s.centre), 0.6f * d, darker(c, 0.2f));
        else square(_over, local_of(s.centre), 2 * d, c, 1.5f, MARK_OUTLINE);
    }
    for (const auto& ref : _map->relics()) {
        const Relic* r = ref.get();
        if (r && r->alive && r->on_ground()) square(_over, local_of(r->tp), 1.2f * d, RELIC, 1.2f, RELIC_OUTLINE);
    }
    for (const auto& ref : _map->mobs) {
        const Mob* m = ref.get();
        if (!m || !m->alive) continue;
        // Only units of teams against the player are hidden, and only while their cell is not
        // SEEN; unlike buildings, they leave no remembered mark.
        if (fog && m->team != 0 && _map->against_player(m->team) && fog->state_at(m->cell()) != Fog::SEEN) continue;
        const Vec2 p = local_of(m->tp);
        if (m->team == 0) {
            Tessellator::fill_ellipse(_over, p, {0.8f * d, 0.8f * d}, OWN_UNIT, 12);
        } else if (m->team == GameMap::WILD) {
            square(_over, p, d, WILD_UNIT);
        } else {
            const float r = 1.25f * d;
            const Vec2 pts[4] = {{p.x, p.y - r}, {p.x + r, p.y}, {p.x, p.y + r}, {p.x - r, p.y}};
            Tessellator::fill_convex(_over, pts, owner_colour(m->team));
        }
    }
    if (_cam) {
        const Vec2 view = _cam->viewport_size(), half = view * 0.5f;
        const float z = std::max(_cam->zoom(), 1e-3f);
        const Vec2 corners[4] = {{0, 0}, {view.x, 0}, {view.x, view.y}, {0, view.y}};
        Vec2 frame[4];
        for (int i = 0; i < 4; ++i) {
            // Takes a screen corner to the world by its offset from the view's centre, then to a
            // tile and a minimap point. Each axis is clamped on its own to keep the frame within
            // the control, so its shape can bend at the border.
            const Vec2 world = _cam->position() + (corners[i] - half) / z;
            const Vec2 p = local_of(Iso::to_tile(world));
            frame[i] = {std::clamp(p.x, 0.0f, sz.x), std::clamp(p.y, 0.0f, sz.y)};
        }
        Tessellator::polyline(_over, frame, 5.0f, {0, 0, 0, 0.8f}, true);
        Tessellator::polyline(_over, frame, 2.5f, {1, 1, 1, 1}, true);
    }
    for (const Ping& p : _pings) {
        // Over a ping's life k runs from 0 to 1, the radius grows from 1.5 to 7.5 dots and the
        // opacity falls, halved in every second quarter of a second. At 1.5 s k is 0.5, the radius
        // 4.5 dots and step 6 is even, so the opacity is 0.5.
        const float k = float(p.t / PING_LIFE);
        const float r = d * (1.5f + 6.0f * k);
        const bool bright = int(std::floor(p.t * 4.0)) % 2 == 0;
        const float a = (1.0f - k) * (bright ? 1.0f : 0.5f);
        Tessellator::ring(_over, local_of(p.p), std::max(r - 2.0f, 0.0f), r + 2.0f, PING.with_alpha(a), 0.0f, TAU, 24);
    }
}

void Minimap::jump(Vec2 local) { jump_to.emit(Iso::to_world(clamped_tile_at(local))); }

// One finger at a time owns the minimap: _touch holds its id from press to release, and other
// presses are refused meanwhile. The hook is asked only at the press, so a drag under way goes on
// even if the hook would now refuse.
bool Minimap::gui_input(const InputEvent& event) {
    using Type = InputEvent::Type;
    if (!_map || !visible()) return false;
    const Vec2 local = screen_to_local(event.pos);
    switch (event.type) {
        case Type::TouchDown:
            if (_touch >= 0 || (_touch_ok && !_touch_ok())) return false;
            _touch = event.finger;
            jump(local);
            return true;
        case Type::TouchMove:
            if (event.finger != _touch) return false;
            jump(local);
            return true;
        case Type::TouchUp:
            if (event.finger != _touch) return false;
            _touch = -1;
            return true;
        default: return false;
    }
}

std::optional<Rect2> Minimap::local_bounds() const { return Rect2{0.0f, 0.0f, size().x, size().y}; }

// The order of the calls is the stacking. The fog dims land, terrain and resources, but the
// markers in _over lie above it, so redraw itself has to leave out what the player must not see.
void Minimap::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    if (!_under.empty()) batch.add_mesh(_under, xf, modulate);
    const Rect2 all{0.0f, 0.0f, size().x, size().y};
    const Rect2 src{0.0f, 0.0f, float(TEX), float(TEX)};
    if (_terrain_tex) batch.add_texture_rect(*_terrain_tex, xf, all, src, modulate);
    if (_res_tex) batch.add_texture_rect(*_res_tex, xf, all, src, modulate);
    if (_fog_drawn && _fog_tex) batch.add_texture_rect(*_fog_tex, xf, all, src, modulate);
    if (!_over.empty()) batch.add_mesh(_over, xf, modulate);
}

}  // namespace quill
