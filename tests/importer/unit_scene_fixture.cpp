/*
 * Builds one fixed scene for the importer tests: a rules table, a graphics table and the sprites
 * they draw from. The three parts are joined by numbers. A unit row names graphic ids, a graphic's
 * slp names a sprite in the art, and deltas name further graphics. Small builders fill each record
 * with defaults, and standard() then overwrites the fields that make a row special. A changed id,
 * frame count or layer therefore has to be followed through all three tables and into the results
 * the tests expect.
 */
#include "unit_scene_fixture.h"

#include <string>

namespace quill::test {

namespace {

// The arguments run idle, move, attack, die, which is not the order of the keys below. -1 stands
// for no graphic.
JsonValue gfx(int idle, int move = -1, int attack = -1, int die = -1) {
    return {{"idle", idle}, {"die", die}, {"move", move}, {"attack", attack}, {"garrison", -1}};
}

JsonValue row(int id, const std::string& name, int type, int cls, JsonValue g, bool enabled = true) {
    JsonValue r = {
        {"id", id},  {"name", name},       {"type", type},        {"class", cls}, {"atk", JsonValue::array()},
        {"loc", -1}, {"enabled", enabled}, {"gfx", std::move(g)}, {"dead", -1}};
    // Only rows of type 80 carry these three keys, so code that reads them from a unit row finds
    // them absent.
    if (type == 80) {
        r["construction_gfx"] = -1;
        r["head"] = -1;
        r["annex"] = JsonValue::array();
    }
    return r;
}

JsonValue delta(int graphic, int x, int y) {
    return {{"graphic_id", graphic}, {"offset_x", x}, {"offset_y", y}, {"display_angle", -1}};
}

// The slp is separate from the key the graphic is stored under: g["203"] and g["202"] both draw
// from sprite 2002.
JsonValue graphic(int slp, int frames, int angles, double speed = 0.0, int layer = 20,
                  JsonValue deltas = JsonValue::array()) {
    return {{"name", "g" + std::to_string(slp)},
            {"slp", slp},
            {"layer", layer},
            {"frames", frames},
            {"angles", angles},
            {"speed", speed},
            {"replay", 0.0},
            {"seq", 1},
            {"mirror", 0},
            {"deltas", std::move(deltas)}};
}

// `count` boxes whose frame i is drawn in index + i.
std::vector<uint8_t> frames(int count, int w, int h, int hx, int hy, int index) {
    return boxes(count, w, h, hx, hy, index);
}

}  // namespace

UnitScene UnitScene::standard(int crowd) {
    UnitScene s;
    JsonValue& r = s.rules;
    // A civilization's tech_tree is the key of an effect. Civilization 2 gets effect "2", while
    // tree 1 has no entry and so changes nothing.
    r["civs"] = {{{"id", 0}, {"tech_tree", -1}}, {{"id", 1}, {"tech_tree", 1}}, {{"id", 2}, {"tech_tree", 2}}};
    r["civ_info"] = {{{"id", 1}, {"name", "Britons"}, {"style", 0}, {"tech_tree", 1}},
                     {{"id", 2}, {"name", "Franks"}, {"style", 1}, {"tech_tree", 2}}};
    r["techs"] = {{"30", {{"id", 30}, {"civ", -1}, {"effect", 30}}},
                  {"31", {{"id", 31}, {"civ", 2}, {"effect", 31}}},
                  {"101", {{"id", 101}, {"civ", -1}, {"effect", 101}}}};
    // Command 102 disables the technology in its last number, here 30. Command 2 sets a unit's
    // enabled state, so {2, 5, 0} turns unit 5 off and {2, 6, 1} turns unit 6 on. Command 3
    // upgrades the first id to the second.
    r["effects"] = {{"2", {{102, 0, 0, 0, 30.0}, {2, 5, 0, 0, 0}}},
                    {"30", {{2, 6, 1, 0, 0}}},
                    {"31", {{2, 9, 1, 0, 0}}},
                    {"101", {{3, 7, 8, 0, 0}, {3, 109, 71, 0, 0}}}};

    JsonValue units = JsonValue::object();
    auto add = [&](JsonValue u) {
        // The key is taken before the row is moved away. A second row with the same id would
        // replace the first.
        const std::string key = std::to_string(u["id"].get<int>());
        units[key] = std::move(u);
    };
    // Only idle and move lead to sheets: graphic 102 has no sprite in the art, and the sprite of
    // 103 holds too few frames.
    JsonValue archer = row(4, "Archer", 70, 0, gfx(100, 101, 102, 103));
    archer["atk"] = {{3, 4}};
    archer["dead"] = 40;
    add(archer);
    add(row(40, "Dead Archer", 70, 0, gfx(104), false));
    add(row(5, "Militia", 70, 6, gfx(100)));
    JsonValue cannon = row(6, "Hand Cannoneer", 70, 44, gfx(100), false);
    cannon["atk"] = {{3, 1}};
    add(cannon);
    add(row(7, "Man-at-Arms", 70, 6, gfx(100)));
    add(row(8, "Long Swordsman", 70, 6, gfx(100), false));
    add(row(9, "Seal Hunter", 70, 6, gfx(100), false));
    add(row(10, "Sea Gull", 70, 6, gfx(100)));
    JsonValue galley = row(21, "Galley", 70, 2, gfx(100));
    galley["atk"] = {{3, 6}};
    add(galley);
    JsonValue treb = row(42, "Trebuchet", 70, 13, gfx(110, 113));
    treb["dead"] = 43;
    add(treb);
    add(row(43, "Trebuchet Wreck", 70, 13, gfx(110), false));
    add(row(35, "Ram", 70, 17, gfx(114, 113)));
    add(row(53, "Perch", 70, 5, gfx(104)));
    add(row(300, "Nothing", 70, 6, gfx(-1)));
    add(row(65, "Deer", 70, 10, gfx(104)));
    add(row(285, "Relic", 70, 20, gfx(104)));
    // Ids run from 600, so a crowd of up to 301 ends at 900 and stays clear of building 901, which
    // is added later under its own key.
    for (int i = 0; i < crowd; ++i) add(row(600 + i, "Peasant " + std::to_string(i), 70, 4, gfx(100, 101)));

    auto building = [&](int id, const std::string& name, int idle, int site, bool by_villagers = true) {
        JsonValue b = row(id, name, 80, 3, gfx(idle), false);
        b["loc"] = by_villagers ? 118 : -1;
        b["construction_gfx"] = site;
        return b;
    };
    add(building(12, "Barracks", 200, 300));
    add(building(68, "Mill", 202, 300));
    add(building(70, "House", 204, 301));
    add(building(72, "Palisade", 205, 302));
    add(building(487, "Gate", 206, 302));
    add(building(500, "Cycle Hall", 220, -1));
    // Both ids get the same graphic and the same annexes, so their pictures must compare equal.
    for (int id : {109, 71}) {
        JsonValue tc = building(id, id == 109 ? "Town Center" : "Feudal Town Center", 210, -1, false);
        tc["annex"] = {{901, 0.0, 0.0}, {902, 0.0, 0.0}};
        add(tc);
    }
    JsonValue part = building(901, "Town Center Part", 212, -1, false);
    // The part's head names the building that lists it as an annex, so the two rows refer to each
    // other.
    part["head"] = 109;
    add(part);
    add(building(902, "Town Center Roof", 213, -1, false));
    // Tower and side draw from 231 and only the head from 230, so a single piece with sprite 2300
    // proves that the head was used.
    JsonValue tower = building(950, "Gate Tower", 231, -1, false);
    tower["annex"] = {{951, 0.0, 0.0}};
    tower["head"] = 952;
    add(tower);
    add(building(951, "Gate Tower Side", 231, -1, false));
    add(building(952, "Gate Tower Head", 230, -1, false));
    r["units"] = std::move(units);
    // Building 12 gets a different sprite in style 1. Building 68 gets another graphic id but the
    // same sprite, and 70 an empty entry, so neither counts as a new look.
    r["style_gfx"] = {{"0", JsonValue::object()},
                      {"1", {{"12", gfx(201)}, {"68", gfx(203)}, {"70", JsonValue::object()}}}};

    JsonValue& g = s.graphics;
    g["100"] = graphic(1000, 10, 8, 0.2);
    g["101"] = graphic(1001, 5, 8);
    g["102"] = graphic(1002, 10, 8);
    g["103"] = graphic(1003, 10, 8);
    g["104"] = graphic(1004, 1, 1);
    // With its deltas the picture spans x from -4 to 9 and y from -8 to 3, which is 13 by 11. One
    // pixel of margin on each side makes the 15 by 13 cell the test expects.
    g["110"] = graphic(1010, 2, 8, 0.15, 20, {delta(111, 5, -3), delta(112, -4, 0), delta(-1, 0, 0)});
    g["111"] = graphic(1011, 1, 9);
    g["112"] = graphic(1012, 3, 1);
    // Sprite 1013 is left out of the art on purpose of the case: the delta to 111 is the only
    // thing to draw.
    g["113"] = graphic(1013, 2, 8, 0.0, 20, JsonValue::array({delta(111, 0, 0)}));
    g["114"] = graphic(1014, 2, 8, 0.0, 20, JsonValue::array({delta(112, 0, 0)}));
    g["200"] = graphic(2000, 1, 1);
    g["201"] = graphic(2001, 1, 1);
    g["202"] = graphic(2002, 1, 1);
    g["203"] = graphic(2002, 1, 1);
    g["204"] = graphic(2004, 1, 1);
    g["205"] = graphic(2005, 1, 1);
    g["206"] = graphic(2006, 1, 1);
    // Layers 20, 10, 5 and 25 for graphics 210 to 213 give the drawing order 2102, 2101, 2100,
    // 2103.
    g["210"] = graphic(2100, 1, 1, 0.0, 20, JsonValue::array({delta(211, 0, 8)}));
    g["211"] = graphic(2101, 1, 1, 0.0, 10);
    g["212"] = graphic(2102, 1, 1, 0.0, 5);
    g["213"] = graphic(2103, 1, 1, 0.0, 25);
    // 220 and 221 point at each other, and each step moves one pixel, so no turn of the cycle
    // repeats an earlier position.
    g["220"] = graphic(2200, 1, 1, 0.0, 20, JsonValue::array({delta(221, 1, 0)}));
    g["221"] = graphic(2201, 1, 1, 0.0, 20, JsonValue::array({delta(220, 1, 0)}));
    g["230"] = graphic(2300, 1, 1);
    g["231"] = graphic(2301, 1, 1);
    g["300"] = graphic(3000, 1, 1);
    g["301"] = graphic(3001, 1, 1);
    // The delta names no graphic, yet it keeps the list from being empty, which is what bars the
    // palisade from this site.
    g["302"] = graphic(3002, 1, 1, 0.0, 20, JsonValue::array({delta(-1, 0, 0)}));

    SpriteArt& a = s.art;
    // This assignment replaces the whole art, so it has to come before the sprites are added.
    a = SpriteArt::palette_only();
    // Five stored facings of 10 frames use 50 of the 52; the last two are surplus.
    a.graphics[1000] = frames(52, 8, 9, 4, 8, 20);
    a.graphics[1001] = frames(25, 6, 6, 3, 5, 20);
    a.graphics[1003] = frames(7, 6, 6, 3, 5, 20);
    a.graphics[1004] = frames(1, 5, 3, 2, 2, 30);
    a.graphics[1010] = frames(10, 8, 9, 4, 8, 60);
    // Nine facings in colours 100 to 108 let a test read from a pixel which facing a row shows:
    // row 2 shows facing 4, colour 104.
    a.graphics[1011] = frames(9, 4, 4, 0, 0, 100);
    a.graphics[1012] = frames(3, 3, 3, 0, 0, 120);
    a.graphics[1014] = frames(10, 8, 9, 4, 8, 60);
    a.graphics[2000] = frames(1, 16, 10, 8, 9, 40);
    a.graphics[2001] = frames(1, 18, 10, 9, 9, 41);
    a.graphics[2002] = frames(1, 14, 9, 7, 8, 42);
    a.graphics[2004] = frames(1, 12, 9, 6, 8, 43);
    a.graphics[2005] = frames(1, 12, 9, 6, 8, 44);
    a.graphics[2006] = frames(1, 12, 9, 6, 8, 45);
    a.graphics[2100] = frames(1, 20, 12, 10, 11, 70);
    a.graphics[2101] = frames(1, 30, 6, 15, 5, 80);
    a.graphics[2102] = frames(1, 8, 8, 4, 7, 90);
    a.graphics[2103] = frames(1, 6, 6, 3, 5, 95);
    a.graphics[2200] = frames(1, 4, 4, 2, 3, 50);
    a.graphics[2201] = frames(1, 4, 4, 2, 3, 51);
    a.graphics[2300] = frames(1, 5, 5, 2, 4, 52);
    a.graphics[2301] = frames(1, 5, 5, 2, 4, 53);
    // The graphics table gives sites 300 and 301 one frame each, so only the sprite lengths, 3 and
    // 4, tell them apart.
    a.graphics[3000] = frames(3, 10, 6, 5, 5, 150);
    a.graphics[3001] = frames(4, 10, 6, 5, 5, 150);
    a.graphics[3002] = frames(3, 10, 6, 5, 5, 160);
    return s;
}

}  // namespace quill::test
