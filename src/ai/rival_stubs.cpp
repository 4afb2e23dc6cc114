// Stand-ins for the computer player's training, research and defence.
#include <algorithm>
#include <cmath>

#include "ai/rival.h"
#include "core/rules.h"
#include "units/foe_villager.h"
#include "units/game_map.h"
#include "units/map_building.h"

namespace quill {

double Rival::train_time(std::string_view kind) const {
    // Negative times become 0, and so do infinite or NaN ones.
    const double t = map.unit_info(kind).time / Rules::GAME_SPEED;
    return std::isfinite(t) ? std::max(t, 0.0) : 0.0;
}

Mob* Rival::spawn(MapBuilding& at, std::string_view kind) {
    // The search for a free cell starts diagonally past the building's far corner, outside its
    // footprint.
    const Vec2i corner{at.origin.x + at.bsize, at.origin.y + at.bsize};
    const Vec2i c = map.free_cell_near(corner, SPAWN_R);
    return map.make_unit(kind, seat, Vec2{float(c.x), float(c.y)});
}

void Rival::finish_research(MapBuilding& at, int tech) {
    (void)at;
    if (_tech) _tech->research(tech);
}

void Rival::on_attacked(MapBuilding& b, MapObject& attacker) {
    (void)b;
    // Villagers respond only when civilian defence is on and the attacker is hostile to this seat.
    if (!civilian_defense || !map.hostile(attacker.team, seat)) return;
    for (const Ref<Mob>& ref : villagers) {
        auto* v = dynamic_cast<FoeVillager*>(ref.get());
        // The distance runs from villager to attacker, not to the building hit: offsets of 3 and 4
        // give 5 and he fights, while 5 and 5 give about 7.1 and he does not.
        if (v && v->alive && std::hypot(double(v->tp.x - attacker.tp.x), double(v->tp.y - attacker.tp.y)) <= 6.0) {
            v->fight_back(attacker);
        }
    }
}

}  // namespace quill
