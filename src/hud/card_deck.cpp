/*
 * Turns the current selection into a list of CommandCard values. cards() is the entry point: it
 * returns nothing while a building is being placed, and otherwise appends the cards of a finished
 * building, the ground-attack cards and the build tab's cards in that order. Card actions hold a
 * reference to the controller, so it must outlive the cards. signature and page_key give strings
 * to compare between refreshes, while per_page and page_count do the paging arithmetic without
 * touching the map.
 */
#include "hud/card_deck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/rules.h"
#include "core/tech_state.h"
#include "engine/format.h"
#include "hud/controller.h"
#include "lang/lang.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/unit_orders.h"

namespace quill {

namespace {

std::string tr(std::string_view english) { return Lang::instance().t(english); }

constexpr Color TRAIN_FILL{0.3f, 0.26f, 0.14f, 1.0f};
constexpr Color TRADE_FILL{0.34f, 0.3f, 0.1f, 1.0f};
constexpr Color FARM_FILL{0.3f, 0.34f, 0.14f, 1.0f};
constexpr Color GATE_FILL{0.3f, 0.22f, 0.12f, 1.0f};
constexpr Color REPAIR_FILL{0.18f, 0.3f, 0.4f, 1.0f};
constexpr Color GROUND_FILL{0.42f, 0.25f, 0.1f, 1.0f};
constexpr Color STOP_FILL{0.4f, 0.15f, 0.12f, 1.0f};
constexpr Color LOCKED_FILL{0.2f, 0.17f, 0.13f, 1.0f};
constexpr Color GOOD{0.5f, 0.9f, 0.45f, 1.0f};
constexpr Color PALE_BLUE{0.7f, 0.85f, 1.0f, 1.0f};
constexpr float LOCKED_OPACITY = 0.55f;

// Kinds whose finished building shows neither tabs nor building cards.
constexpr std::array<std::string_view, 15> NO_TABS = {"tower",       "castle",         "barracks",   "archery_range",
                                                      "stable",      "siege_workshop", "blacksmith", "university",
                                                      "monastery",   "market",         "dock",       "house",
                                                      "lumber_camp", "mining_camp",    "mill"};
// Kinds left out of the tabs while a town centre is selected.
constexpr std::array<std::string_view, 13> NOT_WITH_TC = {
    "lumber_camp", "mining_camp", "mill",      "barracks", "archery_range", "stable", "siege_workshop",
    "blacksmith",  "university",  "monastery", "market",   "castle",        "dock"};

// A linear search, which is enough for lists this short; the comparison is on the whole name.
template <size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view kind) {
    return std::find(list.begin(), list.end(), kind) != list.end();
}

// A missing farm definition gives a default cost, so the reseed cards can still be built.
Defs::ResCost food_of(const Defs::Building* farm) { return farm ? farm->cost : Defs::ResCost{}; }

}  // namespace

// The lists are built on the first call and live until the program ends, so the returned reference
// stays valid. An out-of-range tab is clamped: -1 gives the first tab and 7 the last.
const std::vector<std::string_view>& CardDeck::tab_kinds(int tab) {
    static const std::vector<std::string_view> tabs[TABS] = {
        {"house", "farm", "lumber_camp", "mining_camp", "mill", "dock", "market", "wonder", "tc"},
        {"barracks", "archery_range", "stable", "siege_workshop", "monastery", "blacksmith"},
        {"tower", "wall", "gate", "castle", "university"},
    };
    return tabs[std::clamp(tab, 0, TABS - 1)];
}

// With a town centre the first tab shrinks from nine kinds to house, farm, wonder and tc, the
// second becomes empty, and the third keeps tower, wall and gate.
std::vector<std::string_view> CardDeck::shown_kinds(int tab, bool town_centre) {
    std::vector<std::string_view> out;
    for (std::string_view k : tab_kinds(tab)) {
        if (!town_centre || !among(NOT_WITH_TC, k)) out.push_back(k);
    }
    return out;
}

// With no valid building selected, or one still under construction, the tabs show. A finished
// building hides them only if its kind is in NO_TABS, so tc, farm, wall, gate and wonder keep
// them.
bool CardDeck::shows_build_tabs(const Controller& c) {
    if (!c.placing.empty()) return false;
    const Building* b = c.sel_b.get();
    if (!MapObject::valid(b) || !b->done) return true;
    return !among(NO_TABS, b->kind);
}

std::vector<CommandCard> CardDeck::cards(GameMap& map, Controller& c, int build_tab) {
    std::vector<CommandCard> out;
    if (!c.placing.empty()) return out;
    Building* b = c.sel_b.get();
    // An unfinished building offers none of its own cards, but the build tab below may still
    // appear.
    if (MapObject::valid(b) && b->done) building_cards(map, c, *b, out);

    if (!c.ground_capable().empty()) {
        CommandCard card;
        card.id = "ground";
        card.icon = "g:swords";
        card.icon_tint = {1.0f, 0.8f, 0.45f, 1.0f};
        card.title = tr("Attack ground");
        card.sub = tr(c.ground_mode ? "now tap the spot" : "tap the spot to throw at");
        card.fill = GROUND_FILL;
        card.action = [&c] { c.start_ground_mode(); };
        out.push_back(std::move(card));
    }
    // One selected soldier that is attacking the ground is enough for the stop card. orders_of can
    // give null, so it is tested before use.
    bool throwing = false;
    for (Mob* s : c.selected_soldiers()) {
        const UnitOrders* o = Controller::orders_of(*s);
        throwing = throwing || (o && o->attacking_ground());
    }
    if (throwing) {
        CommandCard card;
        card.id = "stop";
        card.icon = "g:cross";
        card.icon_tint = {1.0f, 0.6f, 0.5f, 1.0f};
        card.title = tr("Stop");
        card.sub = tr("stop throwing");
        card.fill = STOP_FILL;
        card.action = [&c] { c.stop_ground(); };
        out.push_back(std::move(card));
    }

    if (!shows_build_tabs(c)) return out;
    // This does not ask whether the building is done, so a town centre under construction also
    // gets the shorter list.
    const bool tc = MapObject::valid(b) && b->kind == "tc";
    std::vector<CommandCard> open, locked;
    for (std::string_view kind : shown_kinds(build_tab, tc)) {
        const Defs::Building* def = Defs::building(kind);
        // A kind without a definition is left out, since its title and cost come from there.
        if (!def) continue;
        const Refusal lock = Defs::lock_reason(map.tech, kind);
        CommandCard card;
        card.id = "build:" + std::string(kind);
        card.icon = "b:" + std::string(kind);
        card.title = def->name;
        // The action runs long after this loop has ended, so it keeps its own copy of the kind.
        const std::string k(kind);
        card.action = [&c, k] { c.start_place(k); };
        // A locked card shows the reason in place of a cost, and it keeps its action.
        if (lock.refused()) {
            card.sub = Lang::instance().text(lock);
            card.fill = LOCKED_FILL;
            card.opacity = LOCKED_OPACITY;
            locked.push_back(std::move(card));
        } else {
            card.cost = def->cost;
            card.fill = GATE_FILL;
            open.push_back(std::move(card));
        }
    }
    // Two lists keep the tab's order within each group. If barracks is locked and stable is open,
    // stable comes first although the tab lists it later.
    for (CommandCard& card : open) out.push_back(std::move(card));
    for (CommandCard& card : locked) out.push_back(std::move(card));
    return out;
}

// Appends in a fixed order: training, trade, reseeding, technologies, gate lock, repair. The tests
// are independent, so one building can get several groups. The caller has already checked that b
// is valid and done.
void CardDeck::building_cards(GameMap& map, Controller& c, Building& b, std::vector<CommandCard>& out) {
    const Defs::Building* def = b.def();
    if (def && def->trains) {
        for (const std::string& kind : b.train_list()) {
            const Economy::UnitInfo info = map.unit_info(kind);
            CommandCard card;
            card.id = "train:" + kind;
            card.icon = "u:" + kind;
            card.title = Format::of(tr("Train %s"), info.name);
            card.cost = info.cost;
            card.fill = TRAIN_FILL;
            card.action = [&c, kind] { c.train(kind); };
            out.push_back(std::move(card));
        }
    }
    if (b.kind == "market") {
        CommandCard card;
        card.id = "trade";
        card.icon = "g:gold";
        card.title = tr("Trade");
        card.sub = tr("buy and sell");
        card.fill = TRADE_FILL;
        // The market dialog is the display's; it fills the action in.
        out.push_back(std::move(card));
    }
    const Defs::Building* farm = Defs::building("farm");
    // Queueing here is separate from the reseed card below, which depends on the building itself
    // being fallow.
    if (b.kind == "mill" || b.kind == "tc") {
        CommandCard card;
        card.id = "queue_reseed";
        card.icon = "b:farm";
        card.title = tr("Queue reseed");
        card.sub = Format::of(tr("%d queued"), int64_t(b.reseeds));
        card.cost = food_of(farm);
        card.fill = FARM_FILL;
        card.action = [&c] { c.queue_reseed_selected(); };
        out.push_back(std::move(card));
    }
    if (b.is_fallow()) {
        CommandCard card;
        card.id = "reseed";
        card.icon = "b:farm";
        card.title = tr("Reseed");
        card.sub = tr("sow it again");
        card.cost = food_of(farm);
        card.fill = FARM_FILL;
        card.action = [&c] { c.reseed_selected(); };
        out.push_back(std::move(card));
    }
    for (int tech : map.tech_cards(b)) out.push_back(tech_card(map, c, tech));
    if (b.kind == "gate") {
        CommandCard card;
        // The id changes with the state as well as the text, so the locked and unlocked cards are
        // distinct to whoever looks them up by id.
        card.id = b.locked ? "unlock" : "lock";
        card.icon = b.locked ? "g:villagers" : "g:repair";
        card.icon_tint = PALE_BLUE;
        card.title = tr(b.locked ? "Unlock" : "Lock");
        card.sub = tr(b.locked ? "open for your units" : "shut to everybody");
        card.fill = GATE_FILL;
        card.action = [&c] { c.toggle_gate_lock(); };
        out.push_back(std::move(card));
    }
    // The slack keeps tiny fractions of damage from raising a card: with a maximum of 100, 99.6
    // shows none and 99.4 does. signature uses the same test, and the two must stay alike or the
    // card could appear without a rebuild.
    if (b.hp < b.max_hp - REPAIR_SLACK) {
        CommandCard card;
        card.id = "repair";
        card.icon = "g:repair";
        card.icon_tint = PALE_BLUE;
        card.title = tr("Repair");
        // The guard avoids dividing by a zero maximum. The percentage is cut, not rounded, so 1999
        // of 2000 reads 99% and a damaged building does not read 100%.
        const double share = b.max_hp > 0.0 ? b.hp / b.max_hp : 1.0;
        card.sub = Format::of(tr("%d%% health"), int64_t(share * 100.0));
        card.fill = REPAIR_FILL;
        card.action = [&c] { c.repair_selected(); };
        out.push_back(std::move(card));
    }
}

// Age technologies get a picture key with an untinted icon; others share one green arrow. A
// technology without a row is titled by its number.
CommandCard CardDeck::tech_card(GameMap& map, Controller& c, int tech) {
    CommandCard card;
    card.id = "tech:" + std::to_string(tech);
    const bool age = std::find(Rules::AGE_TECHS.begin(), Rules::AGE_TECHS.end(), tech) != Rules::AGE_TECHS.end();
    card.icon = age ? "t:" + std::to_string(tech) : "g:up";
    card.icon_tint = age ? Color{1.0f, 1.0f, 1.0f, 1.0f} : GOOD;
    const TechRow* row = map.tech.rules().tech(tech);
    card.title = row ? row->name : std::to_string(tech);
    card.action = [&c, tech] { c.research(tech); };
    if (map.tech.can_research(tech)) {
        // Divides the research time by the game speed and rounds to whole seconds, halves upward:
        // if the speed were 2, a time of 45 would read 23.
        card.sub = Format::of(tr("%d s"), int64_t(std::lround(map.tech.time_of(tech) / Rules::GAME_SPEED)));
        card.cost = Defs::name_cost(map.tech.cost_of(tech));
        card.fill = TRADE_FILL;
    } else {
        card.sub = Lang::instance().text(Defs::tech_lock_reason(map.tech, tech));
        card.fill = LOCKED_FILL;
        card.opacity = LOCKED_OPACITY;
    }
    return card;
}

// Joins the state that the building's cards depend on, so equal strings mean no rebuild is needed
// on its account. The bar after each part keeps neighbours apart: 1 and 12 differ from 11 and 2.
// Hit points enter only as the repair test, so most damage leaves the string alone. A new field
// that changes a building's cards has to be added here.
std::string CardDeck::signature(const GameMap& map, const Controller& c) {
    const Building* b = c.sel_b.get();
    if (!MapObject::valid(b)) return "t" + std::to_string(map.tech.generation());
    const auto part = [](auto v) { return std::to_string(v) + "|"; };
    // The address only tells buildings apart within this run; it is not an id to store.
    return part(reinterpret_cast<uintptr_t>(b)) + part(b->level) + part(b->done) +
           part(b->hp < b->max_hp - REPAIR_SLACK) + part(b->train_list().size()) + part(map.tech.generation()) +
           part(b->res_tech) + part(b->kind == "gate" && b->locked) + part(b->reseeds) + part(b->is_fallow());
}

std::string CardDeck::page_key(const Controller& c, int build_tab) {
    const Building* b = c.sel_b.get();
    // Zero stands for no building, so the third tab with nothing selected gives "0:2".
    const uintptr_t id = MapObject::valid(b) ? reinterpret_cast<uintptr_t>(b) : 0;
    return std::to_string(id) + ":" + std::to_string(build_tab);
}

// Before layout there is no usable width, so a fixed count is returned; the negated tests catch
// NaN too.
int CardDeck::per_page(float strip_width, float s) {
    if (!(strip_width > CARD_GAP)) return UNLAID_PER_PAGE;
    const float step = CARD_STEP * s;
    if (!(step > 0.0f)) return UNLAID_PER_PAGE;
    // The last card needs no gap after it, so one gap is added to the width first. At scale 1, a
    // width of 830 gives 840 / 210 = 4 cards, while 829 gives 3. A strip narrower than one card
    // still shows one.
    return std::max(1, int(std::floor((strip_width + CARD_GAP * s) / step)));
}

// Rounds up: 9 cards at 4 a page give (9 + 3) / 4 = 3 pages. No cards still count as one page, and
// a page size below 1 is taken as 1.
int CardDeck::page_count(int cards, int per) { return std::max(1, (cards + std::max(per, 1) - 1) / std::max(per, 1)); }

}  // namespace quill
