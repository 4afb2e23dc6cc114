// A computer player's army: guard posts, waves, defence and its own sight.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ai/rival.h"
#include "core/fog.h"
#include "core/sfx.h"
#include "engine/rng.h"
#include "units/foe_villager.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/soldier.h"

namespace quill {

namespace {

constexpr double POST_NEAR = 2.0;       // a guard within this of a post stands at it
constexpr double CAMP_POST_AWAY = 5.0;  // a camp's post this far from the town at least
constexpr int CAMP_POST_R = 4;
// Applied to both axes, first up and then down: a camp at (20, 20) looks for a free cell around
// (22, 22), and around (18, 18) if the first cell lies too near the rally point.
constexpr int CAMP_POST_SHIFT = 2;
// _post_for_new divides guards by these weights, so guards settle at about 3 in town for 2 at each
// camp.
constexpr double TOWN_WEIGHT = 3.0, CAMP_WEIGHT = 2.0;
constexpr double GUARD_LEASH = 28.0;
constexpr int MUSTER_JITTER = 2;

double apart(Vec2 a, Vec2 b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }
Vec2 point(Vec2i c) { return Vec2{float(c.x), float(c.y)}; }

// The cast is unchecked and relies on soldiers() yielding nothing but Soldier objects. send_home
// accepts any Mob and so uses dynamic_cast.
Soldier& as_soldier(Mob* m) { return static_cast<Soldier&>(*m); }

// Fisher-Yates from the back: each pass swaps slot i - 1 with a random slot at or before it. Lists
// of none or one draw nothing from the shared random stream.
template <class T>
void shuffle(std::vector<T>& v) {
    Rng& rng = Rng::global();
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[size_t(rng.randi_range(0, int64_t(i) - 1))]);
}

}  // namespace

// Posts ---------------------------------------------------------------------

std::vector<Rival::Post> Rival::posts() const {
    std::vector<Post> out{{rally, TOWN_WEIGHT}};
    for (const Ref<MapBuilding>& b : own()) {
        if (!MapObject::valid(b) || !b->done || b->kind != "mining_camp") continue;
        const Vec2i centre{int(b->tp.x), int(b->tp.y)};
        Vec2i c = map.free_cell_near({centre.x + CAMP_POST_SHIFT, centre.y + CAMP_POST_SHIFT}, CAMP_POST_R);
        if (apart(point(c), rally) < CAMP_POST_AWAY) {
            c = map.free_cell_near({centre.x - CAMP_POST_SHIFT, centre.y - CAMP_POST_SHIFT}, CAMP_POST_R);
        }
        // A camp with both candidate cells too near the rally point gets no post. As 5 is more
        // than twice POST_NEAR, one guard position cannot count for both the rally post and a
        // camp's.
        if (apart(point(c), rally) >= CAMP_POST_AWAY) out.push_back({point(c), CAMP_WEIGHT});
    }
    return out;
}

Vec2 Rival::_post_for_new() const {
    const std::vector<Mob*> army = soldiers();
    // Integer form of "army above 30 percent of pop()". With a pop() of 20, 6 soldiers (60 > 60 is
    // false) still lead to a search for the lightest post, while 7 send the soldier to the rally
    // point.
    if (int(army.size()) * 10 > pop() * 3) return rally;
    const std::vector<Post> all = posts();
    Vec2 best = rally;
    double best_load = 0.0;
    for (size_t i = 0; i < all.size(); ++i) {
        int guards = 0;
        for (Mob* m : army) {
            const Soldier& s = as_soldier(m);
            if (s.foe_mode == "guard" && apart(s.guard_pos, all[i].pos) < POST_NEAR) ++guards;
        }
        const double load = guards / all[i].w;
        // The strict test leaves a tie with the earlier post. With one camp and no guards yet,
        // five soldiers posted in turn go rally, camp, rally, camp, rally, which ends at 3 and 2.
        if (i == 0 || load < best_load) {
            best_load = load;
            best = all[i].pos;
        }
    }
    return best;
}

void Rival::_rebalance() {
    const std::vector<Post> all = posts();
    for (Mob* m : soldiers()) {
        Soldier& s = as_soldier(m);
        if (s.foe_mode != "guard") continue;
        // A post can vanish with its camp or shift when free_cell_near picks another cell. Guards
        // that no longer match a post are sent to the lightest one.
        const bool posted = std::any_of(all.begin(), all.end(),
                                        [&](const Post& p) { return apart(s.guard_pos, p.pos) < POST_NEAR; });
        if (!posted) s.guard(_post_for_new());
    }
}

// Waves ---------------------------------------------------------------------

void Rival::_war() {
    if (attacking) {
        std::vector<Soldier*> marching;
        for (Mob* m : soldiers()) {
            if (as_soldier(m).foe_mode == "attack") marching.push_back(&as_soldier(m));
        }
        // The count takes in stragglers of earlier waves that are still in attack mode. A wave of
        // 10 ends when 2 or fewer march (10 / 4 = 2), a wave of 3 when one is left.
        if (int(marching.size()) <= std::max(1, wave_size / 4)) {
            attacking = false;  // the few left march on
        } else if (_t - _wave_start > WAVE_LIMIT) {
            attacking = false;
            for (Soldier* s : marching) {
                s->target.reset();
                s->path.clear();
                s->guard(_post_for_new());
            }
        }
        return;
    }
    if (_scripted) return;  // the scripts' attack action launches waves
    if (_t < d().first_attack) return;
    int guards = 0;
    for (Mob* m : soldiers()) {
        if (as_soldier(m).foe_mode == "guard") ++guards;
    }
    if (guards >= wave_need()) attack_now();
}

bool Rival::attack_now(int percent) {
    std::vector<Soldier*> ready;
    for (Mob* m : soldiers()) {
        if (as_soldier(m).foe_mode == "guard") ready.push_back(&as_soldier(m));
    }
    if (percent < 100 && !ready.empty()) {
        // The cut below keeps the front of the list, so the shuffle is what makes the choice of
        // soldiers random.
        shuffle(ready);
        // Rounds down but sends at least one: 10 guards at 25 percent give 2, while 3 guards at 10
        // percent give 0 and so 1. A negative percent counts as 0.
        const int share = std::max(1, int(ready.size()) * std::max(percent, 0) / 100);
        ready.resize(size_t(std::min(share, int(ready.size()))));
    }
    if (ready.empty()) {
        map.post("The rival has no army yet.");
        return false;
    }
    ++wave;
    wave_size = int(ready.size());
    attacking = true;
    _wave_start = _t;
    for (Soldier* s : ready) {
        s->foe_mode = "attack";
        s->target.reset();
        s->path.clear();
    }
    // Only a wave bound for the player's own base is announced to the player.
    const Vec2 aim = map.enemy_base_for(seat);
    if (apart(aim, point(map.player_base)) <= RAID_NEAR) {
        Sfx::instance().play("raid");
        map.post("Raid! The rival's army of %d is marching on you.", {int64_t(wave_size)});
    }
    return true;
}

void Rival::send_home(Mob& soldier) {
    auto* s = dynamic_cast<Soldier*>(&soldier);
    if (!s) return;
    s->target.reset();
    s->path.clear();
    s->guard(muster());
}

// Steps MUSTER_R from the base towards the map's centre, then jitters. With the centre 40 cells
// away in x and 30 in y, len is 50 and the step is 0.8 and 0.6 of MUSTER_R. A base on the centre
// has no direction to step in, so len near 0 skips the division.
Vec2 Rival::muster() const {
    const Vec2 home = point(base);
    const Vec2 centre{float(map.size / 2), float(map.size / 2)};
    const double len = apart(centre, home);
    Vec2 p = home;
    if (len > 1.0) {
        p.x += float((centre.x - home.x) / len * MUSTER_R);
        p.y += float((centre.y - home.y) / len * MUSTER_R);
    }
    Rng& rng = Rng::global();
    const int dx = int(rng.randi_range(-MUSTER_JITTER, MUSTER_JITTER));
    const int dy = int(rng.randi_range(-MUSTER_JITTER, MUSTER_JITTER));
    const Vec2i c{int(std::lround(p.x)) + dx, int(std::lround(p.y)) + dy};
    return point(map.free_cell_near(c, POST_R));
}

// Defence -------------------------------------------------------------------

void Rival::on_attacked(MapBuilding& b, MapObject& attacker) {
    (void)b;
    if (!MapObject::valid(&attacker) || !map.hostile(attacker.team, seat)) return;
    _alarm = ALARM_TIME;
    const int share = 100;
    const double reach = std::max(ANSWER_REACH, GUARD_LEASH);
    std::vector<Soldier*> free;
    for (Mob* m : soldiers()) {
        Soldier& s = as_soldier(m);
        // A guard that already has a valid target keeps it, so a second attacker does not pull it
        // off the first.
        if (s.foe_mode != "guard" || MapObject::valid(s.target)) continue;
        if (apart(s.tp, attacker.nearest_point(s.tp)) <= reach) free.push_back(&s);
    }
    shuffle(free);
    const size_t answer = size_t((share * int(free.size()) + 99) / 100);
    for (size_t i = 0; i < answer && i < free.size(); ++i) free[i]->target = Ref<MapObject>(attacker);
    if (!civilian_defense) return;
    for (const Ref<Mob>& v : villagers) {
        auto* villager = dynamic_cast<FoeVillager*>(v.get());
        if (MapObject::valid(villager) && apart(villager->tp, attacker.tp) <= VILLAGER_ANSWER_R) {
            villager->fight_back(attacker);
        }
    }
}

// Sight ---------------------------------------------------------------------

bool Rival::sees(const MapBuilding& building) const { return sees(building.tp); }

bool Rival::sees(Vec2 tp) const {
    if (_t - _sight_t > SIGHT_EVERY) _see();
    if (!std::isfinite(tp.x) || !std::isfinite(tp.y)) return false;
    // Clamping before rounding keeps a huge coordinate within int. The limits -1 and map.size lie
    // just off the map, so such a point still fails in_bounds.
    const Vec2i c{int(std::lround(std::clamp(tp.x, -1.0f, float(map.size)))),
                  int(std::lround(std::clamp(tp.y, -1.0f, float(map.size))))};
    if (!map.in_bounds(c)) return false;
    const size_t i = size_t(map.index(c));
    return i < _sight.size() && _sight[i];
}

void Rival::_see() const {
    _sight_t = _t;
    const size_t cells = size_t(std::max(map.size, 0)) * size_t(std::max(map.size, 0));
    _sight.resize(cells);
    // resize keeps the old marks when the size is unchanged; without the clearing, cells the rival
    // has left would stay seen.
    if (cells) std::memset(_sight.data(), 0, cells);
    for (const Ref<Mob>& ref : map.mobs) {
        const Mob* m = ref.get();
        if (!MapObject::valid(m) || m->team != seat) continue;
        double r = SOLDIER_SIGHT;
        if (dynamic_cast<const Soldier*>(m)) {
            const double los = m->stats().los;
            if (std::isfinite(los) && los > 0.0) r = los;
        }
        _look(m->tp, r);
    }
    for (const Ref<MapBuilding>& b : own()) {
        if (!MapObject::valid(b)) continue;
        double r = SITE_SIGHT;
        if (b->done) {
            const Defs::Building* def = Defs::building(b->kind);
            r = def && def->uid >= 0 ? Fog::los_of(def->uid, BUILDING_SIGHT) : BUILDING_SIGHT;
        }
        _look(b->tp, r);
    }
}

// Marks a disc in _sight, which _see must have sized to the map first. A radius of 2.5 scans
// offsets -3 to 3 and keeps squares up to 6.25: (2, 1) is in at 5, (2, 2) is out at 8.
void Rival::_look(Vec2 tp, double radius) const {
    if (!std::isfinite(tp.x) || !std::isfinite(tp.y) || !std::isfinite(radius) || radius < 0.0) return;
    const int side = map.size;
    const int r = std::min(int(std::ceil(radius)), side);
    const int cx = int(std::lround(std::clamp(tp.x, -1.0f, float(side))));
    const int cy = int(std::lround(std::clamp(tp.y, -1.0f, float(side))));
    const double r2 = radius * radius;
    for (int dy = -r; dy <= r; ++dy) {
        const int y = cy + dy;
        if (y < 0 || y >= side) continue;
        uint8_t* row = _sight.data() + size_t(y) * size_t(side);
        for (int dx = -r; dx <= r; ++dx) {
            const int x = cx + dx;
            if (x >= 0 && x < side && dx * dx + dy * dy <= r2) row[x] = 1;
        }
    }
}

}  // namespace quill
