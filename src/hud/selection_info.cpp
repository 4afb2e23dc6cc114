/*
 * Turns the current selection into the strings, icon key and bar values of a card. `of` tries its
 * cases in a fixed order: one unit, several units, a resource, a building, then the village
 * summary; the first match fills the result and returns. A bar stays off unless its setter
 * switches it on, and the body of a building comes from a chain of tests on its state, its kind
 * and its definition. Format strings are translated before their values are put in.
 */
#include "hud/selection_info.h"

#include <algorithm>
#include <cmath>

#include "core/defs.h"
#include "core/rules.h"
#include "core/tech_state.h"
#include "engine/format.h"
#include "hud/controller.h"
#include "lang/lang.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/relic.h"
#include "units/res_node.h"
#include "units/unit_orders.h"
#include "units/villager.h"

namespace quill {

namespace {

// The English text is the lookup key, so rewording a literal in this file also changes which
// translation is asked for. A translated format has to accept the same arguments as the English
// one.
std::string tr(std::string_view english) { return Lang::instance().t(english); }

// Truncates instead of rounding: 0.999 gives 99, so 100 appears when the work is really complete.
int64_t percent(double f) { return int64_t(std::clamp(f, 0.0, 1.0) * 100.0); }

// Changes ASCII letters alone. The first byte of a multi-byte UTF-8 letter lies outside a to z and
// passes through untouched.
std::string upper_first(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
    return s;
}

// A definition without a name falls back to the raw kind, so the title is not blank for lack of a
// name.
std::string unit_name(const Mob& m) { return m.def.name.empty() ? m.kind : tr(m.def.name); }

}  // namespace

// Health is rounded up, so a unit with 0.3 of 40 points left reads "1 / 40" and not "0 / 40" while
// it still lives.
void SelectionInfo::set_health(double h, double m) {
    health = true;
    hp = h;
    max_hp = m;
    health_text = Format::of("%d / %d", int64_t(std::ceil(h)), int64_t(m));
}

// The three cases exclude one another, and their order is the priority: a building that researches
// while units wait in its queue shows the research. With none of them the progress flag stays
// false and the bar is not wanted.
void SelectionInfo::set_progress(const GameMap& map, const Building& b) {
    if (!b.done) {
        progress = true;
        fraction = b.progress();
        progress_text = Format::of(tr("Under construction %d%%"), percent(fraction));
    } else if (b.res_tech >= 0) {
        const double total = map.tech.time_of(b.res_tech);
        progress = true;
        // A total time of zero counts as finished, which avoids a division by zero; the training
        // case below does the same.
        fraction = total > 0.0 ? b.res_t / total : 1.0;
        const TechRow* row = map.tech.rules().tech(b.res_tech);
        // An id that has no row in the rules is shown as its number.
        progress_text = Format::of(tr("Researching %s %d%%"), row ? row->name : std::to_string(b.res_tech),
                                   percent(fraction));
    } else if (!b.queue.empty()) {
        const Economy::UnitInfo info = map.unit_info(b.queue.front());
        progress = true;
        fraction = info.time > 0.0 ? b.qt / info.time : 1.0;
        progress_text = Format::of(tr("Training %s %d%%"), info.name, percent(fraction));
        // The front entry is the one in training, so it is left out of the count: a queue of 4
        // adds "(+3 queued)".
        if (b.queue.size() > 1) progress_text += Format::of(tr("  (+%d queued)"), int64_t(b.queue.size() - 1));
    }
    // `percent` clamps just its own copy. The card multiplies the bar's width by this value, so it
    // must lie between 0 and 1 too.
    fraction = std::clamp(fraction, 0.0, 1.0);
}

SelectionInfo SelectionInfo::of(const GameMap& map, const Controller& c) {
    SelectionInfo out;
    std::vector<const Mob*> units;
    for (const Ref<Mob>& m : c.sel_units) {
        // Entries that fail the check drop out before counting, so a group of three with one valid
        // unit left gets the card of a single unit.
        if (MapObject::valid(m)) units.push_back(m.get());
    }
    if (units.size() == 1) {
        const Mob& m = *units[0];
        out.title = unit_name(m);
        out.set_health(m.hp, m.max_hp);
        const auto* v = dynamic_cast<const Villager*>(&m);
        const UnitOrders* o = Controller::orders_of(m);
        // Covers both a unit without orders and orders with an empty status, so the sentences
        // below have a word to insert.
        const std::string status = o && !o->status_text().empty() ? o->status_text() : tr("idle");
        if (v) {
            out.icon = "u:villager";
            out.body = upper_first(v->status_text());
        } else if (Controller::is_fishing_ship(m)) {
            out.icon = "u:" + m.kind;
            out.body = Format::of(tr("Fishing ship, %s.\nTap a school of fish to fish it, or open water to sail."),
                                  status);
        } else if (o && o->heals()) {
            out.icon = "u:" + m.kind;
            out.body = Format::of(tr("Monk, %s.\nHeals the wounded by himself. Tap an enemy to convert it, a relic to "
                                     "carry it, then your Monastery."),
                                  status);
        } else {
            // An empty key means no picture: the card clears its icon slot for units of other
            // teams and for units that are not soldiers.
            out.icon = m.team == 0 && Controller::is_soldier(m) ? "u:" + m.kind : "";
            out.body = tr("Tap an enemy to attack, or the ground to move.");
        }
        return out;
    }
    if (units.size() > 1) {
        int64_t soldiers = 0;
        for (const Mob* m : units) soldiers += Controller::is_soldier(*m) ? 1 : 0;
        out.title = Format::of(tr("%d units"), int64_t(units.size()));
        out.icon = "g:villager";
        out.body = Format::of(tr("%d villagers, %d soldiers.\nTap the ground to move, a resource or building site to "
                                 "work, an enemy to attack."),
                              int64_t(units.size()) - soldiers, soldiers);
        return out;
    }
    // Reached when no valid unit is selected; units take precedence over a resource, and a
    // resource over a building.
    if (const ResNode* r = c.sel_res.get(); MapObject::valid(r)) {
        out.title = tr(r->label());
        out.icon = "g:" + r->kind;
        out.body = Format::of(tr("%d %s left.\nSelect a villager, then tap it to gather."), int64_t(r->amount),
                              tr(r->kind));
        return out;
    }
    if (const Building* b = c.sel_b.get(); MapObject::valid(b)) {
        out.title = b->title();
        // Level and age are part of the key, so an upgrade or a new age changes it and makes the
        // card build a new picture. A level 1 house in age 0 gives "b:house:1:0".
        out.icon = "b:" + b->kind + ":" + std::to_string(b->level) + ":" + std::to_string(map.tech.age());
        out.set_health(b->hp, b->max_hp);
        out.set_progress(map, *b);
        out.body = building_text(map, *b);
        return out;
    }
    out.title = tr("Your village");
    out.icon = "g:pop";
    out.body = village_text(map);
    return out;
}

// The order of the tests matters. Unfinished and fallow states come before the texts by kind, and
// the two cases read from the definition come last, for kinds that were not named earlier. A
// building that matches nothing gets an empty body.
std::string SelectionInfo::building_text(const GameMap& map, const Building& b) {
    const std::string& k = b.kind;
    if (!b.done) return tr(b.reseeding ? "Send a villager to sow it again." : "Send villagers to build it.");
    if (b.is_fallow()) {
        // The price and time are the rules' own, not the standard ones.
        const Defs::Building* farm = Defs::building("farm");
        // Stays 0 when the farm has no definition or its cost has no wood entry.
        int64_t wood = 0;
        if (farm) {
            auto it = farm->cost.find("wood");
            if (it != farm->cost.end()) wood = it->second;
        }
        const int64_t seconds = farm ? int64_t(std::lround(farm->time)) : 0;
        return Format::of(tr("The farm is exhausted. Sow it again for %d wood (%d seconds), or queue reseeds at the "
                             "Mill."),
                          wood, seconds);
    }
    if (k == "gate") {
        return Format::of(tr("Your units walk through it, enemies must break it down. %s"),
                          tr(b.locked ? "Locked: shut for everybody." : "Lock it to keep your own units in."));
    }
    if (k == "farm") return Format::of(tr("%d food left."), int64_t(b.food));
    // A mill without queued reseeds falls through to the definition cases below.
    if (k == "mill" && b.reseeds > 0) {
        return Format::of(tr("%d reseeds are queued: a farm that runs out near it is sown again at once."),
                          int64_t(b.reseeds));
    }
    if (k == "dock") {
        return tr("Trains fishing ships and warships; fishing ships bring their catch here. Research shipbuilding "
                  "here.");
    }
    if (k == "barracks" || k == "archery_range" || k == "stable") return tr("Trains soldiers. Research upgrades here.");
    if (k == "blacksmith") return tr("Attack and armor upgrades for your soldiers.");
    if (k == "university") return tr("Tower and wall upgrades.");
    if (k == "house") return Format::of(tr("Houses %d villagers."), int64_t(b.pop_value()));
    if (k == "tc") {
        // Keeps the index inside the name table: with four names, an age of 4 would read entry 3.
        const size_t age = size_t(std::clamp(map.tech.age(), 0, int(Rules::AGE_NAMES.size()) - 1));
        return Format::of(tr("%s. Houses %d. Research ages and economy technologies here."), tr(Rules::AGE_NAMES[age]),
                          int64_t(b.pop_value()));
    }
    if (k == "monastery") {
        std::string text = tr("Trains monks, who heal and convert. Research faith and healing here. A monk can bring "
                              "a relic: it pays gold while it stays.");
        int64_t n = 0;
        // Empty references in the list are not counted. Two relics give 2 * 0.75, shown as "+1.5
        // gold per second".
        for (const Ref<Relic>& r : b.relics) n += r ? 1 : 0;
        if (n > 0) text += Format::of(tr("\nRelics inside: %d, +%.1f gold per second."), n, double(n) * RELIC_GOLD);
        return text;
    }
    if (k == "siege_workshop") return tr("Rams, mangonels and other siege. Research upgrades here.");
    if (k == "market") return tr("Trade resources for gold and research commerce.");
    const Defs::Building* def = b.def();
    if (def && def->shoots) {
        const int shots = Defs::tower_shots(b.current_uid());
        // Singular and plural are two complete strings, so a translation can word them
        // independently.
        return Format::of(tr(shots == 1 ? "%d arrow per volley, range %d." : "%d arrows per volley, range %d."),
                          int64_t(shots), int64_t(b.range_t));
    }
    // Joins the translated names with a translated " and ": wood and gold become "wood and gold",
    // and a third name would add another " and ".
    if (def && !def->drop.empty()) {
        std::string res;
        for (size_t i = 0; i < def->drop.size(); ++i) {
            if (i > 0) res += tr(" and ");
            res += tr(def->drop[i]);
        }
        return Format::of(tr("Drop-off for %s. Research better tools here."), res);
    }
    return {};
}

// Chosen by game time, so the hint lasts longer in real time if the game clock stands still. At
// exactly HINT_UNTIL the counts take over.
std::string SelectionInfo::village_text(const GameMap& map) {
    if (map.game_time < HINT_UNTIL) {
        return tr("Tap a villager, then a tree, bush, mine or the ground.\nDrag to scroll, pinch to zoom. Double-tap "
                  "and draw a loop round units to select them. Build a Barracks and Towers before the raids.");
    }
    int64_t villagers = 0, others = 0, buildings = 0;
    for (const Ref<Mob>& m : map.mobs) {
        if (!MapObject::valid(m) || m->team != 0) continue;
        (Controller::is_villager(*m) ? villagers : others) += 1;
    }
    for (const Ref<MapBuilding>& b : map.buildings) buildings += MapObject::valid(b) && b->done ? 1 : 0;
    return Format::of(tr("%d villagers, %d soldiers, %d buildings."), villagers, others, buildings);
}

}  // namespace quill
