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

struct Look {
    Kind kind;
    int tier = 0;
    int variant = 0;
    Action action = Action::IDLE;  // for remains: DECAY
    int size = 1;
};

// What each named unit of the rules looks like. "Elite " in front of a
// listed name raises the tier by one.
const std::map<std::string_view, Look>& looks() {
    static const std::map<std::string_view, Look> TABLE = {
        {"Militia", {Kind::SWORDSMAN, 0}},
        {"Man-at-Arms", {Kind::SWORDSMAN, 1}},
        {"Long Swordsman", {Kind::SWORDSMAN, 2}},
        {"Two-Handed Swordsman", {Kind::TWO_HANDED, 2}},
        {"Champion", {Kind::TWO_HANDED, 3}},
        {"Spearman", {Kind::SPEARMAN, 0}},
        {"Pikeman", {Kind::SPEARMAN, 1}},
        {"Halberdier", {Kind::SPEARMAN, 2}},
        {"Eagle Warrior", {Kind::SPEARMAN, 1, 1}},
        {"Archer", {Kind::ARCHER, 0}},
        {"Crossbowman", {Kind::CROSSBOWMAN, 1}},
        {"Arbalest", {Kind::CROSSBOWMAN, 2}},
        {"Skirmisher", {Kind::SKIRMISHER, 0}},
        {"Cavalry Archer", {Kind::HORSE_ARCHER, 0}},
        {"Heavy Cavalry Archer", {Kind::HORSE_ARCHER, 2}},
        {"Hand Cannoneer", {Kind::GUNNER, 1}},
        {"Scout Cavalry", {Kind::SCOUT, 0}},
        {"Light Cavalry", {Kind::SCOUT, 1}},
        {"Hussar", {Kind::SCOUT, 2}},
        {"Knight", {Kind::KNIGHT, 1}},
        {"Cavalier", {Kind::KNIGHT, 2}},
        {"Paladin", {Kind::KNIGHT, 3}},
        {"Camel", {Kind::CAMEL_RIDER, 0}},
        {"Heavy Camel", {Kind::CAMEL_RIDER, 2}},
        {"Battering Ram", {Kind::RAM, 0}},
        {"Capped Ram", {Kind::RAM, 1}},
        {"Siege Ram", {Kind::RAM, 2}},
        {"Mangonel", {Kind::MANGONEL, 0}},
        {"Onager", {Kind::MANGONEL, 1}},
        {"Siege Onager", {Kind::MANGONEL, 2}},
        {"Scorpion", {Kind::SCORPION, 0}},
        {"Heavy Scorpion", {Kind::SCORPION, 1}},
        {"Bombard Cannon", {Kind::BOMBARD, 0}},
        {"Trebuchet (Packed)", {Kind::TREBUCHET, 0, 1}},
        {"Trebuchet", {Kind::TREBUCHET, 0}},
        {"Petard", {Kind::SWORDSMAN, 0, 2}},
        {"Galley", {Kind::GALLEY, 0}},
        {"War Galley", {Kind::GALLEY, 1}},
        {"Galleon", {Kind::GALLEY, 2}},
        {"Fire Ship", {Kind::FIRE_SHIP, 0}},
        {"Fast Fire Ship", {Kind::FIRE_SHIP, 1}},
        {"Demolition Ship", {Kind::DEMOLITION_SHIP, 0}},
        {"Heavy Demolition Ship", {Kind::DEMOLITION_SHIP, 1}},
        {"Cannon Galleon", {Kind::CANNON_GALLEON, 0}},
        {"Longboat", {Kind::GALLEY, 0, 1}},
        {"Turtle Ship", {Kind::CANNON_GALLEON, 1, 2}},
        {"Fishing Ship", {Kind::FISHING_SHIP, 0}},
        {"Trade Cog", {Kind::TRADE_COG, 0}},
        {"Transport Ship", {Kind::TRANSPORT_SHIP, 0}},
        {"Trade Cart", {Kind::TRADE_CART, 0}},
        {"Supply Cart", {Kind::TRADE_CART, 0, 1}},
        {"Monk", {Kind::MONK, 0}},
        {"Missionary", {Kind::MONK, 0, 1}},
        {"Monk with Relic", {Kind::MONK, 0, 2}},
        {"King", {Kind::KING, 0}},
        {"Saboteur", {Kind::SWORDSMAN, 0, 3}},
        {"Infiltrator", {Kind::SWORDSMAN, 1, 4}},
        {"Longbowman", {Kind::ARCHER, 1, 2}},
        {"Throwing Axeman", {Kind::SWORDSMAN, 1, 5}},
        {"Huskarl", {Kind::SWORDSMAN, 2, 6}},
        {"Teutonic Knight", {Kind::TWO_HANDED, 3, 1}},
        {"Samurai", {Kind::SWORDSMAN, 2, 7}},
        {"Chu Ko Nu", {Kind::CROSSBOWMAN, 1, 1}},
        {"Cataphract", {Kind::KNIGHT, 2, 1}},
        {"War Elephant", {Kind::KNIGHT, 3, 2}},
        {"Mameluke", {Kind::CAMEL_RIDER, 1, 1}},
        {"Janissary", {Kind::GUNNER, 2, 1}},
        {"Berserk", {Kind::SWORDSMAN, 1, 8}},
        {"Mangudai", {Kind::HORSE_ARCHER, 1, 1}},
        {"Woad Raider", {Kind::SWORDSMAN, 0, 9}},
        {"Conquistador", {Kind::HORSE_ARCHER, 2, 2}},
        {"Jaguar Warrior", {Kind::SWORDSMAN, 2, 10}},
        {"Plumed Archer", {Kind::ARCHER, 2, 1}},
        {"Tarkan", {Kind::KNIGHT, 1, 3}},
        {"War Wagon", {Kind::TRADE_CART, 1, 2}},
        // Animals.
        {"Wolf", {Kind::WOLF, 0}},
        {"Jaguar", {Kind::WOLF, 0, 1}},
        {"Wild Boar", {Kind::BOAR, 0}},
        {"Javelina", {Kind::BOAR, 0, 1}},
        {"Deer", {Kind::DEER, 0}},
        {"Hawk", {Kind::DEER, 0, 2}},
        {"Sheep", {Kind::SHEEP, 0}},
        {"Turkey", {Kind::SHEEP, 0, 1}},
        // Remains.
        {"Dead Villager", {Kind::VILLAGER, 0, 0, Action::DECAY}},
        {"Dead Soldier", {Kind::SWORDSMAN, 0, 0, Action::DECAY}},
        {"Dead Horse", {Kind::HORSE, 0, 0, Action::DECAY}},
        {"Shipwreck", {Kind::GALLEY, 0, 0, Action::DECAY}},
        {"Dead Monk", {Kind::MONK, 0, 0, Action::DECAY}},
        {"Deer (Dead)", {Kind::DEER, 0, 0, Action::DECAY}},
        {"Wild Boar (Dead)", {Kind::BOAR, 0, 0, Action::DECAY}},
        {"Javelina (Dead)", {Kind::BOAR, 0, 1, Action::DECAY}},
        {"Sheep (Dead)", {Kind::SHEEP, 0, 0, Action::DECAY}},
        {"Turkey (Dead)", {Kind::SHEEP, 0, 1, Action::DECAY}},
        {"Wolf (Dead)", {Kind::WOLF, 0, 0, Action::DECAY}},
        {"Jaguar (Dead)", {Kind::WOLF, 0, 1, Action::DECAY}},
        // Nature.
        {"Forage Bush", {Kind::BERRY_BUSH}},
        {"Gold Mine", {Kind::GOLD_MINE}},
        {"Stone Mine", {Kind::STONE_MINE}},
        {"Tree (Oak Forest)", {Kind::OAK}},
        {"Tree (Forest)", {Kind::OAK, 0, 1}},
        {"Tree (Palm Forest)", {Kind::PALM}},
        {"Tree (Pine Forest)", {Kind::PINE}},
        {"Shore Fish", {Kind::FISH, 0, 1}},
        {"Relic", {Kind::RELIC}},
        // Buildings; the ages of the upgraded forms come from their identifiers.
        {"Town Center", {Kind::TOWN_CENTER}},
        {"Feudal Town Center", {Kind::TOWN_CENTER}},
        {"Castle Town Center", {Kind::TOWN_CENTER}},
        {"Imperial Town Center", {Kind::TOWN_CENTER}},
        {"House", {Kind::HOUSE}},
        {"Lumber Camp", {Kind::LUMBER_CAMP}},
        {"Mining Camp", {Kind::MINING_CAMP}},
        {"Mill", {Kind::MILL}},
        {"Farm", {Kind::FARM}},
        {"Fish Trap", {Kind::FARM, 0, 1}},
        {"Barracks", {Kind::BARRACKS}},
        {"Archery Range", {Kind::ARCHERY_RANGE}},
        {"Stable", {Kind::STABLE}},
        {"Blacksmith", {Kind::BLACKSMITH}},
        {"Market", {Kind::MARKET}},
        {"University", {Kind::UNIVERSITY}},
        {"Siege Workshop", {Kind::SIEGE_WORKSHOP}},
        {"Monastery", {Kind::MONASTERY}},
        {"Castle", {Kind::CASTLE}},
        {"Dock", {Kind::DOCK}},
        {"Outpost", {Kind::TOWER}},
        {"Watch Tower", {Kind::TOWER}},
        {"Guard Tower", {Kind::TOWER}},
        {"Keep", {Kind::TOWER}},
        {"Bombard Tower", {Kind::TOWER, 0, 1}},
        {"Palisade Wall", {Kind::PALISADE}},
        {"Stone Wall", {Kind::WALL}},
        {"Fortified Wall", {Kind::WALL}},
        {"Gate", {Kind::GATE}},
        {"Wonder", {Kind::WONDER}},
    };
    return TABLE;
}

// Ages of the buildings that change with them.
int building_age(int id) {
    static const std::map<int, int> AGES = {
        {71, 1},  {141, 2}, {142, 3}, {463, 1}, {464, 2}, {465, 3}, {563, 1}, {564, 2}, {565, 3}, {585, 1}, {586, 2},
        {587, 3}, {129, 1}, {130, 2}, {131, 3}, {498, 2}, {79, 1},  {234, 2}, {235, 3}, {236, 3}, {155, 3}, {490, 3}};
    auto it = AGES.find(id);
    return it == AGES.end() ? 0 : it->second;
}

ArtSpec request(Kind kind, Action action, int facings, int frames, uint32_t seed) {
    ArtSpec a;
    a.kind = kind;
    a.action = action;
    a.facings = facings;
    a.frames = frames;
    a.seed = seed;
    return a;
}

bool person_or_animal(Kind k) { return k <= Kind::HORSE; }

class Planner {
public:
    explicit Planner(const SampleContent& c) : _c(c) {
        for (const SampleContent::Graphic& g : c.graphics) _graphics[g.id] = &g;
    }

    void add(Target target, uint32_t id, const ArtSpec& art, SlpWriter::Options options = {}, int pieces = 0,
             bool flag = false) {
        if (!_seen.emplace(std::make_pair(target, id), true).second) return;
        SpriteJob job;
        job.target = target;
        job.id = id;
        job.art = art;
        job.pieces = pieces;
        job.flag = flag;
        job.options = options;
        job.outline = !flag && person_or_animal(art.kind);
        _jobs.push_back(std::move(job));
    }

    // A graphic of the rules and the parts drawn with it. `frames` overrides
    // the graphic's own count (construction sites keep three stages in a
    // one-frame graphic).
    void graphic(int id, ArtSpec art, int frames = 0, bool flag = false, int pieces = 0) {
        auto it = _graphics.find(id);
        if (it == _graphics.end() || it->second->slp < 0) return;
        const SampleContent::Graphic& g = *it->second;
        art.frames = frames > 0 ? frames : std::max(1, g.frames);
        art.facings = g.angles > 1 ? g.angles / 2 + 1 : 1;  // the game mirrors the rest
        art.seed = art.seed ? art.seed : uint32_t(g.slp);
        // A graphic with parts is one picture cut into the main sprite and its parts.
        if (!g.deltas.empty()) pieces = int(g.deltas.size()) + 1;
        add(Target::GRAPHICS, uint32_t(g.slp), art, {}, pieces, flag);
        for (std::size_t k = 0; k < g.deltas.size(); ++k) {
            ArtSpec part = art;
            part.variant = int(k) + 1;
            graphic(g.deltas[k].graphic, part, 0, false, pieces);
        }
    }

    void fixed();
    void unit(const SampleContent::Unit& u);
    void leftovers();
    void terrains();
    std::vector<SpriteJob> take() { return std::move(_jobs); }

private:
    const SampleContent& _c;
    std::map<int, const SampleContent::Graphic*> _graphics;
    std::map<std::pair<Target, uint32_t>, bool> _seen;
    std::vector<SpriteJob> _jobs;
};

void Planner::fixed() {
    // Villagers: male and female sprite of each action, five facings.
    struct VillagerAction {
        Action action;
        int male;
        int female;
        int frames;
    };
    const VillagerAction VILLAGER[] = {
        {Action::WALK, 1484, 1392, 15},       {Action::IDLE, 1479, 1388, 10},       {Action::CARRY_WOOD, 1536, 1883, 15},
        {Action::CARRY_STONE, 1552, 1879, 15}, {Action::CARRY_FOOD, 2592, 4602, 15}, {Action::CHOP, 1545, 1884, 15},
        {Action::MINE, 1560, 1880, 15},       {Action::FORAGE, 2589, 2573, 15},     {Action::FARM, 1512, 1876, 15},
        {Action::BUILD, 1496, 1874, 15},      {Action::DIE, 1476, 1385, 10},        {Action::HUNT, 1518, 1421, 15},
        {Action::FISH, 3575, 3569, 15}};
    for (const VillagerAction& v : VILLAGER)
        for (int sex = 0; sex < 2; ++sex) {
            ArtSpec a = request(Kind::VILLAGER, v.action, 5, v.frames, uint32_t(sex ? v.female : v.male));
            a.female = sex == 1;
            add(Target::GRAPHICS, uint32_t(sex ? v.female : v.male), a);
        }
    // Soldiers and animals the base stage packs: walk, attack, stand, die (and run).
    struct Fighter {
        Kind kind;
        int tier;
        int walk, attack, stand, die, run;
    };
    const Fighter FIGHTERS[] = {{Kind::SWORDSMAN, 0, 1048, 1038, 1044, 1041, -1}, {Kind::ARCHER, 0, 12, 2, 8, 5, -1},
                                {Kind::TWO_HANDED, 2, 1185, 1175, 1181, 1178, -1}, {Kind::CROSSBOWMAN, 1, 1654, 1644, 1650, 1647, -1},
                                {Kind::SPEARMAN, 0, 997, 987, 993, 990, -1},     {Kind::KNIGHT, 1, 673, 663, 669, 666, -1},
                                {Kind::WOLF, 0, 1640, 1629, 1635, 1632, 1636},   {Kind::BOAR, 0, 2559, 2555, 2557, 2556, 3577}};
    for (const Fighter& f : FIGHTERS) {
        const std::pair<Action, int> SETS[] = {{Action::WALK, f.walk},   {Action::ATTACK, f.attack}, {Action::IDLE, f.stand},
                                               {Action::DIE, f.die},     {Action::RUN, f.run}};
        for (const auto& [action, id] : SETS) {
            if (id < 0) continue;
            ArtSpec a = request(f.kind, action, 5, action == Action::WALK || action == Action::RUN ? 15 : 10, uint32_t(id));
            a.tier = f.tier;
            add(Target::GRAPHICS, uint32_t(id), a);
        }
    }
    // Town Center ground of each age (two pieces in the last).
    const std::pair<int, int> PLAZAS[] = {{889, 0}, {892, 1}, {904, 2}, {916, 3}, {920, 3}};
    for (const auto& [id, age] : PLAZAS) {
        ArtSpec a = request(Kind::TC_PLAZA, Action::IDLE, 1, 1, uint32_t(id));
        a.age = age;
        a.size = 4;
        a.variant = id == 920 ? 1 : 0;
        add(Target::GRAPHICS, uint32_t(id), a);
    }
    for (int size = 1; size <= 4; ++size) {
        ArtSpec a = request(Kind::FOUNDATION, Action::IDLE, 1, 3, uint32_t(235 + size));
        a.size = size;
        add(Target::GRAPHICS, uint32_t(235 + size), a);
    }
    for (int k = 0; k < 3; ++k) {
        ArtSpec a = request(Kind::RUBBLE, Action::IDLE, 1, 1, uint32_t(928 + k));
        a.size = k + 2;
        add(Target::GRAPHICS, uint32_t(928 + k), a);
        add(Target::GRAPHICS, uint32_t(362 + k),
            request(Kind(int(Kind::FIRE_SMALL) + k), Action::IDLE, 1, 10, uint32_t(362 + k)));
    }
    add(Target::GRAPHICS, 2098, request(Kind::WALL, Action::IDLE, 1, 5, 2098));
    add(Target::GRAPHICS, 1034, request(Kind::STONE_MINE, Action::IDLE, 1, 7, 1034));
    add(Target::GRAPHICS, 2560, request(Kind::BERRY_BUSH, Action::IDLE, 1, 4, 2560));
    add(Target::GRAPHICS, 4479, request(Kind::GOLD_MINE, Action::IDLE, 1, 7, 4479));
    add(Target::GRAPHICS, 4500, request(Kind::BOULDER, Action::IDLE, 1, 10, 4500));
    add(Target::GRAPHICS, 3812, request(Kind::BOLT, Action::IDLE, 1, 10, 3812));
    add(Target::GRAPHICS, 3803, request(Kind::BALL, Action::IDLE, 1, 10, 3803));
    add(Target::GRAPHICS, 416, request(Kind::BURST, Action::IDLE, 1, 8, 416));
    // Counts in the byte after the command, and switches that draw nothing:
    // the command forms the other sprites do not need.
    SlpWriter::Options next_byte;
    next_byte.count_in_next_byte = true;
    add(Target::GRAPHICS, SpritePlan::MARKER, request(Kind::MARKER, Action::IDLE, 1, 8, SpritePlan::MARKER), next_byte);
    SlpWriter::Options switches;
    switches.force = SlpCommand::EXTENDED_NOOP;
    add(Target::INTERFACE, SpritePlan::CURSOR, request(Kind::CURSOR, Action::IDLE, 1, 20, SpritePlan::CURSOR), switches);
    add(Target::OAK_FILE, 0, request(Kind::OAK, Action::IDLE, 1, 14, 1));
    add(Target::PINE_FILE, 0, request(Kind::PINE, Action::IDLE, 1, 8, 2));
}

void Planner::unit(const SampleContent::Unit& u) {
    auto it = looks().find(u.name);
    int tier_up = 0;
    if (it == looks().end() && u.name.rfind("Elite ", 0) == 0) {
        it = looks().find(std::string_view(u.name).substr(6));
        tier_up = 1;
    }
    Look look{u.cls == 6 ? Kind::SWORDSMAN : Kind::VILLAGER};
    uint32_t seed = 0;
    if (it != looks().end()) {
        look = it->second;
    } else if (u.name.rfind("Rubble", 0) == 0) {
        look = {Kind::RUBBLE, 0, 0, Action::IDLE, std::max(1, int(u.id) - 142)};
    } else if (u.name.find("Fish") != std::string::npos) {
        look = {Kind::FISH};
    } else {
        // People of the scenarios look alike by kind, so their sprites repeat.
        uint32_t h = 2166136261u;  // FNV-1a of the first word
        for (char ch : std::string_view(u.name).substr(0, u.name.find(' '))) h = (h ^ uint8_t(ch)) * 16777619u;
        seed = h % 1000 + 1;
    }
    look.tier += tier_up;
    ArtSpec base = request(look.kind, look.action, 1, 1, seed);
    base.tier = look.tier;
    base.variant = look.variant;
    base.size = look.size;

    if (u.type == 80) {
        base.size = std::max(1, int(std::lround(u.radius * 2)));
        base.age = building_age(u.id);
        if (look.kind == Kind::GATE) base.variant = u.id == 488 ? 1 : 0;
        for (int s = 0; s < SampleContent::STYLES; ++s) {
            ArtSpec a = base;
            a.style = s;
            graphic(u.idle[std::size_t(s)], a);
        }
        ArtSpec site = request(Kind::FOUNDATION, Action::IDLE, 1, 3, 0);
        site.size = base.size;
        graphic(u.construction, site, 3);
        graphic(u.garrison_gfx, request(Kind::RELIC, Action::IDLE, 1, 1, 0), 0, true);
        return;
    }
    if (u.type == 60) {
        const bool bullet = u.name == "Bullet";
        Kind kind = Kind::BOLT;
        if (u.name == "Boulder") kind = Kind::BOULDER;
        if (u.name == "Cannon Ball" || bullet) kind = Kind::BALL;
        ArtSpec a = request(kind, Action::IDLE, 1, 1, 0);
        a.variant = bullet || u.name == "Arrow" ? 1 : 0;
        graphic(u.idle[0], a);
        return;
    }
    const std::pair<int, Action> SLOTS[] = {
        {u.idle[0], look.action}, {u.move, Action::WALK}, {u.attack, Action::ATTACK}, {u.die, Action::DIE}};
    for (const auto& [gid, action] : SLOTS) {
        ArtSpec a = base;
        a.action = action;
        if (u.name == "Monk with Relic" && action != Action::DIE) a.action = Action::CARRY_RELIC;
        graphic(gid, a);
    }
}

void Planner::leftovers() {
    for (int k = 0; k < 3; ++k) graphic(_c.fire[std::size_t(k)], request(Kind(int(Kind::FIRE_SMALL) + k), Action::IDLE, 1, 1, 0));
    // Anything a unit does not reach still gets a picture of its own.
    for (const SampleContent::Graphic& g : _c.graphics) graphic(g.id, request(Kind::RELIC, Action::IDLE, 1, 1, 0), 0, true);
}

// Terrains beyond the ones the match extracts are drawn like the nearest of those.
int ground_look(int terrain) {
    static const std::map<int, int> NEAREST = {
        {5, 9},   {14, 2},  {16, 12}, {17, 10}, {18, 10}, {19, 10}, {20, 10}, {21, 10}, {24, 11}, {25, 11}, {26, 4},
        {27, 6},  {28, 1},  {32, 2},  {33, 3},  {34, 12}, {35, 4},  {36, 6},  {37, 2},  {38, 11}, {39, 3},  {40, 6}};
    auto it = NEAREST.find(terrain);
    return it == NEAREST.end() ? terrain : it->second;
}

void Planner::terrains() {
    // Farm terrains hold the stages of a field; the rest are ground textures.
    const std::map<int, int> FARM_STAGES = {{29, 0}, {30, 1}, {31, 2}, {7, 3}, {8, 4}};
    for (const SampleContent::Terrain& t : _c.terrains) {
        if (!t.enabled || t.slp < 0) continue;
        auto farm = FARM_STAGES.find(t.id);
        ArtSpec a = farm != FARM_STAGES.end()
                           ? request(Kind::FARM_TILES, Action::IDLE, 1, SpritePlan::FARM_TILES, uint32_t(t.slp))
                           : request(Kind::TERRAIN, Action::IDLE, 1, SpritePlan::TERRAIN_TILES, uint32_t(t.slp));
        a.variant = farm != FARM_STAGES.end() ? farm->second : ground_look(t.id);
        // Ground rows are all colour, as the classic tiles are stored.
        SlpWriter::Options lists;
        lists.force = SlpCommand::BIG_COLOUR_LIST;
        add(Target::TERRAIN, uint32_t(t.slp), a, lists);
    }
}

}  // namespace

std::vector<SpriteJob> SpritePlan::make(const SampleContent& content) {
    Planner p(content);
    p.fixed();
    for (const SampleContent::Unit& u : content.units) p.unit(u);
    p.leftovers();
    p.terrains();
    return p.take();
}

}  // namespace quill
