/*
 * Gives the units of the sample rules their graphics and sounds. SampleGraphics::make first writes
 * the sound records, then the graphics that several units share, and then walks the units once,
 * sending each to a paint function by type and class. Those functions ask a Painter for graphic
 * records and unused sprite numbers, and store the returned ids in the unit. Both counters only go
 * up, so the ids depend on the order of the calls. Sprites with fixed numbers come from the tables
 * at the top.
 */
#include "sample_art/sample_graphics.h"

#include <map>
#include <set>
#include <string>

namespace quill {

namespace {

using Unit = SampleContent::Unit;
using Graphic = SampleContent::Graphic;

// Sound records: each holds the sample files of one effect.
enum SoundId {
    // These values are stored in units as sound ids, and a sound's id is its position in c.sounds.
    // SOUND_SETS must therefore list its rows in this same order, because make appends them
    // without sorting.
    SoundSword,
    SoundArrow,
    SoundHit,
    SoundGrunt,
    SoundDeathM,
    SoundDeathF,
    SoundWolf,
    SoundWall,
    SoundCollapse,
    SoundChop,
    SoundOre,
    SoundGather,
    SoundFarm,
    SoundHammer,
    SoundTreeFall,
    SoundReady,
    SoundReadyM,
    SoundMdone,
    SoundConvert,
    SoundRelic,
    SoundCount
};

// Describes the files of one sound as a stem plus numbers. When numbers is filled, count is not
// read. The number 0 means a file without a number, so "hitwall" with {0} becomes hitwall.wav.
struct SoundSet {
    SoundId id;
    const char* stem;
    int count;
    std::vector<int> numbers;  // explicit file numbers when they are not 1..count
};

const SoundSet SOUND_SETS[] = {
    {SoundSword, "sword", 7, {}},     {SoundArrow, "arrow", 5, {}},     {SoundHit, "dagger", 3, {}},
    {SoundGrunt, "grunt", 3, {}},     {SoundDeathM, "death", 6, {}},    {SoundDeathF, "fdie", 3, {1, 3, 4}},
    {SoundWolf, "wolff", 3, {}},      {SoundWall, "hitwall", 1, {0}},   {SoundCollapse, "exp", 2, {}},
    {SoundChop, "chops", 3, {}},      {SoundOre, "ore", 3, {}},         {SoundGather, "gather", 2, {}},
    {SoundFarm, "farm", 3, {}},       {SoundHammer, "hammer", 3, {}},   {SoundTreeFall, "fall", 1, {}},
    {SoundReady, "ready", 1, {0}},    {SoundReadyM, "readym", 1, {0}},  {SoundMdone, "mdone", 1, {0}},
    {SoundConvert, "convert", 2, {}}, {SoundRelic, "puprelic", 1, {0}},
};

// Sprites the base stage cuts by number: idle, walk, attack, die and seconds per frame.
struct Fixed {
    // Archive sprite numbers. The frame counts are not kept here: paint_living assumes 10 for
    // idle, attack and die and 15 for walk, each in 8 angles, so a new row has to fit that.
    int idle;
    int walk;
    int attack;
    int die;
    float idle_rate;
    float walk_rate;
    float attack_rate;
    float die_rate;
};

const std::map<int, Fixed>& fixed_sprites() {
    static const std::map<int, Fixed> TABLE = {
        {74, {1044, 1048, 1038, 1041, 0.25f, 0.09f, 0.16f, 0.1f}},
        {4, {8, 12, 2, 5, 0.2f, 0.07f, 0.07f, 0.1f}},
        {473, {1181, 1185, 1175, 1178, 0.25f, 0.09f, 0.12f, 0.1f}},
        {24, {1650, 1654, 1644, 1647, 0.2f, 0.07f, 0.1f, 0.1f}},
        {93, {993, 997, 987, 990, 0.25f, 0.07f, 0.1f, 0.1f}},
        {38, {669, 673, 663, 666, 0.2f, 0.11f, 0.135f, 0.185f}},
        {126, {1635, 1640, 1629, 1632, 0.1f, 0.09f, 0.09f, 0.1f}},
        {48, {2557, 2559, 2555, 2556, 0.12f, 0.1f, 0.1f, 0.1f}},
    };
    return TABLE;
}

// Villager work sprites by form name: male, female.
const std::map<std::string, std::pair<int, int>>& villager_work() {
    // Several forms name the same sprite, as both miners do with 1560 and 1880. Painter::shared
    // then gives them one graphic between them.
    static const std::map<std::string, std::pair<int, int>> TABLE = {
        {"Villager", {1518, 1421}},   {"Builder", {1496, 1874}},    {"Forager", {2589, 2573}},
        {"Hunter", {1518, 1421}},     {"Lumberjack", {1545, 1884}}, {"Stone Miner", {1560, 1880}},
        {"Gold Miner", {1560, 1880}}, {"Farmer", {1512, 1876}},     {"Fisherman", {3575, 3569}},
        {"Shepherd", {2589, 2573}},   {"Repairer", {1496, 1874}}};
    return TABLE;
}

// The Town Center of each age in the first style: main sprite, then the parts drawn with it.
const std::map<int, std::vector<int>>& tc_parts() {
    // Keyed by unit id. The first number has to be the main sprite, and the last is the part
    // paint_building puts on the lower layer 5.
    static const std::map<int, std::vector<int>> TABLE = {
        {109, {3596, 3595, 4612, 4611, 3594, 4610, 891}},
        {71, {3605, 3601, 4621, 4617, 3597, 4613, 900}},
        {141, {3617, 3613, 4633, 4629, 3609, 4625, 912}},
        {142, {3473, 3469, 4645, 4641, 3465, 4637, 924}},
    };
    return TABLE;
}

// First-style pictures of the fixed buildings.
const std::map<int, int>& building_sprites() {
    // Read by style_sprite for buildings and by paint_other for the rest, so it may hold ids of
    // either sort. Two ids may point at one sprite, as 367 and 627 do.
    static const std::map<int, int> TABLE = {{70, 2232},  {12, 130},   {68, 738},   {562, 3504}, {584, 3492},
                                             {79, 2652},  {234, 2664}, {235, 2538}, {236, 2546}, {117, 2098},
                                             {59, 2560},  {66, 4479},  {102, 1034}, {656, 4500}, {367, 3812},
                                             {627, 3812}, {368, 3803}};
    return TABLE;
}

// Buildings that look the same in every style.
bool plain_building(const Unit& u) {
    // Buildings listed here use up one sprite and one graphic instead of five.
    static const std::set<int> PLAIN = {50, 72, 117, 155, 487, 488, 490, 79, 234, 235, 236, 276, 598, 199};
    return PLAIN.count(u.id) > 0;
}

// Hands out graphic ids and free sprite numbers and appends the records to the content. It keeps a
// reference to that content, which must outlive it. One Painter has to serve the whole run, since
// a second would start counting from the same first numbers.
class Painter {
public:
    explicit Painter(SampleContent& c) : _c(c) {}

    // Reserves a number and draws nothing. Each call uses one up, so an added call shifts the
    // sprite numbers that follow.
    int sprite() { return _next_slp++; }

    // Always makes a new record, even for a sprite that already has one. Ids rise with each
    // append, which keeps c.graphics in the ascending order it promises.
    int graphic(const std::string& name, int slp, int frames, int angles, float rate, int layer = 20, int sound = -1,
                std::vector<SampleContent::Delta> deltas = {}) {
        Graphic g;
        g.id = _next_id++;
        // Names are cut to 20 characters and file names to 12, so keys that differ only after the
        // twelfth character would end up with the same file name.
        g.name = name.substr(0, 20);
        g.file = name.substr(0, 12);
        g.slp = slp;
        g.layer = layer;
        g.frames = frames;
        g.angles = angles;
        g.rate = rate;
        // A pause of 2 between replays goes only to slow animations with several angles. An idle
        // at 0.2 or 0.25 gets it; a walk at 0.07 runs on without a pause.
        g.replay = frames > 1 && angles > 1 && rate >= 0.2f ? 2.0f : 0.0f;
        g.seq = frames > 1 ? 1 : 0;
        g.mirror = angles == 8 ? 1 : 0;
        g.sound = sound;
        g.deltas = std::move(deltas);
        _c.graphics.push_back(g);
        return g.id;
    }

    // One graphic per archive sprite, whoever asks for it.
    int shared(const std::string& name, int slp, int frames, int angles, float rate, int layer = 20, int sound = -1) {
        // The first caller decides name, frames, rate, layer and sound; later callers get that
        // record whatever they pass. Graphics made directly through graphic are not entered in
        // this map and so are not found here.
        auto it = _by_slp.find(slp);
        if (it != _by_slp.end()) return it->second;
        const int id = graphic(name, slp, frames, angles, rate, layer, sound);
        _by_slp[slp] = id;
        return id;
    }

private:
    SampleContent& _c;
    int _next_id = SampleGraphics::FIRST_GRAPHIC;
    int _next_slp = SampleGraphics::FIRST_FREE_SLP;
    std::map<int, int> _by_slp;
};

// Selects female sprites and the female death sound for villagers, by unit id.
bool female(int id) {
    static const std::set<int> FEMALE = {293, 212, 354, 216, 218, 220, 581, 259, 57, 590, 222};
    return FEMALE.count(id) > 0;
}

// Picks the work sprite by the unit's name, so renaming a villager form changes its picture.
// Standing, walking and dying are common to all forms of a sex.
void paint_villager(Painter& p, Unit& u) {
    const bool f = female(u.id);
    const auto& work = villager_work();
    auto it = work.find(u.name);
    // A name missing from the table falls back to sprite 1518.
    const int work_slp = it == work.end() ? 1518 : (f ? it->second.second : it->second.first);
    const std::string pre = f ? "vf" : "vm";
    u.idle[0] = p.shared(pre + "_stand", f ? 1388 : 1479, 10, 8, 0.25f);
    u.move = p.shared(pre + "_walk", f ? 1392 : 1484, 15, 8, 0.07f);
    u.attack = p.shared(pre + "_" + std::to_string(work_slp), work_slp, 15, 8, 0.1f, 20, SoundChop);
    u.die = p.shared(pre + "_die", f ? 1385 : 1476, 10, 8, 0.1f);
    u.snd_train = SoundReady;
    u.snd_die = f ? SoundDeathF : SoundDeathM;
    u.snd_damage = SoundHit;
}

void paint_living(Painter& p, Unit& u) {
    const std::string key = "u" + std::to_string(u.id);
    auto fixed = fixed_sprites().find(u.id);
    const bool fights = !u.atk.empty();
    const int attack_sound = u.projectile >= 0 ? SoundArrow : SoundSword;
    // Units in the fixed table get all four graphics whatever their speed or attack. The others
    // get fresh sprites, and only for what they can do.
    if (fixed != fixed_sprites().end()) {
        const Fixed& s = fixed->second;
        u.idle[0] = p.shared(key + "_idle", s.idle, 10, 8, s.idle_rate);
        u.move = p.shared(key + "_walk", s.walk, 15, 8, s.walk_rate);
        u.attack = p.shared(key + "_attack", s.attack, 10, 8, s.attack_rate, 20, attack_sound);
        u.die = p.shared(key + "_die", s.die, 10, 8, s.die_rate);
    } else {
        u.idle[0] = p.graphic(key + "_idle", p.sprite(), 10, 8, 0.2f);
        // A unit that cannot move keeps -1 and no sprite number is spent on it.
        u.move = u.speed > 0 ? p.graphic(key + "_walk", p.sprite(), 15, 8, 0.08f) : -1;
        // Class 18 gets an attack graphic even when its attack list is empty.
        u.attack = fights || u.cls == 18 ? p.graphic(key + "_attack", p.sprite(), 10, 8, 0.1f, 20, attack_sound) : -1;
        u.die = p.graphic(key + "_die", p.sprite(), 10, 8, 0.1f);
    }
    u.snd_train = u.loc >= 0 ? SoundReadyM : -1;
    u.snd_die = u.cls == 10 ? SoundWolf : SoundDeathM;
    u.snd_damage = SoundGrunt;
    if (u.cls == 18) u.snd_command = SoundConvert;
}

// The archive sprite of a building's picture in a style; the first style keeps
// the sprites the base stage cuts by number.
int style_sprite(Painter& p, std::map<std::pair<int, int>, int>& made, int unit, int style) {
    // The 0 is a placeholder that is replaced at once when the pair is new. A pair asked for again
    // returns its earlier number, so no second sprite is used up.
    auto [it, fresh] = made.emplace(std::make_pair(unit, style), 0);
    if (fresh) {
        auto fixed = building_sprites().find(unit);
        it->second = style == 0 && fixed != building_sprites().end() ? fixed->second : p.sprite();
    }
    return it->second;
}

// Fills the idle picture of all five styles, then the rubble, construction site and sounds. The
// made and construction maps belong to the caller and carry over from building to building.
void paint_building(Painter& p, Unit& u, std::map<std::pair<int, int>, int>& made, std::map<int, int>& construction,
                    int flag, int rubble_small, int rubble_mid, int rubble_big) {
    const std::string key = "b" + std::to_string(u.id);
    // Rounds the width to whole tiles: radius 1.5 gives 3 and radius 2 gives 4.
    const int size = int(u.radius * 2 + 0.5f);
    auto tc = tc_parts().find(u.id);
    for (int s = 0; s < SampleContent::STYLES; ++s) {
        if (s > 0 && plain_building(u)) {
            // Relies on style 0 having been painted first in this loop.
            u.idle[std::size_t(s)] = u.idle[0];
            continue;
        }
        const std::string name = key + "_s" + std::to_string(s);
        if (tc != tc_parts().end()) {
            // A Town Center is a main sprite and six parts cut from one picture,
            // each anchored on the building's origin: the deltas add no offset,
            // so the units stage (which follows them) draws what the base stage
            // (which layers the parts on one origin) draws.
            std::vector<SampleContent::Delta> deltas;
            const std::vector<int>& parts = tc->second;
            for (std::size_t k = 1; k < parts.size(); ++k) {
                // Style 0 uses the sprite numbers of the table; each further style takes seven
                // fresh ones, six here and one for the main sprite.
                const int slp = s == 0 ? parts[k] : p.sprite();
                const int part = p.graphic(name + "_p" + std::to_string(k), slp, 1, 1, 0.0f,
                                           k == parts.size() - 1 ? 5 : 20);
                // The delta refers to the part by graphic id, so the parts are made before the
                // main graphic that lists them.
                deltas.push_back({part, 0, 0});
            }
            const int main = s == 0 ? parts[0] : p.sprite();
            u.idle[std::size_t(s)] = p.graphic(name, main, 1, 1, 0.0f, 20, -1, deltas);
        } else {
            u.idle[std::size_t(s)] = p.graphic(name, style_sprite(p, made, u.id, s), 1, 1, 0.0f, 20);
        }
    }
    // Width 2 or less gets the small rubble, 3 the middle one, and 4 or more the big one.
    u.die = size <= 2 ? rubble_small : (size == 3 ? rubble_mid : rubble_big);
    // Buildings of equal width share one construction graphic, made when the first of them is met.
    auto [it, fresh] = construction.emplace(size, 0);
    if (fresh) it->second = p.graphic("cons" + std::to_string(size), p.sprite(), 1, 1, 0.0f, 10);
    u.construction = it->second;
    if (u.garrison > 0) u.garrison_gfx = flag;
    u.snd_die = SoundCollapse;
    u.snd_damage = SoundWall;
    u.snd_train = SoundHammer;
}

// Paints what is neither building nor trainable unit. A sprite number from the fixed table gives a
// graphic shared by all units with that number; otherwise the unit gets a sprite of its own.
void paint_other(Painter& p, Unit& u) {
    const std::string key = "o" + std::to_string(u.id);
    auto fixed = building_sprites().find(u.id);
    const int slp = fixed != building_sprites().end() ? fixed->second : -1;
    if (u.type == 60) {
        // Missiles: 10 frames from pointing down to pointing up.
        u.idle[0] = slp >= 0 ? p.shared(key, slp, 10, 1, 0.0f, 30) : p.graphic(key, p.sprite(), 10, 1, 0.0f, 30);
    } else {
        // Classes 5 and 33 get 8 frames, the rest a single still picture.
        const int frames = u.cls == 5 || u.cls == 33 ? 8 : 1;  // fish swim
        u.idle[0] = slp >= 0 ? p.shared(key, slp, frames, 1, 0.1f, 10)
                             : p.graphic(key, p.sprite(), frames, 1, frames > 1 ? 0.15f : 0.0f, 10);
        if (u.cls == 15) u.snd_die = SoundTreeFall;
    }
}

}  // namespace

void SampleGraphics::make(SampleContent& c) {
    for (const SoundSet& s : SOUND_SETS) {
        SampleContent::Sound snd;
        snd.id = s.id;
        std::vector<int> numbers = s.numbers;
        // An empty list stands for 1 to count, so "sword" with 7 gives sword1.wav to sword7.wav.
        if (numbers.empty())
            for (int k = 1; k <= s.count; ++k) numbers.push_back(k);
        for (int k : numbers) {
            const std::string file = std::string(s.stem) + (k > 0 ? std::to_string(k) : "") + ".wav";
            // Each sound owns a block of ten resource numbers, so file numbers must stay below 10.
            // SoundDeathF has id 5 and files 1, 3 and 4, which gives 5051, 5053 and 5054.
            snd.items.push_back({file, 5000 + int(snd.id) * 10 + k});
        }
        c.sounds.push_back(std::move(snd));
    }

    Painter p(c);
    // Made once before the units, as every building with garrison room points to this same
    // graphic.
    const int flag = p.graphic("flag", p.sprite(), 10, 1, 0.1f, 25);
    for (int k = 0; k < 3; ++k)
        c.fire[std::size_t(k)] = p.shared("fire" + std::to_string(k + 1), 362 + k, 10, 1, 0.05f, 25);
    const int rubble_small = p.shared("rubble1", 928, 1, 1, 0.0f, 5);
    const int rubble_mid = p.shared("rubble2", 929, 1, 1, 0.0f, 5);
    const int rubble_big = p.shared("rubble3", 930, 1, 1, 0.0f, 5);
    std::map<std::pair<int, int>, int> made;
    std::map<int, int> construction;
    for (Unit& u : c.units) {
        // Type 80 goes first, then class 4 among the trainable units, as the plain type 70 test
        // after it would catch villagers too.
        if (u.type == 80) {
            paint_building(p, u, made, construction, flag, rubble_small, rubble_mid, rubble_big);
        } else if (u.type == 70 && u.cls == 4) {
            paint_villager(p, u);
        } else if (u.type == 70) {
            paint_living(p, u);
        } else {
            paint_other(p, u);
        }
        // The paint functions for villagers, living units and other objects set only idle[0].
        // Copying it into the unset styles lets SampleContent::idle_of answer for any style;
        // buildings have theirs filled already.
        for (int s = 1; s < SampleContent::STYLES; ++s)
            if (u.idle[std::size_t(s)] < 0) u.idle[std::size_t(s)] = u.idle[0];
    }
}

}  // namespace quill
