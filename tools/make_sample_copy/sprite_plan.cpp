/*
 * Builds the ordered list of sprite jobs for a set of rules, deciding for each identifier which
 * picture it shows and how it is encoded. Planner works in four passes: sprites known by number,
 * the graphics that units and buildings point at, graphics no unit reached, and terrains. Each
 * pass ends in add(), which keeps the first job for a target and identifier and drops later ones,
 * so the order of the passes decides which picture wins. Unit names become pictures through the
 * looks() table, with fallbacks by word and class. Nothing is drawn here; the jobs only describe
 * the work.
 */
#include "make_sample_copy/sprite_plan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

namespace quill {

namespace {

using Kind = ArtKind;
using Action = ArtAction;
using Target = SpriteJob::Target;

// The picture chosen for a unit name. Table rows fill the fields in order, so {Kind::Knight, 3, 2}
// means tier 3 and variant 2, and fields left out take their defaults. Reordering the fields would
// change what the rows mean.
struct Look {
    Kind kind;
    int tier = 0;
    // Tells apart units that share a kind; the Swordsman rows use variants up to 10.
    int variant = 0;
    // Becomes the action of the unit's idle graphic, so a row with Decay shows remains where
    // others show a standing figure.
    Action action = Action::Idle;  // for remains: DECAY
    // Only the rubble fallback sets this. For buildings, unit() replaces it with a size taken from
    // the radius.
    int size = 1;
};

// What each named unit of the rules looks like. "Elite " in front of a
// listed name raises the tier by one.
const std::map<std::string_view, Look>& looks() {
    // Built once on first use. The keys are views of string literals, which live as long as the
    // program, so no row needs to own its name.
    static const std::map<std::string_view, Look> TABLE = {
        {"Militia", {Kind::Swordsman, 0}},
        {"Man-at-Arms", {Kind::Swordsman, 1}},
        {"Long Swordsman", {Kind::Swordsman, 2}},
        {"Two-Handed Swordsman", {Kind::TwoHanded, 2}},
        {"Champion", {Kind::TwoHanded, 3}},
        {"Spearman", {Kind::Spearman, 0}},
        {"Pikeman", {Kind::Spearman, 1}},
        {"Halberdier", {Kind::Spearman, 2}},
        {"Eagle Warrior", {Kind::Spearman, 1, 1}},
        {"Archer", {Kind::Archer, 0}},
        {"Crossbowman", {Kind::Crossbowman, 1}},
        {"Arbalest", {Kind::Crossbowman, 2}},
        {"Skirmisher", {Kind::Skirmisher, 0}},
        {"Cavalry Archer", {Kind::HorseArcher, 0}},
        {"Heavy Cavalry Archer", {Kind::HorseArcher, 2}},
        {"Hand Cannoneer", {Kind::Gunner, 1}},
        {"Scout Cavalry", {Kind::Scout, 0}},
        {"Light Cavalry", {Kind::Scout, 1}},
        {"Hussar", {Kind::Scout, 2}},
        {"Knight", {Kind::Knight, 1}},
        {"Cavalier", {Kind::Knight, 2}},
        {"Paladin", {Kind::Knight, 3}},
        {"Camel", {Kind::CamelRider, 0}},
        {"Heavy Camel", {Kind::CamelRider, 2}},
        {"Battering Ram", {Kind::Ram, 0}},
        {"Capped Ram", {Kind::Ram, 1}},
        {"Siege Ram", {Kind::Ram, 2}},
        {"Mangonel", {Kind::Mangonel, 0}},
        {"Onager", {Kind::Mangonel, 1}},
        {"Siege Onager", {Kind::Mangonel, 2}},
        {"Scorpion", {Kind::Scorpion, 0}},
        {"Heavy Scorpion", {Kind::Scorpion, 1}},
        {"Bombard Cannon", {Kind::Bombard, 0}},
        {"Trebuchet (Packed)", {Kind::Trebuchet, 0, 1}},
        {"Trebuchet", {Kind::Trebuchet, 0}},
        {"Petard", {Kind::Swordsman, 0, 2}},
        {"Galley", {Kind::Galley, 0}},
        {"War Galley", {Kind::Galley, 1}},
        {"Galleon", {Kind::Galley, 2}},
        {"Fire Ship", {Kind::FireShip, 0}},
        {"Fast Fire Ship", {Kind::FireShip, 1}},
        {"Demolition Ship", {Kind::DemolitionShip, 0}},
        {"Heavy Demolition Ship", {Kind::DemolitionShip, 1}},
        {"Cannon Galleon", {Kind::CannonGalleon, 0}},
        {"Longboat", {Kind::Galley, 0, 1}},
        {"Turtle Ship", {Kind::CannonGalleon, 1, 2}},
        {"Fishing Ship", {Kind::FishingShip, 0}},
        {"Trade Cog", {Kind::TradeCog, 0}},
        {"Transport Ship", {Kind::TransportShip, 0}},
        {"Trade Cart", {Kind::TradeCart, 0}},
        {"Supply Cart", {Kind::TradeCart, 0, 1}},
        {"Monk", {Kind::Monk, 0}},
        {"Missionary", {Kind::Monk, 0, 1}},
        {"Monk with Relic", {Kind::Monk, 0, 2}},
        {"King", {Kind::King, 0}},
        {"Saboteur", {Kind::Swordsman, 0, 3}},
        {"Infiltrator", {Kind::Swordsman, 1, 4}},
        {"Longbowman", {Kind::Archer, 1, 2}},
        {"Throwing Axeman", {Kind::Swordsman, 1, 5}},
        {"Huskarl", {Kind::Swordsman, 2, 6}},
        {"Teutonic Knight", {Kind::TwoHanded, 3, 1}},
        {"Samurai", {Kind::Swordsman, 2, 7}},
        {"Chu Ko Nu", {Kind::Crossbowman, 1, 1}},
        {"Cataphract", {Kind::Knight, 2, 1}},
        {"War Elephant", {Kind::Knight, 3, 2}},
        {"Mameluke", {Kind::CamelRider, 1, 1}},
        {"Janissary", {Kind::Gunner, 2, 1}},
        {"Berserk", {Kind::Swordsman, 1, 8}},
        {"Mangudai", {Kind::HorseArcher, 1, 1}},
        {"Woad Raider", {Kind::Swordsman, 0, 9}},
        {"Conquistador", {Kind::HorseArcher, 2, 2}},
        {"Jaguar Warrior", {Kind::Swordsman, 2, 10}},
        {"Plumed Archer", {Kind::Archer, 2, 1}},
        {"Tarkan", {Kind::Knight, 1, 3}},
        {"War Wagon", {Kind::TradeCart, 1, 2}},
        // Animals.
        {"Wolf", {Kind::Wolf, 0}},
        {"Jaguar", {Kind::Wolf, 0, 1}},
        {"Wild Boar", {Kind::Boar, 0}},
        {"Javelina", {Kind::Boar, 0, 1}},
        {"Deer", {Kind::Deer, 0}},
        {"Hawk", {Kind::Deer, 0, 2}},
        {"Sheep", {Kind::Sheep, 0}},
        {"Turkey", {Kind::Sheep, 0, 1}},
        // Remains.
        {"Dead Villager", {Kind::Villager, 0, 0, Action::Decay}},
        {"Dead Soldier", {Kind::Swordsman, 0, 0, Action::Decay}},
        {"Dead Horse", {Kind::Horse, 0, 0, Action::Decay}},
        {"Shipwreck", {Kind::Galley, 0, 0, Action::Decay}},
        {"Dead Monk", {Kind::Monk, 0, 0, Action::Decay}},
        {"Deer (Dead)", {Kind::Deer, 0, 0, Action::Decay}},
        {"Wild Boar (Dead)", {Kind::Boar, 0, 0, Action::Decay}},
        {"Javelina (Dead)", {Kind::Boar, 0, 1, Action::Decay}},
        {"Sheep (Dead)", {Kind::Sheep, 0, 0, Action::Decay}},
        {"Turkey (Dead)", {Kind::Sheep, 0, 1, Action::Decay}},
        {"Wolf (Dead)", {Kind::Wolf, 0, 0, Action::Decay}},
        {"Jaguar (Dead)", {Kind::Wolf, 0, 1, Action::Decay}},
        // Nature.
        {"Forage Bush", {Kind::BerryBush}},
        {"Gold Mine", {Kind::GoldMine}},
        {"Stone Mine", {Kind::StoneMine}},
        {"Tree (Oak Forest)", {Kind::Oak}},
        {"Tree (Forest)", {Kind::Oak, 0, 1}},
        {"Tree (Palm Forest)", {Kind::Palm}},
        {"Tree (Pine Forest)", {Kind::Pine}},
        {"Shore Fish", {Kind::Fish, 0, 1}},
        {"Relic", {Kind::Relic}},
        // Buildings; the ages of the upgraded forms come from their identifiers.
        {"Town Center", {Kind::TownCenter}},
        {"Feudal Town Center", {Kind::TownCenter}},
        {"Castle Town Center", {Kind::TownCenter}},
        {"Imperial Town Center", {Kind::TownCenter}},
        {"House", {Kind::House}},
        {"Lumber Camp", {Kind::LumberCamp}},
        {"Mining Camp", {Kind::MiningCamp}},
        {"Mill", {Kind::Mill}},
        {"Farm", {Kind::Farm}},
        {"Fish Trap", {Kind::Farm, 0, 1}},
        {"Barracks", {Kind::Barracks}},
        {"Archery Range", {Kind::ArcheryRange}},
        {"Stable", {Kind::Stable}},
        {"Blacksmith", {Kind::Blacksmith}},
        {"Market", {Kind::Market}},
        {"University", {Kind::University}},
        {"Siege Workshop", {Kind::SiegeWorkshop}},
        {"Monastery", {Kind::Monastery}},
        {"Castle", {Kind::Castle}},
        {"Dock", {Kind::Dock}},
        {"Outpost", {Kind::Tower}},
        {"Watch Tower", {Kind::Tower}},
        {"Guard Tower", {Kind::Tower}},
        {"Keep", {Kind::Tower}},
        {"Bombard Tower", {Kind::Tower, 0, 1}},
        {"Palisade Wall", {Kind::Palisade}},
        {"Stone Wall", {Kind::Wall}},
        {"Fortified Wall", {Kind::Wall}},
        {"Gate", {Kind::Gate}},
        {"Wonder", {Kind::Wonder}},
    };
    return TABLE;
}

// Ages of the buildings that change with them.
int building_age(int id) {
    // Identifiers that are not listed give age 0, so only the later forms need an entry: 141 gives
    // 2 and 142 gives 3.
    static const std::map<int, int> AGES = {{71, 1},  {141, 2}, {142, 3}, {463, 1}, {464, 2}, {465, 3},
                                            {563, 1}, {564, 2}, {565, 3}, {585, 1}, {586, 2}, {587, 3},
                                            {129, 1}, {130, 2}, {131, 3}, {498, 2}, {79, 1},  {234, 2},
                                            {235, 3}, {236, 3}, {155, 3}, {490, 3}};
    auto it = AGES.find(id);
    return it == AGES.end() ? 0 : it->second;
}

// Fills the fields every job needs and leaves the rest of the ArtSpec at its defaults, so callers
// set tier, age, size, style or variant afterwards. A seed of 0 makes graphic() fall back to the
// sprite number; a job passed straight to add() keeps its seed as given.
ArtSpec request(Kind kind, Action action, int facings, int frames, uint32_t seed) {
    ArtSpec a;
    a.kind = kind;
    a.action = action;
    a.facings = facings;
    a.frames = frames;
    a.seed = seed;
    return a;
}

// A range test on the enum order: it holds as long as people and animals come first in ArtKind and
// Horse is the last of them.
bool person_or_animal(Kind k) { return k <= Kind::Horse; }

// Collects the jobs. The content passed in must outlive the planner, which keeps a reference to it
// and pointers into its graphics.
class Planner {
public:
    explicit Planner(const SampleContent& c) : _c(c) {
        // Units and parts refer to graphics by number, hence the index. If two graphics share an
        // identifier, the later one is kept.
        for (const SampleContent::Graphic& g : c.graphics) _graphics[g.id] = &g;
    }

    void add(Target target, uint32_t id, const ArtSpec& art, SlpWriter::Options options = {}, int pieces = 0,
             bool flag = false) {
        // The first job for a pair wins and repeats are dropped silently, which lets leftovers()
        // offer every graphic again. The target is part of the key, so identifier 0 can exist in
        // both the oak and the pine file.
        if (!_seen.emplace(std::make_pair(target, id), true).second) return;
        SpriteJob job;
        job.target = target;
        job.id = id;
        job.art = art;
        job.pieces = pieces;
        job.flag = flag;
        job.options = options;
        // People and animals get outline pixels. A flag job does not, because its art kind does
        // not describe what is drawn.
        job.outline = !flag && person_or_animal(art.kind);
        _jobs.push_back(std::move(job));
    }

    // A graphic of the rules and the parts drawn with it. `frames` overrides
    // the graphic's own count (construction sites keep three stages in a
    // one-frame graphic).
    void graphic(int id, ArtSpec art, int frames = 0, bool flag = false, int pieces = 0) {
        auto it = _graphics.find(id);
        // An unknown number, or a graphic without a sprite, adds nothing and its parts are not
        // followed. Callers can therefore pass the fields of a unit on without checking them.
        if (it == _graphics.end() || it->second->slp < 0) return;
        const SampleContent::Graphic& g = *it->second;
        art.frames = frames > 0 ? frames : std::max(1, g.frames);
        // Only half a turn is stored: 8 angles give 8 / 2 + 1 = 5 facings, 16 give 9, and 0 or 1
        // give a single one.
        art.facings = g.angles > 1 ? g.angles / 2 + 1 : 1;  // the game mirrors the rest
        // Set before the parts are copied from art, so they inherit the main sprite's seed and all
        // pieces are cut from the same picture. A seed chosen by the caller is kept.
        art.seed = art.seed ? art.seed : uint32_t(g.slp);
        // A graphic with parts is one picture cut into the main sprite and its parts.
        if (!g.deltas.empty()) pieces = int(g.deltas.size()) + 1;
        // With two deltas the picture is cut into three pieces: the main sprite keeps the caller's
        // variant, and the parts take variants 1 and 2.
        add(Target::Graphics, uint32_t(g.slp), art, {}, pieces, flag);
        for (std::size_t k = 0; k < g.deltas.size(); ++k) {
            ArtSpec part = art;
            part.variant = int(k) + 1;
            // Parts take the same path, so each uses its own frame and angle counts and has its
            // own deltas followed. The piece count handed down is replaced when the part has
            // deltas itself.
            graphic(g.deltas[k].graphic, part, 0, false, pieces);
        }
    }

    void fixed();
    void unit(const SampleContent::Unit& u);
    void leftovers();
    void terrains();
    // Call this last: it moves the list out of the planner.
    std::vector<SpriteJob> take() { return std::move(_jobs); }

private:
    const SampleContent& _c;
    std::map<int, const SampleContent::Graphic*> _graphics;
    // Acts as a set of the pairs already planned; the mapped value is not read.
    std::map<std::pair<Target, uint32_t>, bool> _seen;
    std::vector<SpriteJob> _jobs;
};

// Plans the sprites known by number. It runs first so that these pictures and frame counts hold
// against a unit that later points at the same sprite.
void Planner::fixed() {
    // Villagers: male and female sprite of each action, five facings.
    struct VillagerAction {
        Action action;
        int male;
        int female;
        int frames;
    };
    const VillagerAction VILLAGER[] = {{Action::Walk, 1484, 1392, 15},      {Action::Idle, 1479, 1388, 10},
                                       {Action::CarryWood, 1536, 1883, 15}, {Action::CarryStone, 1552, 1879, 15},
                                       {Action::CarryFood, 2592, 4602, 15}, {Action::Chop, 1545, 1884, 15},
                                       {Action::Mine, 1560, 1880, 15},      {Action::Forage, 2589, 2573, 15},
                                       {Action::Farm, 1512, 1876, 15},      {Action::Build, 1496, 1874, 15},
                                       {Action::Die, 1476, 1385, 10},       {Action::Hunt, 1518, 1421, 15},
                                       {Action::Fish, 3575, 3569, 15}};
    for (const VillagerAction& v : VILLAGER)
        for (int sex = 0; sex < 2; ++sex) {
            // The sprite number doubles as the seed, the same value graphic() falls back to.
            ArtSpec a = request(Kind::Villager, v.action, 5, v.frames, uint32_t(sex ? v.female : v.male));
            a.female = sex == 1;
            add(Target::Graphics, uint32_t(sex ? v.female : v.male), a);
        }
    // Soldiers and animals the base stage packs: walk, attack, stand, die (and run).
    struct Fighter {
        Kind kind;
        int tier;
        int walk, attack, stand, die, run;
    };
    const Fighter FIGHTERS[] = {
        {Kind::Swordsman, 0, 1048, 1038, 1044, 1041, -1}, {Kind::Archer, 0, 12, 2, 8, 5, -1},
        {Kind::TwoHanded, 2, 1185, 1175, 1181, 1178, -1}, {Kind::Crossbowman, 1, 1654, 1644, 1650, 1647, -1},
        {Kind::Spearman, 0, 997, 987, 993, 990, -1},      {Kind::Knight, 1, 673, 663, 669, 666, -1},
        {Kind::Wolf, 0, 1640, 1629, 1635, 1632, 1636},    {Kind::Boar, 0, 2559, 2555, 2557, 2556, 3577}};
    for (const Fighter& f : FIGHTERS) {
        const std::pair<Action, int> SETS[] = {{Action::Walk, f.walk},
                                               {Action::Attack, f.attack},
                                               {Action::Idle, f.stand},
                                               {Action::Die, f.die},
                                               {Action::Run, f.run}};
        for (const auto& [action, id] : SETS) {
            // Swordsman to Knight have no run sprite and yield four jobs each; Wolf and Boar yield
            // five.
            if (id < 0) continue;
            ArtSpec a = request(f.kind, action, 5, action == Action::Walk || action == Action::Run ? 15 : 10,
                                uint32_t(id));
            a.tier = f.tier;
            add(Target::Graphics, uint32_t(id), a);
        }
    }
    // Town Center ground of each age (two pieces in the last).
    const std::pair<int, int> PLAZAS[] = {{889, 0}, {892, 1}, {904, 2}, {916, 3}, {920, 3}};
    for (const auto& [id, age] : PLAZAS) {
        ArtSpec a = request(Kind::TcPlaza, Action::Idle, 1, 1, uint32_t(id));
        a.age = age;
        a.size = 4;
        // 920 is the second piece of the last age: it shares age 3 with 916 and differs only in
        // its variant and seed.
        a.variant = id == 920 ? 1 : 0;
        add(Target::Graphics, uint32_t(id), a);
    }
    // Sizes 1 to 4 take the consecutive numbers 236 to 239, with three frames for the stages of a
    // site.
    for (int size = 1; size <= 4; ++size) {
        ArtSpec a = request(Kind::Foundation, Action::Idle, 1, 3, uint32_t(235 + size));
        a.size = size;
        add(Target::Graphics, uint32_t(235 + size), a);
    }
    // Rubble 928 to 930 covers sizes 2 to 4, and 362 to 364 are the three fires. Counting up from
    // FireSmall needs the fire kinds to be neighbours in ArtKind.
    for (int k = 0; k < 3; ++k) {
        ArtSpec a = request(Kind::Rubble, Action::Idle, 1, 1, uint32_t(928 + k));
        a.size = k + 2;
        add(Target::Graphics, uint32_t(928 + k), a);
        add(Target::Graphics, uint32_t(362 + k),
            request(Kind(int(Kind::FireSmall) + k), Action::Idle, 1, 10, uint32_t(362 + k)));
    }
    add(Target::Graphics, 2098, request(Kind::Wall, Action::Idle, 1, 5, 2098));
    add(Target::Graphics, 1034, request(Kind::StoneMine, Action::Idle, 1, 7, 1034));
    add(Target::Graphics, 2560, request(Kind::BerryBush, Action::Idle, 1, 4, 2560));
    add(Target::Graphics, 4479, request(Kind::GoldMine, Action::Idle, 1, 7, 4479));
    add(Target::Graphics, 4500, request(Kind::Boulder, Action::Idle, 1, 10, 4500));
    add(Target::Graphics, 3812, request(Kind::Bolt, Action::Idle, 1, 10, 3812));
    add(Target::Graphics, 3803, request(Kind::Ball, Action::Idle, 1, 10, 3803));
    add(Target::Graphics, 416, request(Kind::Burst, Action::Idle, 1, 8, 416));
    // Counts in the byte after the command, and switches that draw nothing:
    // the command forms the other sprites do not need.
    SlpWriter::Options next_byte;
    next_byte.count_in_next_byte = true;
    add(Target::Graphics, SpritePlan::MARKER, request(Kind::Marker, Action::Idle, 1, 8, SpritePlan::MARKER), next_byte);
    SlpWriter::Options switches;
    switches.force = SlpCommand::ExtendedNoop;
    add(Target::Interface, SpritePlan::CURSOR, request(Kind::Cursor, Action::Idle, 1, 20, SpritePlan::CURSOR),
        switches);
    // Both trees use identifier 0, which the separate targets allow, so their seeds are given by
    // hand.
    add(Target::OakFile, 0, request(Kind::Oak, Action::Idle, 1, 14, 1));
    add(Target::PineFile, 0, request(Kind::Pine, Action::Idle, 1, 8, 2));
}

// Works in two steps: the name, or failing that the class, picks a Look, and then the unit type
// decides which graphics are planned. Two types return early; the rest go through the idle, move,
// attack and die slots.
void Planner::unit(const SampleContent::Unit& u) {
    // The full name is tried first, so a row that lists an elite form would keep its own tier.
    auto it = looks().find(u.name);
    int tier_up = 0;
    if (it == looks().end() && u.name.rfind("Elite ", 0) == 0) {
        // Skips the six characters of the prefix: "Elite Samurai" finds Samurai at tier 2 and ends
        // at tier 3. The raise also applies when the rest of the name is not listed.
        it = looks().find(std::string_view(u.name).substr(6));
        tier_up = 1;
    }
    // Stays in force when neither the table nor the name tests below decide.
    Look look{u.cls == 6 ? Kind::Swordsman : Kind::Villager};
    uint32_t seed = 0;
    if (it != looks().end()) {
        look = it->second;
    } else if (u.name.rfind("Rubble", 0) == 0) {
        // The size comes from the identifier: 144 gives 2, and anything up to 143 gives 1.
        look = {Kind::Rubble, 0, 0, Action::Idle, std::max(1, int(u.id) - 142)};
    } else if (u.name.find("Fish") != std::string::npos) {
        // Only names the table lacks get here, so Fish Trap, Shore Fish and Fishing Ship keep
        // their own rows.
        look = {Kind::Fish};
    } else {
        // People of the scenarios look alike by kind, so their sprites repeat.
        uint32_t h = 2166136261u;  // FNV-1a of the first word
        // Without a space, find() returns npos and the whole name is hashed. The cast to uint8_t
        // gives the same hash whether char is signed or not.
        for (char ch : std::string_view(u.name).substr(0, u.name.find(' '))) h = (h ^ uint8_t(ch)) * 16777619u;
        // The range is 1 to 1000 and never 0, because graphic() would replace a zero seed by the
        // sprite number and the pictures would stop repeating.
        seed = h % 1000 + 1;
    }
    look.tier += tier_up;
    // One facing and one frame are placeholders; graphic() sets both from the rules.
    ArtSpec base = request(look.kind, look.action, 1, 1, seed);
    base.tier = look.tier;
    base.variant = look.variant;
    base.size = look.size;

    if (u.type == 80) {
        // The footprint in cells is twice the radius, rounded: 1.5 gives 3, while 0.2 rounds to 0
        // and is raised to 1.
        base.size = std::max(1, int(std::lround(u.radius * 2)));
        base.age = building_age(u.id);
        // For gates the variant comes from the identifier and replaces the one from the table.
        if (look.kind == Kind::Gate) base.variant = u.id == 488 ? 1 : 0;
        for (int s = 0; s < SampleContent::STYLES; ++s) {
            ArtSpec a = base;
            a.style = s;
            // Styles that share a sprite keep the look of the first style, since add() drops the
            // repeats.
            graphic(u.idle[std::size_t(s)], a);
        }
        ArtSpec site = request(Kind::Foundation, Action::Idle, 1, 3, 0);
        site.size = base.size;
        // The explicit 3 overrides the graphic's own frame count. A site used by several buildings
        // is planned once, at the size of whichever comes first.
        graphic(u.construction, site, 3);
        // Passed as a flag, so the Relic kind only fills the request.
        graphic(u.garrison_gfx, request(Kind::Relic, Action::Idle, 1, 1, 0), 0, true);
        return;
    }
    if (u.type == 60) {
        const bool bullet = u.name == "Bullet";
        Kind kind = Kind::Bolt;
        if (u.name == "Boulder") kind = Kind::Boulder;
        if (u.name == "Cannon Ball" || bullet) kind = Kind::Ball;
        ArtSpec a = request(kind, Action::Idle, 1, 1, 0);
        // Variant 1 selects the second form of each missile: Arrow for the bolt, Bullet for the
        // ball.
        a.variant = bullet || u.name == "Arrow" ? 1 : 0;
        graphic(u.idle[0], a);
        return;
    }
    // The idle slot takes the look's own action, which is how remains come to show Decay; the
    // other three actions are fixed.
    const std::pair<int, Action> SLOTS[] = {{u.idle[0], look.action},
                                            {u.move, Action::Walk},
                                            {u.attack, Action::Attack},
                                            {u.die, Action::Die}};
    for (const auto& [gid, action] : SLOTS) {
        ArtSpec a = base;
        a.action = action;
        // The relic stays in hand in every slot except dying.
        if (u.name == "Monk with Relic" && action != Action::Die) a.action = Action::CarryRelic;
        graphic(gid, a);
    }
}

// Runs after the units. By then add() refuses every sprite already claimed, so offering all
// graphics again only fills the gaps.
void Planner::leftovers() {
    // The fires are offered before the loop below, which would otherwise plan them as flags.
    for (int k = 0; k < 3; ++k)
        graphic(_c.fire[std::size_t(k)], request(Kind(int(Kind::FireSmall) + k), Action::Idle, 1, 1, 0));
    // Anything a unit does not reach still gets a picture of its own.
    for (const SampleContent::Graphic& g : _c.graphics)
        graphic(g.id, request(Kind::Relic, Action::Idle, 1, 1, 0), 0, true);
}

// Terrains beyond the ones the match extracts are drawn like the nearest of those.
int ground_look(int terrain) {
    // Terrains that are not listed map to themselves, including those the others borrow from: 17
    // to 21 all become 10, and 10 stays 10.
    static const std::map<int, int> NEAREST = {{5, 9},   {14, 2},  {16, 12}, {17, 10}, {18, 10}, {19, 10},
                                               {20, 10}, {21, 10}, {24, 11}, {25, 11}, {26, 4},  {27, 6},
                                               {28, 1},  {32, 2},  {33, 3},  {34, 12}, {35, 4},  {36, 6},
                                               {37, 2},  {38, 11}, {39, 3},  {40, 6}};
    auto it = NEAREST.find(terrain);
    return it == NEAREST.end() ? terrain : it->second;
}

// Jobs are keyed by sprite number, so terrains that share a sprite keep the art of the first
// enabled one.
void Planner::terrains() {
    // Farm terrains hold the stages of a field; the rest are ground textures.
    const std::map<int, int> FARM_STAGES = {{29, 0}, {30, 1}, {31, 2}, {7, 3}, {8, 4}};
    for (const SampleContent::Terrain& t : _c.terrains) {
        if (!t.enabled || t.slp < 0) continue;
        auto farm = FARM_STAGES.find(t.id);
        ArtSpec a = farm != FARM_STAGES.end()
                        ? request(Kind::FarmTiles, Action::Idle, 1, SpritePlan::FARM_TILES, uint32_t(t.slp))
                        : request(Kind::Terrain, Action::Idle, 1, SpritePlan::TERRAIN_TILES, uint32_t(t.slp));
        // The variant means a growth stage for farm tiles and a terrain number for ground.
        a.variant = farm != FARM_STAGES.end() ? farm->second : ground_look(t.id);
        // Ground rows are all colour, as the classic tiles are stored.
        SlpWriter::Options lists;
        lists.force = SlpCommand::BigColourList;
        add(Target::Terrain, uint32_t(t.slp), a, lists);
    }
}

}  // namespace

// The order matters because the first job for an identifier wins: fixed numbers beat units, and
// units beat leftovers. Run earlier, leftovers() would claim every graphic's sprite as a flag.
std::vector<SpriteJob> SpritePlan::make(const SampleContent& content) {
    Planner p(content);
    p.fixed();
    for (const SampleContent::Unit& u : content.units) p.unit(u);
    p.leftovers();
    p.terrains();
    return p.take();
}

}  // namespace quill
