/*
 * Flies one missile from its launch to its blow. The launch copies what the shot carries, picks
 * the flight row and the look and fixes the duration; each tick then advances the time, redraws,
 * and at full progress strikes once and answers false. Homing kinds deal their ready-made damage
 * to the one target, lobbed kinds work out damage for each thing near the landing point. Shooter
 * and target are held as Refs and looked up again at the moment of the blow, since either may be
 * gone by then.
 */
#include "units/projectile.h"

#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "core/combat.h"
#include "core/defs.h"
#include "core/iso.h"
#include "core/path_grids.h"
#include "core/resource_art.h"
#include "core/rules.h"
#include "core/sfx.h"
#include "engine/log_sink.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "units/burst.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/target_index_search.h"

namespace quill {

namespace {

constexpr double GS = Rules::GAME_SPEED;

// Lobbed kinds fly at their speed in game time; the arrow's is its own.
const std::array<Projectile::Flight, 4> FLIGHTS{{
    {"boulder", 0.4, 3.5 * GS, 0.55, 110.0f, 3.0f, true},
    {"ball", 0.4, 4.0 * GS, 0.3, 110.0f, 1.6f, true},
    {"bolt", 0.2, 6.0 * GS, 0.05, 40.0f, 1.4f, false},
    {"arrow", 0.2, 11.0, 0.25, 40.0f, 1.0f, false},
}};

// Channels run from 0 to 1 and are clamped before scaling, so an out-of-range value cannot wrap in
// the byte; 0.5 becomes 128.
Pixel px(double r, double g, double b, double a) {
    const auto c = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return {c(r), c(g), c(b), c(a)};
}

Image make_arrow() {
    using P = Projectile;
    Image img(P::ARROW_W, P::ARROW_H);
    const int mid = P::ARROW_MID;
    for (int x = 2; x <= 35; ++x) {
        for (int y = 3; y <= 7; ++y) {
            img.set_pixel(x, y, y == 3 || y == 7 ? px(0.08, 0.05, 0.02, 0.9) : px(1.0, 0.86, 0.5, 1.0));
        }
    }
    // The head narrows to the right and is drawn over the end of the shaft. At x 35 h is 40 / 9 +
    // 1 = 5, which fills rows 0 to 10, the whole picture height; at x 43 h is 1. A larger slope or
    // a shorter picture would put pixels outside.
    for (int x = 35; x <= 43; ++x) {
        const int h = (43 - x) * 5 / 9 + 1;
        for (int y = mid - h; y <= mid + h; ++y) {
            const bool edge = std::abs(y - mid) == h;
            img.set_pixel(x, y, edge ? px(0.1, 0.1, 0.12, 1.0) : px(0.95, 0.95, 1.0, 1.0));
        }
    }
    for (int x = 0; x <= 8; ++x) {
        for (int y : {1, 2, 8, 9}) {
            const int off = std::abs(y - mid);
            // The first three columns take every second pixel, which frays the tail; from x 3 on
            // the feathers are solid.
            if ((x + off) % 2 == 0 || x > 2) img.set_pixel(x, y, px(1.0, 0.25, 0.2, 1.0));
        }
    }
    return img;
}

const std::shared_ptr<Texture>& arrow_texture() {
    static const std::shared_ptr<Texture> tex = Texture::make(Projectile::arrow_image());
    return tex;
}

// Each missing strip once per run, not once per shot.
std::set<std::string, std::less<>>& told() {
    static std::set<std::string, std::less<>> kinds;
    return kinds;
}

void note_missing(std::string_view kind) {
    std::set<std::string, std::less<>>& kinds = told();
    if (kinds.contains(kind)) return;
    kinds.emplace(kind);
    log_warning("no missile pictures for \"" + std::string(kind) + "\": it flies with the arrow's");
}

float screen_dist(Vec2 a, Vec2 b) {
    const Vec2 d = Iso::to_world(b) - Iso::to_world(a);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

const Projectile::Flight& Projectile::flight_of(std::string_view kind) {
    for (const Flight& f : FLIGHTS) {
        if (f.kind == kind) return f;
    }
    // The fallback is the last row, so the arrow has to stay at the end of the table.
    return FLIGHTS.back();
}

double Projectile::flight_time(std::string_view kind, double tiles) {
    const Flight& f = flight_of(kind);
    // An arrow over 5.5 tiles takes 0.5; over 1.1 tiles the quotient is 0.1 and the minimum of 0.2
    // holds.
    return std::max(f.min_time, tiles / f.tiles_per_s);
}

double Projectile::arc_height(std::string_view kind, double k, double dist) {
    const Flight& f = flight_of(kind);
    // The sine is zero at both ends and largest at k 0.5. An arrow crossing 100 pixels rises 25 at
    // mid-flight; from 160 pixels on it stays at its peak of 40.
    return std::sin(k * std::numbers::pi) * std::min(double(f.peak), dist * f.arc_k);
}

void Projectile::forget_missing() { told().clear(); }

const Image& Projectile::arrow_image() {
    static const Image img = make_arrow();
    return img;
}

std::unique_ptr<Projectile> Projectile::make(GameMap& m, const Shot& shot) {
    auto p = std::make_unique<Projectile>("projectile");
    p->map = &m;
    p->launch(shot, m.art());
    return p;
}

void Projectile::launch(const Shot& shot, const ResourceArt* art) {
    _art = art;
    _flight = &flight_of(shot.kind);
    // The name comes from the table row, not from the shot, so an unknown kind is an arrow from
    // here on and is not logged as missing.
    kind = std::string(_flight->kind);
    const bool own_look = kind != "arrow" && art && art->missile_frames(kind) > 0;
    if (kind != "arrow" && !own_look) note_missing(kind);
    from = shot.from;
    to = shot.to;
    dmg = shot.dmg;
    target = shot.target;
    shooter = shot.shooter;
    splash = shot.blast;
    splash_atk = shot.atk;
    // Copied now because the shooter may be freed in flight. Only the landing of a lobbed shot
    // applies it; a shooter that is no Mob leaves it at 1.
    if (const Mob* m = dynamic_cast<const Mob*>(shooter.get())) _factor = m->dmg_mult;
    team = shooter ? shooter->team : GameMap::WILD;
    // Fixed for the whole flight: when a homing shot's target moves, the shot covers the changed
    // distance in the same time.
    dur = flight_time(kind, PathGrids::distance(from, to));
    t = 0.0;
    done = false;
    Sprite& s = body();
    s.set_centered(false);
    if (own_look && art->apply_missile(s, kind, 0)) {
        set_scale({_flight->scale, _flight->scale});
        _frame_w = s.region() ? s.region()->w : 0.0f;
        _hot_x = -s.offset().x;
        _arrow_look = false;
    } else {
        // A stand-in arrow keeps the arrow's size, not the kind's.
        s.set_texture(arrow_texture());
        s.set_region(std::nullopt);
        s.set_offset({-float(ARROW_W) / 2.0f, -float(ARROW_MID)});
        _arrow_look = true;
    }
    _draw(0.0);
}

bool Projectile::tick(double dt) {
    if (done) return false;
    // A lobbed shot keeps its spot and may miss a target that walked away.
    if (!lobbed() && valid(target)) to = target->nearest_point(from);
    t += dt;
    const double k = progress();
    _draw(k);
    if (k < 1.0) return true;
    // Set before the blow, so a further tick cannot strike a second time.
    done = true;
    if (lobbed()) {
        _land();
    } else {
        _hit();
    }
    return false;
}

void Projectile::_draw(double k) {
    const Vec2 p0 = Iso::to_world(from), p1 = Iso::to_world(to);
    const double dist = screen_dist(from, to);
    const auto at = [&](double q) {
        const float lift = RAISE + float(arc_height(kind, q, dist));
        return Vec2{p0.x + (p1.x - p0.x) * float(q), p0.y + (p1.y - p0.y) * float(q) - lift};
    };
    const Vec2 here = at(k);
    const Vec2 ahead = at(std::min(k + LOOK_AHEAD, 1.0));
    const Vec2 dir = ahead - here;
    // The tile position stays on the straight ground line, while the node's position also carries
    // the lift.
    tp = {from.x + (to.x - from.x) * float(k), from.y + (to.y - from.y) * float(k)};
    set_position(here);
    // At the end of the flight there is no direction left: keep the last.
    if (std::abs(dir.x) + std::abs(dir.y) < 1e-4f) return;
    if (_arrow_look) {
        set_rotation(std::atan2(dir.y, dir.x));
        return;
    }
    if (kind != "bolt") return;
    // Screen y grows downwards, so the angle is 0 for straight down, half of pi for sideways and
    // pi for straight up. Over ten frames that gives frame 0, 5 (4.5 rounded) and 9. The sign of x
    // is dropped here and returns as the mirroring.
    const double a = std::atan2(std::abs(double(dir.x)), double(dir.y));
    const int frame = std::clamp(int(std::lround(a / std::numbers::pi * (BOLT_FRAMES - 1))), 0, BOLT_FRAMES - 1);
    const bool mirror = dir.x > 0.0f;
    // The draw at launch, with t at 0, applies its frame even when it equals the stored one.
    if (frame == _bolt_frame && mirror == _mirrored && t > 0.0) return;
    _bolt_frame = frame;
    _mirrored = mirror;
    Sprite& s = body();
    if (!_art || !_art->apply_missile(s, "bolt", frame)) return;
    _frame_w = s.region() ? s.region()->w : 0.0f;
    _hot_x = -s.offset().x;
    s.set_flip_h(mirror);
    // Flipping moves the hot spot to the other side of the frame, so the offset must follow: with
    // width 40 and hot spot 10 it goes from -10 to -30.
    if (mirror) s.set_offset({-_frame_w + _hot_x, s.offset().y});
}

void Projectile::_hit() {
    MapObject* victim = target.get();
    if (!valid(victim)) return;
    MapObject* by = shooter.get();
    victim->take_damage(dmg, by);
    if (victim->is_building()) return;
    if (map) Sfx::instance().at("hit", position());
    // Only a unit killed by a building gets past this. The cast below relies on the is_building
    // test, and an empty speak must not be called.
    if (victim->alive || !by || !by->is_building() || !speak) return;
    const Defs::Building* def = Defs::building(static_cast<const MapBuilding*>(by)->kind);
    if (def && def->shoots) speak(*by, "tower_kill", KILL_SAY_CHANCE);
}

void Projectile::_land() {
    if (!map) return;
    GameMap& m = *map;
    Sfx::instance().at(kind == "boulder" ? "collapse" : "hit", Iso::to_world(to));
    Burst::at(*m.ground, to, _art);
    // A shot without blast still reaches 0.3 tiles, and units are searched up to 0.6 with the
    // slack.
    const double reach = std::max(splash, MIN_REACH);
    const MapObject* spared = shooter.get();
    MapObject* by = shooter.get();
    // Gathered first: a blow that kills changes the lists under the walk.
    std::vector<Ref<Mob>> hit;
    m.target_index().each_mob_within(
        to, reach + UNIT_SLACK, [](int) { return true; },
        [&](Mob& u) {
            if (&u != spared) hit.emplace_back(&u);
        });
    for (const Ref<Mob>& r : hit) {
        Mob* u = r.get();
        // An earlier blow in this loop may have killed or freed this one.
        if (!valid(u)) continue;
        u->take_damage(Combat::damage(splash_atk, u->armor()) * _factor, by);
    }
    for (const auto* list : {&m.buildings, &m.foes}) {
        // A copy, because a blow may change the list being walked. Buildings get no slack: their
        // distance must be strictly below the reach.
        const std::vector<Ref<MapBuilding>> pass = *list;
        for (const Ref<MapBuilding>& r : pass) {
            MapBuilding* b = r.get();
            if (!valid(b) || b == spared || !(b->dist_to(to) < reach)) continue;
            b->take_damage(Combat::damage(splash_atk, b->armor()) * _factor, by);
        }
    }
}

}  // namespace quill
