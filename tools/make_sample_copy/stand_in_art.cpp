/*
 * Draws the frames of a requested picture from lines, ellipses and polygons, writing palette codes
 * rather than colours. StandInArt::draw loops over facings and then frames, and hands each one to
 * a drawing function picked by the range its kind falls in. Those functions share helpers: ink and
 * team for codes, unit_hash and value_noise for repeatable variation, facing_dir for direction. No
 * state is kept here from one frame to the next; variation comes from hashes of positions, frame
 * numbers and seeds. The colours behind the codes come from palette(), whose layout has to match
 * the Ramp enum.
 */
#include "make_sample_copy/stand_in_art.h"

#include <algorithm>
#include <cmath>

#include "make_sample_copy/code_canvas.h"
#include "make_sample_copy/wave.h"

namespace quill {

namespace {

using Kind = ArtRequest::Kind;
using Action = ArtRequest::Action;
using P = CodeCanvas::Point;

// Colour families, eight shades each, dark to light, at 8 * family.
enum Ramp : int {
    // The order is both the palette layout and the row order of RAMP_COLOURS. SPARE covers codes
    // 200 to 207, which include the marker colour palette() writes at 206, so no picture draws
    // with it; inserting a family before it would move a used one onto that code. RAMPS is the
    // count, 27, so the families fill codes 0 to 215.
    TEAM, GREY, SKIN, HAIR, RED, GRASS, FOLIAGE, DIRT, WOOD, SAND, GOLD, STONE, SLATE, WATER, SHALLOW, TERRACOTTA,
    BERRY, PLASTER, COPPER, FIRE, THATCH, OLIVE, BEACH_SAND, STEEL, NEEDLE, SPARE, SNOW, RAMPS
};

// The two ends of a family as red, green and blue; palette() works out the six shades between
// them.
struct RampColours {
    uint8_t dark[3];
    uint8_t light[3];
};

// One row per Ramp value, in enum order. Too many rows fail to compile, but too few would leave
// the last families black.
constexpr RampColours RAMP_COLOURS[RAMPS] = {
    {{10, 20, 70}, {120, 160, 255}},   {{30, 30, 34}, {225, 225, 230}},  {{110, 60, 35}, {250, 205, 170}},
    {{40, 25, 10}, {170, 120, 60}},    {{70, 8, 8}, {255, 120, 110}},    {{40, 70, 20}, {140, 185, 70}},
    {{15, 45, 15}, {95, 150, 55}},     {{70, 50, 30}, {190, 150, 100}},  {{55, 32, 15}, {185, 130, 75}},
    {{150, 125, 80}, {245, 225, 170}}, {{110, 80, 10}, {255, 235, 110}}, {{70, 68, 62}, {205, 200, 190}},
    {{35, 40, 55}, {120, 130, 150}},   {{10, 30, 80}, {60, 110, 170}},   {{40, 90, 120}, {120, 180, 190}},
    {{100, 40, 20}, {220, 120, 80}},   {{90, 10, 30}, {230, 60, 90}},    {{150, 140, 120}, {250, 245, 230}},
    {{80, 50, 20}, {210, 150, 80}},    {{150, 30, 0}, {255, 240, 120}},  {{110, 85, 30}, {230, 200, 110}},
    {{60, 65, 25}, {160, 165, 80}},    {{170, 150, 100}, {240, 225, 180}}, {{60, 65, 75}, {200, 210, 220}},
    {{10, 40, 30}, {70, 130, 90}},     {{20, 20, 20}, {60, 60, 60}},     {{170, 180, 200}, {250, 252, 255}},
};

// The clamp keeps a computed shade inside its family: without it, ink(GRASS, 8) would be the first
// shade of FOLIAGE. ink(WOOD, 4) is 8 * 8 + 4 = 68.
uint16_t ink(int ramp, int shade) { return uint16_t(ramp * 8 + std::clamp(shade, 0, 7)); }
// Codes counted from Slp::PLAYER stand for the owner's colour, unlike the TEAM ramp, which is a
// fixed blue.
uint16_t team(int shade) { return uint16_t(Slp::PLAYER + std::clamp(shade, 0, 7)); }

// A small deterministic hash of a position and a seed.
uint32_t hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps, so negative positions have a defined result. The shifts and the
    // multiplication mix the high bits into the low ones, which unit_hash reads.
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Keeps the low 16 bits, so the result runs from 0 to 1 with both ends possible.
double unit_hash(int x, int y, uint32_t seed) { return (hash(x, y, seed) & 0xffff) / 65535.0; }

// Value noise on a lattice of `cell` pixels, 0..1, smooth between lattice points.
double value_noise(double x, double y, double cell, uint32_t seed) {
    const double gx = x / cell, gy = y / cell;
    // floor and not a plain cast, so the cells carry on evenly below zero; tile() samples negative
    // x for part of its block.
    const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
    const double fx = gx - ix, fy = gy - iy;
    // A smooth step with no slope at either end, so no creases show along the cell borders: 0.5
    // stays 0.5, while 0.25 becomes about 0.156.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = unit_hash(ix, iy, seed), b = unit_hash(ix + 1, iy, seed);
    const double c = unit_hash(ix, iy + 1, seed), d = unit_hash(ix + 1, iy + 1, seed);
    // Blends along x on the upper and lower edge of the cell, then along y between the two.
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Screen direction of a stored facing: 0 toward the viewer, 2 to the left, 4 away.
P facing_dir(int facing, int facings) {
    // Pictures with a single facing look toward the lower left.
    if (facings <= 1) return {-0.7, 0.7};
    // Facings are eighths of a turn and y grows downward: facing 0 gives (0, 1), 2 gives (-1, 0)
    // and 4 gives (0, -1).
    const double t = facing / 8.0;
    return {-Wave::sine(t), Wave::cosine(t)};
}

// These kinds get the larger canvas and an animal under the rider in person().
bool mounted(Kind k) { return k == Kind::SCOUT || k == Kind::KNIGHT || k == Kind::HORSE_ARCHER || k == Kind::CAMEL_RIDER; }

// The range tests from here on lean on the order of ArtRequest::Kind. A kind that no range covers
// ends up as a tile or an effect in draw(), so a new one must be placed inside the block that
// should draw it.
bool is_person(Kind k) { return k <= Kind::KING; }
bool is_animal(Kind k) { return k >= Kind::DEER && k <= Kind::HORSE; }
bool is_machine(Kind k) { return k >= Kind::RAM && k <= Kind::CANNON_GALLEON; }
bool is_building(Kind k) { return k >= Kind::TOWN_CENTER && k <= Kind::TC_PLAZA; }
bool is_nature(Kind k) { return k >= Kind::OAK && k <= Kind::RELIC; }

// The tool a person holds for an action.
enum class Tool { NONE, SWORD, GREAT_SWORD, SPEAR, BOW, CROSSBOW, GUN, STAFF, AXE, PICK, HOE, HAMMER, KNIFE, NET, BASKET };

// A work action decides the tool whatever the kind is. In every other action, walking and dying
// included, the kind's own weapon counts.
Tool tool_for(const ArtRequest& r) {
    switch (r.action) {
    case Action::CHOP: return Tool::AXE;
    case Action::MINE: return Tool::PICK;
    case Action::FARM: return Tool::HOE;
    case Action::BUILD: return Tool::HAMMER;
    case Action::HUNT: return Tool::SPEAR;
    case Action::FISH: return Tool::NET;
    case Action::FORAGE: return Tool::BASKET;
    default: break;
    }
    switch (r.kind) {
    // Villagers show a weapon only while attacking.
    case Kind::VILLAGER: return r.action == Action::ATTACK ? Tool::KNIFE : Tool::NONE;
    case Kind::SWORDSMAN: return Tool::SWORD;
    case Kind::TWO_HANDED: return Tool::GREAT_SWORD;
    case Kind::SPEARMAN:
    case Kind::KNIGHT: return Tool::SPEAR;
    case Kind::ARCHER:
    case Kind::SKIRMISHER:
    case Kind::HORSE_ARCHER: return Tool::BOW;
    case Kind::CROSSBOWMAN: return Tool::CROSSBOW;
    case Kind::GUNNER: return Tool::GUN;
    case Kind::SCOUT:
    case Kind::CAMEL_RIDER: return Tool::SWORD;
    case Kind::MONK:
    case Kind::KING: return Tool::STAFF;
    default: return Tool::NONE;
    }
}

// The actions during which person() swings the arm through a wide arc.
bool works(Action a) {
    return a == Action::ATTACK || a == Action::CHOP || a == Action::MINE || a == Action::FARM || a == Action::BUILD ||
           a == Action::HUNT || a == Action::FISH || a == Action::FORAGE;
}

// Draws a four-legged body (horse, camel, wolf, boar, deer, sheep) centred
// over (cx, cy) facing `d`; returns the back's middle for a rider.
P beast(CodeCanvas& c, double cx, double cy, P d, double len, double height, uint16_t body, uint16_t legs, double swing,
        double lunge) {
    // Half the length along x but only a quarter along y, because depth is drawn at half size.
    const double hx = d.x * len / 2, hy = d.y * len / 4;
    // Body, head and the tops of the legs are placed from this line, so a smaller height lowers
    // the whole animal. That is how the callers show it falling.
    const double back = cy - height;
    // Far legs first, then the body, then the near legs.
    const double spread = len * 0.35;
    // Legs 0 and 1 are the front pair, 2 and 3 the rear pair. Even legs swing against odd ones and
    // end two pixels higher, which sets the two sides apart. All four are drawn first, and the
    // body then covers their upper ends.
    for (int k = 0; k < 4; ++k) {
        const double along = (k < 2 ? 1 : -1) * spread;
        const double s = (k % 2 == 0 ? swing : -swing);
        const double fx = cx + d.x * (along + s), fy = cy + d.y * (along + s) / 2 + (k % 2 == 0 ? -1 : 1);
        c.line(cx + d.x * along, back + 2 + d.y * along / 2, fx, fy, 2.5, legs);
    }
    c.polygon({{cx - hx - 1, back - 4 - hy}, {cx + hx + 1, back - 4 + hy}, {cx + hx, back + 4 + hy}, {cx - hx, back + 4 - hy}},
              body);
    // Round ends at rump and chest soften the corners of the body polygon.
    c.ellipse(cx - hx, back - hy, height * 0.45, height * 0.4, body);
    c.ellipse(cx + hx, back + hy, height * 0.45, height * 0.4, body);
    // The neck ends 4 pixels beyond the body plus the lunge. A forward lunge also dips the head,
    // by 0.3 pixels for each pixel forward.
    const double nx = cx + d.x * (len / 2 + 4 + lunge), ny = back - height * 0.5 + d.y * (len / 4 + 2) + lunge * 0.3;
    c.line(cx + hx, back + hy - 2, nx, ny, 4, body);
    c.ellipse(nx + d.x * 2, ny + 1, 3.5, 3, body);
    // person() seats its rider relative to this point.
    return {cx, back - 4};
}

// The pose of a person. person() maps body points through it, so a fall is shown by changing two
// numbers and not by drawing other shapes.
struct Figure {
    double cx;
    double cy;
    double squash = 1.0;  // 1 standing, toward 0 fallen
    double lean = 0.0;    // pixels the head moves sideways
};

// One person frame.
SlpWriter::Frame person(const ArtRequest& r, int facing, int frame) {
    const bool horse = mounted(r.kind);
    const int w = horse ? 64 : 40, h = horse ? 72 : 56;
    CodeCanvas c(w, h);
    // The feet stand in the middle, six pixels above the lower edge. This point is also the
    // frame's hotspot.
    const double fx = w / 2.0, fy = h - 6.0;
    const P d = facing_dir(facing, r.facings);
    // Runs from 0 up to but not including 1, so the last frame of a cycle leads back into the
    // first.
    const double p = r.frames > 0 ? double(frame) / r.frames : 0.0;
    const double wave = Wave::sine(p);
    const bool walking = r.action == Action::WALK || r.action == Action::RUN || r.action == Action::CARRY_WOOD ||
                         r.action == Action::CARRY_GOLD || r.action == Action::CARRY_STONE ||
                         r.action == Action::CARRY_FOOD || r.action == Action::CARRY_RELIC;
    const bool dying = r.action == Action::DIE, dead = r.action == Action::DECAY;
    Figure f{fx, fy};
    if (dying) {
        // As p stops short of 1, the fall ends close to the resting pose: with 10 frames the last
        // one has squash 0.28 and lean 12.6, against 0.2 and 14 for the remains.
        f.squash = 1.0 - 0.8 * p;
        f.lean = 14 * p;
    } else if (dead) {
        f.squash = 0.2;
        f.lean = 14;
    }
    // Painted in layers: shadow, mount, legs, body, head, arms. Later shapes cover earlier ones,
    // so the order of the calls is part of the picture.
    c.shadow_ellipse(fx, fy, horse ? 16 : 9, horse ? 6 : 4);
    if (dying || dead) c.ellipse(fx + f.lean * 0.5, fy - 1, 3 + 6 * (dead ? 1.0 : p), 2 + 2 * (dead ? 1.0 : p), ink(BERRY, 1));

    double seat_y = fy;
    if (horse) {
        // A knight's mount wears the owner's colour from tier 1 on. Scouts and horse archers get
        // one of two browns, chosen by the seed.
        const uint16_t coat = r.kind == Kind::CAMEL_RIDER ? ink(SAND, 3)
                              : r.kind == Kind::KNIGHT    ? (r.tier >= 1 ? team(4) : ink(GREY, 5))
                                                          : ink(WOOD, 4 + (r.seed % 2));
        const P back = beast(c, fx, fy, d, 30, 18 * f.squash, coat, ink(WOOD, 2), walking ? 5 * wave : 0,
                             r.action == Action::ATTACK ? 3 * wave : 0);
        // Riders are built up from the seat instead of the ground. On a standing mount of height
        // 18 the seat is 16 pixels above fy.
        seat_y = back.y + 6;
    }
    // Places a point given as an offset from the seat, with negative dy upward. The lean grows
    // with height and is complete 40 pixels up. Halfway through dying on foot, the head at dy -33
    // shifts by 7 * 33 / 40, about 5.8 pixels, and sinks to 0.6 of its height.
    auto at = [&](double dx, double dy) { return P{f.cx + dx + f.lean * (-dy) / 40.0, seat_y + dy * f.squash}; };
    // At right angles to d. In profile side.x is 0, so both shoulders and both hips share one x
    // and the figure looks narrow.
    const P side{-d.y, d.x};  // to the figure's right on screen
    const bool skirt = r.female || r.kind == Kind::MONK || r.kind == Kind::KING;
    const uint16_t leg_ink = r.kind == Kind::VILLAGER ? ink(DIRT, 3) : ink(STEEL, 3);
    if (!horse) {
        const double swing = walking ? 4 * wave : 0;
        // The two legs swing in opposite directions along the facing; without a walking action the
        // swing is 0.
        for (int k = 0; k < 2; ++k) {
            const double s = k == 0 ? swing : -swing;
            const double sx = (k == 0 ? -2.5 : 2.5);
            const P hip = at(sx * side.x, -14);
            const P foot = at(sx * side.x + d.x * s, -0.5 + d.y * s * 0.5);
            c.line(hip.x, hip.y, foot.x, foot.y, 3, leg_ink);
            c.ellipse(foot.x, foot.y, 2, 1.2, ink(WOOD, 1));
        }
    }
    // Body: the team colour, shaded lighter on the left.
    const double top = horse ? -16 : -28, waist = horse ? -4 : -14;
    // Robes and skirts reach almost to the ground and cover most of the legs already painted.
    const double bottom = skirt && !horse ? -2 : waist;
    const double half = skirt && !horse ? 6 : 5;
    c.polygon({at(-5, top), at(5, top), at(half, bottom), at(-half, bottom)}, team(3));
    c.polygon({at(-4, top + 1), at(-1, top + 1), at(-half + 3, bottom), at(-half + 1, bottom)}, team(5));
    // Repaints the whole trunk, so a monk shows no team colour there.
    if (r.kind == Kind::MONK) c.polygon({at(-5, top), at(5, top), at(half, bottom), at(-half, bottom)}, ink(WOOD, 3));
    if (r.kind == Kind::VILLAGER || r.kind == Kind::MONK) {
        const P b0 = at(-5, waist + 1), b1 = at(5, waist + 1);
        c.line(b0.x, b0.y, b1.x, b1.y, 1.5, ink(WOOD, 1));
    }
    if (r.tier >= 2 && r.kind != Kind::VILLAGER && r.kind != Kind::MONK) {
        c.polygon({at(-5, top), at(5, top), at(5, top + 4), at(-5, top + 4)}, ink(STEEL, 5));  // mail collar
    }
    // Head and headgear.
    const P head = at(0, top - 5);
    c.ellipse(head.x, head.y, 4, 4.5, ink(SKIN, 5));
    c.ellipse(head.x + d.x * 1.5, head.y + 0.5, 1, 1, ink(SKIN, 3));
    switch (r.kind) {
    case Kind::VILLAGER:
        // The seed picks one of four hair shades.
        c.ellipse(head.x, head.y - 2.5, 4.2, 2.5, ink(HAIR, 2 + int(r.seed % 4)));
        if (r.female) c.line(head.x - d.x * 3, head.y - 1, head.x - d.x * 4, head.y + 6, 2.5, ink(HAIR, 3));
        break;
    case Kind::MONK: c.ellipse(head.x, head.y - 1, 4.6, 4, ink(WOOD, 2)); break;
    case Kind::KING: c.polygon({{head.x - 4, head.y - 3}, {head.x + 4, head.y - 3}, {head.x + 3, head.y - 8}, {head.x, head.y - 5}, {head.x - 3, head.y - 8}}, ink(GOLD, 6)); break;
    default:
        // Helmets get lighter with each tier; tiers above 3 keep the last shade.
        c.ellipse(head.x, head.y - 2, 4.6, 3, ink(STEEL, 3 + std::min(r.tier, 3)));
        if (r.tier >= 3) c.line(head.x, head.y - 5, head.x - d.x * 3, head.y - 9, 2, team(6));  // plume
        break;
    }
    // Arms and the tool.
    const Tool tool = tool_for(r);
    const P shoulder = at(side.x * 5, top + 2);
    // Angles are in turns: 0 hangs straight down and 0.25 points ahead. Working swings between
    // 0.05 and 0.35, walking between 0.01 and 0.09.
    double angle = 0.05;  // turns from hanging down, forward
    if (works(r.action)) angle = 0.2 + 0.15 * wave;
    else if (walking) angle = 0.05 + 0.04 * wave;
    // Shooting weapons are held level and still during an attack, so this has to come after the
    // swing above and replace it.
    if (r.action == Action::ATTACK && (tool == Tool::BOW || tool == Tool::CROSSBOW || tool == Tool::GUN)) angle = 0.25;
    // The arm shortens as the figure falls: 11 pixels when standing, 3.8 at a squash of 0.2.
    const double reach = 9 * f.squash + 2;
    const P hand{shoulder.x + d.x * reach * Wave::sine(angle) + side.x, shoulder.y + reach * Wave::cosine(angle) * 0.9 +
                                                                            d.y * reach * Wave::sine(angle) * 0.4};
    c.line(shoulder.x, shoulder.y, hand.x, hand.y, 2.5, team(2));
    c.ellipse(hand.x, hand.y, 1.6, 1.6, ink(SKIN, 4));
    // The other arm hangs down and takes no part in the action.
    const P other = at(-side.x * 5, top + 2);
    c.line(other.x, other.y, other.x - side.x, other.y + 8 * f.squash, 2.5, team(2));
    // Draws a straight tool from the hand. It points up at angle 0 and ahead at 0.25, so a hanging
    // arm holds it upright and a raised arm lowers it forward. With a tip_len of 0 the tip ink
    // goes unused.
    auto stick = [&](double len, double tilt, double thickness, uint16_t shaft, uint16_t tip, double tip_len) {
        const double a = angle + tilt;
        const P e{hand.x + d.x * len * Wave::sine(a), hand.y - len * Wave::cosine(a) * 0.9 + d.y * len * Wave::sine(a) * 0.3};
        c.line(hand.x, hand.y, e.x, e.y, thickness, shaft);
        if (tip_len > 0) {
            // The share of the shaft that the tip covers: a spear of length 22 with a tip of 3
            // gives about 0.14. The lower bound of 1 avoids a division by zero.
            const double k = tip_len / std::max(len, 1.0);
            c.line(e.x - (e.x - hand.x) * k, e.y - (e.y - hand.y) * k, e.x, e.y, thickness + 1, tip);
        }
    };
    switch (tool) {
    case Tool::SWORD: stick(10, 0.1, 1.5, ink(STEEL, 6), ink(STEEL, 7), 0); break;
    case Tool::GREAT_SWORD: stick(16, 0.05, 2, ink(STEEL, 6), ink(STEEL, 7), 0); break;
    case Tool::SPEAR: stick(22, 0.0, 1.5, ink(WOOD, 4), ink(STEEL, 6), 3); break;
    case Tool::KNIFE: stick(5, 0.1, 1.5, ink(STEEL, 6), ink(STEEL, 6), 0); break;
    case Tool::BOW: {
        // The bow follows the hand's position but does not turn with the arm angle. Its two
        // strokes bulge toward the facing, and the string closes them.
        const P b{hand.x + d.x * 3, hand.y - 2};
        c.line(b.x, b.y - 9, b.x + d.x * 3, b.y, 1.5, ink(WOOD, 3));
        c.line(b.x + d.x * 3, b.y, b.x, b.y + 9, 1.5, ink(WOOD, 3));
        c.line(b.x, b.y - 9, b.x, b.y + 9, 1, ink(PLASTER, 6));
        break;
    }
    case Tool::CROSSBOW:
        stick(9, 0.0, 2, ink(WOOD, 3), ink(WOOD, 3), 0);
        c.line(hand.x - side.x * 4, hand.y - 3, hand.x + side.x * 4, hand.y - 3, 1.5, ink(STEEL, 4));
        break;
    case Tool::GUN: stick(14, 0.0, 2, ink(GREY, 2), ink(WOOD, 3), 5); break;
    case Tool::STAFF: stick(18, -0.05, 1.5, ink(WOOD, 5), ink(GOLD, 6), r.kind == Kind::KING ? 2 : 0); break;
    case Tool::AXE: stick(11, 0.0, 1.5, ink(WOOD, 4), ink(STEEL, 5), 3); break;
    case Tool::PICK: stick(11, 0.0, 1.5, ink(WOOD, 4), ink(GREY, 4), 4); break;
    case Tool::HOE: stick(14, 0.0, 1.5, ink(WOOD, 5), ink(GREY, 4), 2); break;
    case Tool::HAMMER: stick(8, 0.0, 1.5, ink(WOOD, 4), ink(GREY, 3), 3); break;
    case Tool::NET: stick(12, 0.05, 1, ink(WOOD, 5), ink(PLASTER, 5), 5); break;
    case Tool::BASKET: c.ellipse(hand.x, hand.y + 2, 3.5, 2.5, ink(THATCH, 3)); break;
    case Tool::NONE: break;
    }
    // Loads on the back or shoulder.
    const P load = at(-d.x * 4 - side.x * 2, top - 2);
    switch (r.action) {
    case Action::CARRY_WOOD: c.line(load.x - 6, load.y, load.x + 6, load.y - 2, 4, ink(WOOD, 3)); break;
    case Action::CARRY_GOLD: c.ellipse(load.x, load.y, 4, 3, ink(GOLD, 5)); break;
    case Action::CARRY_STONE: c.ellipse(load.x, load.y, 4, 3, ink(STONE, 5)); break;
    case Action::CARRY_FOOD: c.ellipse(load.x, load.y, 4, 3, ink(BERRY, 4)); break;
    case Action::CARRY_RELIC: c.rect(load.x - 4, load.y - 3, 8, 6, ink(GOLD, 6)); break;
    default: break;
    }
    if (r.kind == Kind::SKIRMISHER || r.kind == Kind::SWORDSMAN || r.kind == Kind::SPEARMAN) {
        // On the opposite side from the tool arm.
        const P s = at(-side.x * 6, top + 8);
        c.ellipse(s.x, s.y, 3, 5 * f.squash, team(4));  // shield
    }
    return c.frame(int(fx), int(fy));
}

SlpWriter::Frame animal(const ArtRequest& r, int facing, int frame) {
    CodeCanvas c(52, 44);
    const double fx = 26, fy = 38;
    const P d = facing_dir(facing, r.facings);
    const double p = r.frames > 0 ? double(frame) / r.frames : 0.0;
    const double wave = Wave::sine(p);
    const bool moving = r.action == Action::WALK || r.action == Action::RUN;
    double squash = 1.0;
    // With 10 frames the last dying frame reaches 0.37, close to the 0.3 of the remains.
    if (r.action == Action::DIE) squash = 1.0 - 0.7 * p;
    if (r.action == Action::DECAY) squash = 0.3;
    struct Coat {
        uint16_t body;
        uint16_t legs;
        double len;
        double height;
    };
    // The coat for kinds without a case below, such as the horse.
    Coat coat{ink(WOOD, 4), ink(WOOD, 2), 22, 13};
    // The variant moves the shade one step per unit: lighter for wolf and boar, darker for sheep.
    switch (r.kind) {
    case Kind::WOLF: coat = {ink(GREY, 3 + int(r.variant)), ink(GREY, 2), 22, 12}; break;
    case Kind::BOAR: coat = {ink(HAIR, 1 + int(r.variant)), ink(HAIR, 0), 20, 11}; break;
    case Kind::DEER: coat = {ink(COPPER, 4), ink(COPPER, 3), 22, 15}; break;
    case Kind::SHEEP: coat = {ink(PLASTER, 6 - int(r.variant)), ink(GREY, 2), 16, 10}; break;
    default: break;
    }
    c.shadow_ellipse(fx, fy, 13, 5);
    if (r.action == Action::DIE || r.action == Action::DECAY) c.ellipse(fx + 3, fy, 8, 3, ink(BERRY, 1));
    // Only the height shrinks in a fall; the length stays as it is.
    beast(c, fx, fy, d, coat.len, coat.height * squash, coat.body, coat.legs,
          moving ? (r.action == Action::RUN ? 6 : 4) * wave : 0, r.action == Action::ATTACK ? 4 * wave : 0);
    // The antlers are placed from the full height, so they are dropped once the body has sunk to
    // half. In a death of 10 frames they last through frame 7, where squash is 0.51.
    if (r.kind == Kind::DEER && squash > 0.5) {
        const double hx = fx + d.x * 17, hy = fy - coat.height - 8;
        c.line(hx, hy, hx - 3, hy - 7, 1, ink(WOOD, 5));
        c.line(hx, hy, hx + 3, hy - 7, 1, ink(WOOD, 5));
    }
    if (r.kind == Kind::BOAR) c.ellipse(fx + d.x * 16, fy - coat.height * squash + 1, 1.5, 1, ink(PLASTER, 7));  // tusk
    return c.frame(int(fx), int(fy));
}

// Ships are finished and returned first; everything after that branch stands on wheels.
SlpWriter::Frame machine(const ArtRequest& r, int facing, int frame) {
    CodeCanvas c(96, 80);
    const double fx = 48, fy = 62;
    const P d = facing_dir(facing, r.facings);
    const P s{-d.y, d.x};
    const double p = r.frames > 0 ? double(frame) / r.frames : 0.0;
    const double wave = Wave::sine(p);
    const bool dead = r.action == Action::DIE || r.action == Action::DECAY;
    // How far the wreck has gone: 0 while intact, rising with p while dying, 1 for remains.
    const double sink = r.action == Action::DECAY ? 1.0 : (r.action == Action::DIE ? p : 0.0);
    // A box with half length len and half width wid, its base z pixels above the ground. One end,
    // one side and the top are drawn, the top last.
    auto box = [&](double len, double wid, double hgt, double z, uint16_t side_ink, uint16_t top_ink) {
        const P a{fx + d.x * len + s.x * wid, fy + (d.y * len + s.y * wid) / 2 - z};
        const P b{fx + d.x * len - s.x * wid, fy + (d.y * len - s.y * wid) / 2 - z};
        const P e{fx - d.x * len - s.x * wid, fy + (-d.y * len - s.y * wid) / 2 - z};
        const P g{fx - d.x * len + s.x * wid, fy + (-d.y * len + s.y * wid) / 2 - z};
        c.polygon({a, b, {b.x, b.y - hgt}, {a.x, a.y - hgt}}, side_ink);
        c.polygon({b, e, {e.x, e.y - hgt}, {b.x, b.y - hgt}}, side_ink);
        c.polygon({{a.x, a.y - hgt}, {b.x, b.y - hgt}, {e.x, e.y - hgt}, {g.x, g.y - hgt}}, top_ink);
    };
    // Every machine kind from FISHING_SHIP up counts as a ship, so the wheeled kinds must come
    // before it in the enum.
    const bool ship = r.kind >= Kind::FISHING_SHIP;
    if (ship) {
        const double len = r.kind == Kind::FISHING_SHIP ? 16 : (r.kind == Kind::TRANSPORT_SHIP ? 24 : 28);
        const double wid = r.kind == Kind::TRADE_COG ? 12 : 9;
        c.shadow_ellipse(fx, fy, len + 4, len / 2 + 2);
        // The corners are bow, one beam, stern and the other beam. The bow sits 6 pixels higher,
        // and a wreck settles by up to 6.
        const std::vector<P> hull = {{fx + d.x * (len + 6), fy + d.y * (len + 6) / 2 - 6 + sink * 6},
                                     {fx + s.x * wid, fy + s.y * wid / 2 + sink * 6},
                                     {fx - d.x * len, fy - d.y * len / 2 + sink * 6},
                                     {fx - s.x * wid, fy - s.y * wid / 2 + sink * 6}};
        c.polygon(hull, ink(WOOD, 3));
        c.polygon({hull[0], hull[1], {hull[1].x, hull[1].y - 5}, {hull[0].x, hull[0].y - 5}}, ink(WOOD, 4));
        // Mast and sail stay up for the first half of the sinking: frames 0 to 4 of a death with
        // 10 frames.
        if (!dead || sink < 0.5) {
            const double mast_h = r.kind == Kind::FISHING_SHIP ? 22 : 36;
            c.line(fx, fy - 4, fx, fy - mast_h, 2, ink(WOOD, 2));
            const double sail = 0.5 + 0.1 * wave;
            const uint16_t cloth = r.kind == Kind::TRADE_COG || r.kind == Kind::TRANSPORT_SHIP ? ink(PLASTER, 6) : team(4);
            // The sail hangs across the hull, so its width follows s.x. The extra 2 pixels at each
            // edge keep it visible in profile, where s.x is 0.
            c.polygon({{fx - s.x * 12 * sail - 2, fy - mast_h + 2},
                       {fx + s.x * 12 * sail + 2, fy - mast_h + 2},
                       {fx + s.x * 12 * sail + 2 + d.x * 3, fy - 10},
                       {fx - s.x * 12 * sail - 2 + d.x * 3, fy - 10}},
                      cloth);
            c.rect(fx - 1, fy - mast_h - 4, 3, 3, team(6));
        }
        if (r.kind == Kind::FIRE_SHIP && r.action == Action::ATTACK) c.ellipse(fx + d.x * 30, fy - 8, 5 + 2 * wave, 6, ink(FIRE, 6));
        if (r.kind == Kind::DEMOLITION_SHIP) c.ellipse(fx, fy - 8, 5, 4, ink(HAIR, 2));
        if (r.kind == Kind::CANNON_GALLEON || r.kind == Kind::GALLEY)
            for (int k = -1; k <= 1; ++k) c.rect(fx + d.x * k * 8 + s.x * 9 - 1, fy - 6 + k * d.y * 4, 3, 2, ink(GREY, 1));
        if (r.kind == Kind::FISHING_SHIP && r.action == Action::ATTACK) c.line(fx, fy - 20, fx + s.x * 20, fy + 4, 1, ink(PLASTER, 5));
        return c.frame(int(fx), int(fy));
    }
    c.shadow_ellipse(fx, fy, 24, 9);
    // Wheels, then the body.
    for (int k = 0; k < 4; ++k) {
        // Wheels 0 and 1 are in front, 2 and 3 behind; odd and even pick the side.
        const double along = (k < 2 ? 12 : -12), across = (k % 2 ? 9 : -9);
        c.ellipse(fx + d.x * along + s.x * across, fy + (d.y * along + s.y * across) / 2 - 3, 3.5, 3.5, ink(WOOD, 1));
    }
    if (dead) {
        // The wreck is a low box whose half length shrinks from 16 to 11.2. Returning here leaves
        // out the weapon and the team mark.
        box(16 * (1 - 0.3 * sink), 9, 4, 2, ink(WOOD, 2), ink(WOOD, 3));
        return c.frame(int(fx), int(fy));
    }
    switch (r.kind) {
    case Kind::RAM:
        box(18, 10, 14, 2, ink(WOOD, 3), ink(WOOD, 5));
        c.line(fx + d.x * 18, fy - 10, fx + d.x * (24 + 3 * wave), fy - 10 + d.y * 6, 4, ink(GREY, 3));
        break;
    case Kind::TRADE_CART:
        box(12, 8, 10, 3, ink(WOOD, 4), ink(THATCH, 4));
        // Reuses the body of the riders' mounts at a smaller size, 24 pixels ahead of the cart.
        beast(c, fx + d.x * 24, fy + d.y * 10, d, 18, 11, ink(WOOD, 4), ink(WOOD, 2), 3 * wave, 0);
        break;
    case Kind::TREBUCHET: {
        box(14, 12, 6, 2, ink(WOOD, 3), ink(WOOD, 4));
        // The arm climbs toward 0.4 of a turn over the attack and rests at 0 in other actions.
        const double a = r.action == Action::ATTACK ? 0.4 * p : 0.0;
        c.line(fx, fy - 8, fx, fy - 34, 3, ink(WOOD, 2));
        c.line(fx, fy - 34, fx + d.x * 26 * Wave::cosine(a) - 6, fy - 34 - 26 * Wave::sine(a) + 10, 2, ink(WOOD, 4));
        break;
    }
    case Kind::BOMBARD:
        box(10, 8, 6, 2, ink(WOOD, 3), ink(WOOD, 4));
        c.line(fx - d.x * 8, fy - 12, fx + d.x * (18 - 2 * wave), fy - 12 + d.y * 8, 6, ink(GREY, 2));
        break;
    default: {  // mangonel and scorpion
        box(12, 9, 6, 2, ink(WOOD, 3), ink(WOOD, 4));
        const double arm = r.action == Action::ATTACK ? 0.25 * wave : 0.0;
        const double len = r.kind == Kind::SCORPION ? 14 : 20;
        c.line(fx, fy - 10, fx - d.x * len * Wave::cosine(arm), fy - 10 - len * Wave::sine(arm + 0.1), 2.5, ink(WOOD, 5));
        if (r.kind == Kind::SCORPION) c.line(fx - s.x * 8, fy - 12, fx + s.x * 8, fy - 12, 1.5, ink(STEEL, 5));
        break;
    }
    }
    // The owner's mark, shared by all wheeled machines that are not wrecks.
    c.rect(fx - 1, fy - 26, 3, 3, team(5));
    return c.frame(int(fx), int(fy));
}

// Walls and roof colours of an architecture style.
struct StyleInks {
    int wall;
    int roof;
    // A flat roof gets crenels where the others get a ridge.
    bool flat;
};

// Styles 1 to 4 look the same at every age. Style 0 and unknown numbers change at age 2, from
// plaster and thatch to stone and terracotta.
StyleInks style_inks(int style, int age) {
    switch (style) {
    case 1: return {WOOD, SLATE, false};
    case 2: return {TERRACOTTA, SLATE, false};
    case 3: return {SAND, SAND, true};
    case 4: return {STONE, OLIVE, true};
    default: return {age >= 2 ? STONE : PLASTER, age >= 2 ? TERRACOTTA : THATCH, false};
    }
}

// Height and roof are in pixels. building() also sizes its canvas from them, so a taller shape
// gets the room it needs without another change.
struct Building {
    double height;
    double roof;
    double inset;  // share of the footprint the walls keep
};

Building building_shape(const ArtRequest& r) {
    // Towers gain the most with age: 36 at age 0 and 102 at age 3. Kinds without a case,
    // foundations among them, get 30 plus 4 per age.
    const double age = r.age;
    switch (r.kind) {
    case Kind::TOWN_CENTER: return {44 + age * 10, 34, 0.8};
    case Kind::HOUSE: return {22 + age * 4, 20, 0.75};
    case Kind::CASTLE: return {78, 16, 0.85};
    case Kind::TOWER: return {36 + age * 22, 14, 0.6};
    case Kind::WALL: return {30 + age * 4, 4, 0.9};
    case Kind::PALISADE: return {24, 4, 0.9};
    case Kind::GATE: return {44, 8, 0.9};
    case Kind::WONDER: return {110, 40, 0.9};
    case Kind::FARM: return {2, 0, 1.0};
    case Kind::DOCK: return {6, 0, 0.95};
    case Kind::LUMBER_CAMP:
    case Kind::MINING_CAMP: return {20, 16, 0.7};
    case Kind::MARKET: return {26, 18, 0.7};
    default: return {30 + age * 4, 24, 0.8};
    }
}

// An isometric building of `size` cells, hotspot at the footprint's centre.
SlpWriter::Frame building(const ArtRequest& r, int frame) {
    const int n = std::max(1, r.size);
    // A cell is 96 by 48 pixels. A house of size 2 at age 0 has hw 96 and hh 48, which makes a
    // canvas of 216 by 162 with the centre at y 108.
    const double hw = n * 48.0, hh = n * 24.0;
    const Building shape = building_shape(r);
    const int w = int(2 * hw) + 24, h = int(2 * hh + shape.height + shape.roof) + 24;
    CodeCanvas c(w, h);
    // Counted from the lower edge, so the height and roof extend into the space above. The top of
    // the banner then lies at y = hh + 4, just inside the canvas.
    const double cx = w / 2.0, cy = h - hh - 6;
    const StyleInks si = style_inks(r.style, r.age);
    const double iw = hw * shape.inset, ih = hh * shape.inset;
    // Left, top, right and bottom corner of the footprint after the inset. B is nearest the
    // viewer, so the two visible walls stand on L to B and B to R.
    const P L{cx - iw, cy}, T{cx, cy - ih}, R{cx + iw, cy}, B{cx, cy + ih};
    auto up = [](P p, double z) { return P{p.x, p.y - z}; };

    if (r.kind == Kind::RUBBLE) {
        for (int k = 0; k < 10 * n; ++k) {
            const double u = unit_hash(k, 1, r.seed) * 2 - 1, v = unit_hash(k, 2, r.seed) * 2 - 1;
            // u and v come from a square, and this drops the points outside the diamond, which is
            // about half of the 10 * n tries.
            if (std::abs(u) + std::abs(v) > 1) continue;
            c.ellipse(cx + u * hw * 0.8, cy + v * hh * 0.8, 3 + 4 * unit_hash(k, 3, r.seed), 2 + 2 * unit_hash(k, 4, r.seed),
                      ink(k % 3 ? STONE : DIRT, 2 + k % 4));
        }
        return c.frame(int(cx), int(cy));
    }
    if (r.kind == Kind::TC_PLAZA) {
        // Uses hw and hh instead of the inset corners, so the paving fills the whole footprint.
        c.polygon({{cx - hw, cy}, {cx, cy - hh}, {cx + hw, cy}, {cx, cy + hh}}, ink(STONE, 3));
        for (int y = int(cy - hh); y < int(cy + hh); y += 6)
            for (int x = int(cx - hw); x < int(cx + hw); x += 12)
                if (std::abs(x - cx) / hw + std::abs(y - cy) / hh < 0.95) c.rect(x, y, 10, 4, ink(STONE, 4 + int(hash(x, y, 7) % 3)));
        if (r.variant == 1) c.ellipse(cx, cy, 10, 5, ink(WATER, 4));
        if (r.age >= 2) c.line(cx - hw, cy, cx, cy - hh, 2, ink(STONE, 6));
        return c.frame(int(cx), int(cy));
    }
    if (r.kind == Kind::FOUNDATION) {
        // A site: stakes and rope, then scaffolding, then half-built walls.
        const uint16_t rope = ink(WOOD, 5);
        c.line(L.x, L.y, T.x, T.y, 2, rope);
        c.line(T.x, T.y, R.x, R.y, 2, rope);
        c.line(R.x, R.y, B.x, B.y, 2, rope);
        c.line(B.x, B.y, L.x, L.y, 2, rope);
        // The stages add up: frame 0 is rope only, frame 1 adds poles, frame 2 adds walls at half
        // height. The walls are painted before the poles, which stay in front.
        if (frame >= 2) {
            const double z = shape.height * 0.5;
            c.polygon({L, B, up(B, z), up(L, z)}, ink(si.wall, 3));
            c.polygon({B, R, up(R, z), up(B, z)}, ink(si.wall, 5));
        }
        if (frame >= 1)
            for (const P& q : {L, T, R, B}) c.line(q.x, q.y, q.x, q.y - 34, 2, ink(WOOD, 3));
        if (frame >= 1) c.line(L.x, L.y - 30, B.x, B.y - 30, 1.5, ink(WOOD, 4));
        return c.frame(int(cx), int(cy));
    }
    if (r.kind == Kind::TOWN_CENTER && r.variant >= 1) {
        // The pieces drawn with the main building, all in front of its
        // walls because every stage draws them over it; each one's hotspot
        // puts it in its place when the hotspots meet.
        const P spots[] = {{-0.9, 0}, {0.9, 0}, {-0.5, 0.5}, {0.5, 0.5}, {0, 0.9}, {-0.25, 0.88}};
        // Variants 1 to 6 pick a spot, given as fractions of hw and hh from the centre; higher
        // ones wrap around.
        const P q = spots[(r.variant - 1) % 6];
        CodeCanvas piece(40, 60);
        if (r.variant == 6) {
            // Crates and a barrel by the door.
            piece.rect(10, 48, 10, 8, ink(WOOD, 4));
            piece.rect(12, 44, 8, 5, ink(WOOD, 5));
            piece.ellipse(25, 52, 4, 5, ink(WOOD, 2));
        } else {
            piece.line(20, 56, 20, 14, 2, ink(WOOD, 3));
            piece.polygon({{21, 14}, {36, 18.0 + 2 * (r.age % 2)}, {21, 24}}, team(4));
            piece.ellipse(20, 56, 4, 2, ink(si.wall, 4));
        }
        // Moves the hotspot and not the drawing. At size 4, variant 1 has q.x -0.9 and hw 192, so
        // the hotspot is at x 20 + 172 = 192 and the foot of the pole, at x 20, lands 172 pixels
        // left of the building's centre.
        return piece.frame(20 - int(q.x * hw), 56 - int(q.y * hh));
    }
    // The shadow falls to the right and is painted first, so that the walls cover its near edge.
    c.shadow_polygon({R, up(R, -2), {R.x + shape.height * 0.8, R.y - shape.height * 0.4}, {T.x + shape.height * 0.8, T.y - shape.height * 0.4}, T});
    if (r.kind == Kind::FARM) {
        c.polygon({L, T, R, B}, ink(DIRT, 3));
        // Seven furrows join matching points on two opposite sides, one at each eighth of the way.
        for (int k = 1; k < 8; ++k) {
            const double t = k / 8.0;
            c.line(L.x + (B.x - L.x) * t, L.y + (B.y - L.y) * t, T.x + (R.x - T.x) * t, T.y + (R.y - T.y) * t, 1.5, ink(GRASS, 4));
        }
        return c.frame(int(cx), int(cy));
    }
    if (r.kind == Kind::DOCK) {
        // The water fills the full footprint, and the deck sits inside it by the inset of 0.95.
        c.polygon({{cx - hw, cy}, {cx, cy - hh}, {cx + hw, cy}, {cx, cy + hh}}, ink(SHALLOW, 3));
        c.polygon({L, T, R, B}, ink(WOOD, 4));
        for (int k = 0; k < 6; ++k) c.line(L.x + k * iw / 3, cy - 2, L.x + k * iw / 3, cy + 8, 2, ink(WOOD, 1));
        c.line(cx, cy, cx, cy - 30, 2, ink(WOOD, 2));
        c.polygon({{cx + 1, cy - 30}, {cx + 14, cy - 26}, {cx + 1, cy - 22}}, team(4));
        return c.frame(int(cx), int(cy));
    }
    const double z = shape.height;
    const int wall = si.wall;
    // The left wall is two shades darker than the right one, which reads as light from the right.
    c.polygon({L, B, up(B, z), up(L, z)}, ink(wall, 3));
    c.polygon({B, R, up(R, z), up(B, z)}, ink(wall, 5));
    // Stone courses or planks on the walls, by style.
    for (double k = 8; k < z; k += 8) {
        // k is the height above the ground in pixels, so a wall of 30 gets lines at 8, 16 and 24.
        c.line(L.x, L.y - k, B.x, B.y - k, 1, ink(wall, 2));
        c.line(B.x, B.y - k, R.x, R.y - k, 1, ink(wall, 4));
    }
    // Door and windows.
    const P door{(L.x + B.x) / 2, (L.y + B.y) / 2};
    // The lower and upper edges slope down to the right, like the left wall they lie on.
    c.polygon({{door.x - 5, door.y + 2}, {door.x + 5, door.y + 5}, {door.x + 5, door.y - 10}, {door.x - 5, door.y - 13}}, ink(WOOD, 1));
    // Walls of 20 pixels or less, such as those of the camps, get no window.
    if (z > 20) c.rect((B.x + R.x) / 2 - 3, (B.y + R.y) / 2 - z * 0.6, 6, 6, ink(GREY, 1));
    // Roof.
    const P lt = up(L, z), tt = up(T, z), rt = up(R, z), bt = up(B, z);
    // Walls, gates and castles get a battlement in every style, other kinds only where the style
    // is flat.
    if (si.flat || r.kind == Kind::WALL || r.kind == Kind::GATE || r.kind == Kind::CASTLE) {
        c.polygon({lt, tt, rt, bt}, ink(si.roof, 4));
        // Eight crenels along the front left edge. The step of 0.125 is exact in binary, so
        // rounding cannot change the count.
        for (double t = 0; t < 1; t += 0.125) {
            const P a{lt.x + (bt.x - lt.x) * t, lt.y + (bt.y - lt.y) * t};
            c.rect(a.x - 2, a.y - 5, 4, 5, ink(wall, 4));  // crenels
        }
    } else {
        const P apex{cx, cy - z - shape.roof};
        const P ridge_l{cx - iw * 0.25, apex.y + ih * 0.1}, ridge_r{cx + iw * 0.25, apex.y - ih * 0.1};
        // The back slope comes first so that the front slopes can cover it.
        c.polygon({tt, rt, ridge_r, ridge_l}, ink(si.roof, 2));
        c.polygon({lt, bt, ridge_r, ridge_l}, ink(si.roof, 3));
        c.polygon({bt, rt, ridge_r}, ink(si.roof, 5));
        c.polygon({lt, tt, ridge_l}, ink(si.roof, 2));
        if (r.style == 2) c.line(lt.x - 4, lt.y + 2, ridge_l.x, ridge_l.y, 2, ink(si.roof, 1));  // upturned eaves
    }
    // What tells the buildings apart.
    const P top_c{cx, cy - z};
    switch (r.kind) {
    case Kind::MILL:
        for (int k = 0; k < 4; ++k) {
            // Four arms a quarter turn apart, offset by 0.05 so that none is exactly level or
            // upright.
            const double a = k * 0.25 + 0.05;
            c.line(top_c.x, top_c.y - 6, top_c.x + 26 * Wave::cosine(a), top_c.y - 6 - 26 * Wave::sine(a), 2, ink(WOOD, 5));
        }
        break;
    case Kind::BLACKSMITH: c.rect(R.x - 14, R.y - z - 22, 7, 22, ink(STONE, 2)); break;
    case Kind::UNIVERSITY:
    case Kind::MONASTERY: c.ellipse(top_c.x, top_c.y - 10, iw * 0.3, 12, ink(r.kind == Kind::MONASTERY ? GOLD : SLATE, 4)); break;
    case Kind::MARKET:
        for (int k = 0; k < 3; ++k) c.polygon({{L.x + 20 + k * 30, L.y + 8}, {L.x + 44 + k * 30, L.y + 20}, {L.x + 44 + k * 30, L.y + 10}, {L.x + 20 + k * 30, L.y - 2}}, team(3 + k % 2 * 2));
        break;
    case Kind::ARCHERY_RANGE: c.ellipse(B.x + 16, B.y + 4, 5, 7, ink(BERRY, 5)); break;
    case Kind::STABLE: c.line(L.x, L.y + 6, B.x, B.y + 6, 2, ink(WOOD, 4)); break;
    case Kind::LUMBER_CAMP: c.line(B.x + 4, B.y - 2, R.x - 4, R.y - 2, 5, ink(WOOD, 3)); break;
    case Kind::MINING_CAMP: c.ellipse(B.x + 10, B.y, 6, 4, ink(STONE, 4)); break;
    case Kind::CASTLE:
        // The corner towers go left, back, right, front, so the nearest one is painted last.
        for (const P& q : {L, T, R, B}) {
            c.rect(q.x - 10, q.y - z - 20, 20, z + 20, ink(wall, 4));
            c.rect(q.x - 11, q.y - z - 24, 22, 5, ink(wall, 6));
        }
        break;
    case Kind::WONDER:
        // Three steps, 80, 60 and 40 percent as wide as the walls, each 10 pixels higher and one
        // shade lighter than the last.
        for (int k = 1; k < 4; ++k) c.polygon({{cx - iw * (1 - k * 0.2), lt.y - k * 10}, {cx, bt.y - k * 10}, {cx + iw * (1 - k * 0.2), rt.y - k * 10}, {cx, tt.y - k * 10}}, ink(GOLD, 3 + k));
        break;
    case Kind::GATE: c.rect(door.x - 8, door.y - 24, 16, 24, ink(WOOD, r.variant ? 2 : 1)); break;
    default: break;
    }
    // The owner's banner.
    c.line(top_c.x, top_c.y - shape.roof + 4, top_c.x, top_c.y - shape.roof - 14, 1.5, ink(WOOD, 2));
    c.polygon({{top_c.x + 1, top_c.y - shape.roof - 14}, {top_c.x + 12, top_c.y - shape.roof - 10}, {top_c.x + 1, top_c.y - shape.roof - 6}}, team(4));
    return c.frame(int(cx), int(cy));
}

SlpWriter::Frame nature(const ArtRequest& r, int frame) {
    // For mines and bushes the frames are different specimens and not steps of a movement, so the
    // frame number goes into the seed.
    const uint32_t seed = r.seed * 31u + uint32_t(frame);
    const double v = unit_hash(frame, 0, r.seed);
    switch (r.kind) {
    case Kind::OAK:
    case Kind::PINE:
    case Kind::PALM:
    case Kind::STUMP: {
        CodeCanvas c(72, 96);
        const double fx = 36, fy = 88;
        // Trees are 46 to 66 pixels tall, depending on the frame. The top tier of a pine ends at
        // 1.25 times tall, so the tallest needs 82.5 of the 88 pixels above the foot.
        const double tall = r.kind == Kind::STUMP ? 6 : 46 + 20 * v;
        c.shadow_ellipse(fx + 10, fy - 2, 22, 8);
        c.rect(fx - 2.5, fy - tall * 0.6, 5, tall * 0.6, ink(WOOD, 2));
        if (r.kind == Kind::OAK) {
            for (int k = 0; k < 6; ++k) {
                // Six clumps in a ring, turned by v so that the trees differ, with one lighter
                // clump added at the upper left.
                const double a = k / 6.0 + v;
                c.ellipse(fx + 10 * Wave::cosine(a), fy - tall * 0.75 + 7 * Wave::sine(a), 12 + 4 * unit_hash(k, frame, seed), 10,
                          ink(FOLIAGE, 2 + (k % 3)));
            }
            c.ellipse(fx - 4, fy - tall * 0.85, 9, 7, ink(FOLIAGE, 6));
        } else if (r.kind == Kind::PINE) {
            for (int k = 0; k < 4; ++k) {
                // Each tier sits higher and is narrower: the half widths are 18, 14.5, 11 and 7.5.
                const double y = fy - tall * (0.35 + k * 0.2), half = 18 - k * 3.5;
                c.polygon({{fx - half, y}, {fx, y - tall * 0.3}, {fx + half, y}}, ink(NEEDLE, 2 + k));
            }
        } else if (r.kind == Kind::PALM) {
            for (int k = 0; k < 5; ++k) {
                const double a = 0.05 + k * 0.1;
                c.line(fx, fy - tall, fx + 20 * Wave::cosine(a) * (k % 2 ? 1 : -1), fy - tall + 8 - 6 * Wave::sine(a), 3, ink(FOLIAGE, 4 + k % 2));
            }
        } else {
            c.ellipse(fx, fy - 6, 5, 2.5, ink(WOOD, 5));
        }
        return c.frame(int(fx), int(fy));
    }
    case Kind::GOLD_MINE:
    case Kind::STONE_MINE: {
        CodeCanvas c(56, 40);
        const double fx = 28, fy = 32;
        c.shadow_ellipse(fx + 4, fy, 22, 8);
        for (int k = 0; k < 6; ++k) {
            // Offsets of a rock from the centre. The gold speck reuses them, so it lands on its
            // own rock.
            const double u = unit_hash(k, 1, seed) - 0.5, w = unit_hash(k, 2, seed) - 0.5;
            c.ellipse(fx + u * 30, fy - 6 + w * 10 - (k % 2) * 4, 7 + 3 * unit_hash(k, 3, seed), 5, ink(STONE, 2 + k % 4));
            if (r.kind == Kind::GOLD_MINE) c.ellipse(fx + u * 30 + 2, fy - 8 + w * 10, 2.5, 1.8, ink(GOLD, 5 + k % 3));
        }
        return c.frame(int(fx), int(fy));
    }
    case Kind::BERRY_BUSH: {
        CodeCanvas c(40, 32);
        c.shadow_ellipse(22, 26, 15, 5);
        for (int k = 0; k < 4; ++k) c.ellipse(12 + k * 5, 18 - (k % 2) * 4, 8, 7, ink(FOLIAGE, 3 + k % 2));
        for (int k = 0; k < 9; ++k) c.ellipse(8 + 24 * unit_hash(k, 1, seed), 10 + 12 * unit_hash(k, 2, seed), 1.5, 1.5, ink(BERRY, 5));
        return c.frame(20, 26);
    }
    case Kind::FISH: {
        CodeCanvas c(40, 24);
        // p stops short of 1 here, so the tail beat repeats without a doubled frame.
        const double p = r.frames > 0 ? double(frame) / r.frames : 0;
        const double tail = 3 * Wave::sine(p);
        const uint16_t body = ink(r.variant ? SHALLOW : STEEL, 5);
        c.ellipse(20, 12, 10, 4, body);
        c.polygon({{10, 12}, {3, 8 + tail}, {3, 16 + tail}}, body);
        c.ellipse(26, 11, 1, 1, ink(GREY, 0));
        return c.frame(20, 12);
    }
    case Kind::RELIC: {
        CodeCanvas c(28, 28);
        c.shadow_ellipse(15, 22, 10, 4);
        c.rect(6, 10, 16, 11, ink(GOLD, 4));
        c.rect(6, 8, 16, 4, ink(GOLD, 6));
        c.rect(12, 13, 4, 4, ink(BERRY, 5));
        // A glint that moves one pixel per frame along the lid, from x 8 to 19, and then starts
        // over.
        c.put(8 + frame % 12, 9, ink(GREY, 7));
        return c.frame(14, 22);
    }
    default: break;
    }
    // A kind without a case still yields a frame, so draw() returns the full count.
    return CodeCanvas(1, 1).frame(0, 0);
}

SlpWriter::Frame effect(const ArtRequest& r, int frame) {
    // p reaches exactly 1 on the last frame, so a bolt's turn or a burst ends in its final pose. A
    // single frame stays at 0, which also avoids a division by zero.
    const double p = r.frames > 1 ? double(frame) / (r.frames - 1) : 0.0;
    switch (r.kind) {
    case Kind::FIRE_SMALL:
    case Kind::FIRE_MEDIUM:
    case Kind::FIRE_LARGE: {
        const int s = r.kind == Kind::FIRE_SMALL ? 1 : (r.kind == Kind::FIRE_MEDIUM ? 2 : 3);
        // The tallest flame is 18 * s pixels, which fits with a margin.
        CodeCanvas c(14 * s + 6, 22 * s + 6);
        const double fx = c.width() / 2.0, fy = c.height() - 3.0;
        for (int k = 0; k < 3 + 2 * s; ++k) {
            // Hashing the frame number makes the flames jump from frame to frame. The seeds are
            // constants, so all fires of one size flicker alike.
            const double u = unit_hash(k, frame, 11) - 0.5;
            const double hgt = (10 + 8 * unit_hash(k, frame, 12)) * s;
            c.polygon({{fx + u * 10 * s - 3 * s, fy}, {fx + u * 12 * s, fy - hgt}, {fx + u * 10 * s + 3 * s, fy}}, ink(FIRE, 2 + k % 5));
        }
        return c.frame(int(fx), int(fy));
    }
    case Kind::BOULDER: {
        CodeCanvas c(14, 14);
        c.ellipse(7, 7, 6, 6, ink(STONE, 3));
        // The light spot circles the stone once over the sequence, which reads as rolling.
        c.ellipse(7 + 3 * Wave::cosine(p), 7 + 3 * Wave::sine(p), 1.5, 1.5, ink(STONE, 6));
        return c.frame(7, 7);
    }
    case Kind::BOLT: {
        // From pointing down to pointing up, through pointing left.
        CodeCanvas c(24, 24);
        // Sweeps half a turn, in steps of 1/18 turn with 10 frames. p 0 gives the direction (0,
        // 1), 0.5 gives (-1, 0) and 1 gives (0, -1).
        const double a = -0.25 + 0.5 * p;
        const double dx = -Wave::cosine(a), dy = -Wave::sine(a);
        const double len = r.variant ? 8 : 10;
        c.line(12 - dx * len, 12 - dy * len, 12 + dx * len, 12 + dy * len, 1, ink(WOOD, 5));
        c.line(12 + dx * (len - 2), 12 + dy * (len - 2), 12 + dx * len, 12 + dy * len, 2, ink(STEEL, 6));
        return c.frame(12, 12);
    }
    case Kind::BALL: {
        CodeCanvas c(8, 8);
        c.ellipse(4, 4, r.variant ? 1.5 : 3, r.variant ? 1.5 : 3, ink(GREY, 1));
        return c.frame(4, 4);
    }
    case Kind::BURST: {
        CodeCanvas c(40, 32);
        c.ellipse(20, 16, 4 + 14 * p, 3 + 10 * p, ink(FIRE, 7 - int(5 * p)));
        // The grey ellipse grows inside the fiery one and leaves a rim of fire 2 to 4 pixels wide
        // at the sides.
        c.ellipse(20, 16, 2 + 12 * p, 1.5 + 8 * p, ink(GREY, 3 + int(3 * p)));
        return c.frame(20, 16);
    }
    case Kind::MARKER: {
        CodeCanvas c(40, 22);
        const double rx = 18 - 10 * p, ry = 9 - 5 * p;
        c.ellipse(20, 11, rx, ry, ink(RED, 5));
        // Painting with TRANSPARENT clears the inside and leaves a ring, whose outer radii shrink
        // from 18 by 9 to 8 by 4.
        c.ellipse(20, 11, rx - 2, ry - 1.5, SlpWriter::TRANSPARENT);
        return c.frame(20, 11);
    }
    case Kind::CURSOR: {
        CodeCanvas c(32, 32);
        // The arrow shortens by 0 to 3 pixels over every four frames.
        const double k = frame % 4;
        c.polygon({{1, 1}, {1, 24 - k}, {7, 18}, {12, 28}, {16, 26}, {11, 16}, {19 - k, 16}}, ink(GREY, 0));
        c.polygon({{3, 5}, {3, 20 - k}, {7.5, 15.5}, {12.5, 25}, {13.5, 24.5}, {9, 14.5}, {15 - k, 14.5}}, ink(GREY, 7));
        // Frames 0 to 7 show the plain arrow, 8 to 15 add a dot in the owner's colour, and later
        // ones a golden dot.
        if (frame >= 8) c.ellipse(22, 22, 4, 4, frame >= 16 ? ink(GOLD, 6) : team(5));
        return c.frame(1, 1);
    }
    case Kind::FLAG: {
        CodeCanvas c(24, 36);
        c.line(4, 34, 4, 2, 1.5, ink(WOOD, 3));
        const double wave = Wave::sine(p);
        c.polygon({{5, 3}, {20, 5 + 2 * wave}, {20, 14 + 2 * wave}, {5, 12}}, team(4));
        return c.frame(4, 34);
    }
    default: break;
    }
    return CodeCanvas(1, 1).frame(0, 0);
}

// Ground: which colour family a terrain is and how its texture runs.
struct Ground {
    int ramp;
    int base;      // middle shade
    double cell;   // noise grain in pixels
    // Adds the diagonal swell that tile() works out.
    bool waves;
};

// Numbers without a case are drawn as grass at shade 4.
Ground ground_of(int terrain) {
    switch (terrain) {
    case 1: return {WATER, 4, 16, true};
    case 22: return {WATER, 2, 18, true};
    case 23: return {WATER, 3, 18, true};
    case 28: return {WATER, 4, 16, true};
    case 2: return {BEACH_SAND, 4, 6, false};
    case 4: return {SHALLOW, 4, 10, true};
    case 3: return {DIRT, 4, 7, false};
    case 6: return {DIRT, 3, 6, false};
    case 11: return {DIRT, 5, 8, false};
    case 5: return {OLIVE, 3, 6, false};
    case 10: return {FOLIAGE, 2, 5, false};
    case 13: return {SAND, 3, 6, false};
    case 14: return {SAND, 4, 9, false};
    case 9: return {GRASS, 3, 6, false};
    case 12: return {GRASS, 5, 7, false};
    case 24: case 25: case 38: case 39: return {STONE, 3, 4, false};
    case 26: case 35: case 37: return {SHALLOW, 6, 12, false};
    case 32: case 33: case 34: case 36: return {SNOW, 4, 8, false};
    case 27: return {DIRT, 2, 5, false};
    default: return {GRASS, 4, 6, false};
    }
}

// One 97 by 49 tile; tile i of a 10 by 10 block, so neighbouring tiles meet seamlessly.
SlpWriter::Frame tile(const ArtRequest& r, int frame) {
    // One pixel more each way than a cell of 96 by 48, so neighbouring tiles overlap by their
    // corner pixels.
    constexpr int TW = 97, TH = 49;
    CodeCanvas c(TW, TH);
    const int tx = frame % 10, ty = frame / 10;
    // The offset of this tile in the block, which lets all tiles sample one continuous texture.
    // Tile 23 has tx 3 and ty 2, so ox is 48 and oy is 120.
    const double ox = (tx - ty) * 48.0, oy = (tx + ty) * 24.0;
    const bool farm = r.kind == Kind::FARM_TILES;
    const Ground g = farm ? Ground{DIRT, 3, 5, false} : ground_of(r.variant);
    // Taken from the variant and not from r.seed, so requests for the same ground get the same
    // texture.
    const uint32_t seed = uint32_t(r.variant) * 977u + 13u;
    for (int y = 0; y < TH; ++y) {
        // The rows form a diamond that widens by 4 pixels at a time: rows 0, 23, 24, 25 and 48
        // hold 1, 93, 97, 93 and 1 pixels.
        const int n = y < 24 ? 1 + 4 * y : (y == 24 ? 97 : 97 - 4 * (y - 24));
        const int x0 = 48 - n / 2;
        for (int x = x0; x < x0 + n; ++x) {
            const double u = ox + x, v = oy + y;
            // Three layers around the base shade: coarse noise of up to 1.5 either way, finer
            // noise of up to 0.75 and a grain of up to 0.5 per pixel. Doubling v flattens the
            // patches to suit the two-to-one view of the ground.
            double s = g.base + 3.0 * (value_noise(u, v * 2, g.cell, seed) - 0.5) +
                       1.5 * (value_noise(u, v * 2, g.cell / 3, seed + 1) - 0.5) + (unit_hash(int(u), int(v), seed) - 0.5);
            // The noise term bends the wave fronts, which would otherwise run dead straight.
            if (g.waves) s += 1.2 * Wave::sine((u + 2 * v) / 48.0 + 0.3 * value_noise(u, v, 40, seed + 2));
            int ramp = g.ramp;
            if (farm) {
                // The position across a furrow, which repeats every 12 pixels along a row.
                const double furrow = Wave::frac((u - 2 * v) / 12.0);
                // Replaces the shade worked out above: the first half of a furrow is 2, the second
                // 4, with the same fine grain.
                s = 2 + (furrow < 0.5 ? 0 : 2) + (unit_hash(int(u), int(v), seed) - 0.5);
                const int stage = r.variant;  // 0..2 growing, 3 ripe, 4 fallow
                // Crops cover about 30, 60 and 90 percent of their strip in stages 1 to 3. The
                // hash does not involve the stage, so plants seen in stage 1 are still in place
                // later.
                if (stage >= 1 && stage <= 3 && furrow < 0.35 && unit_hash(int(u), int(v), 5) < 0.3 * stage) {
                    ramp = stage == 3 ? THATCH : GRASS;
                    s = 3 + unit_hash(int(v), int(u), 6) * 3;
                }
                if (stage == 4) s += 2;
            }
            // Rounds to the nearest shade; ink() clamps sums that leave 0 to 7.
            c.put(x, y, ink(ramp, int(std::floor(s + 0.5))));
        }
    }
    return c.frame(48, 24);
}

}  // namespace

// Red, green and blue for each of the 256 codes, 768 bytes in all. Built on first use and shared
// by reference afterwards.
const std::vector<uint8_t>& StandInArt::palette() {
    static const std::vector<uint8_t> colours = [] {
        std::vector<uint8_t> out(768, 0);
        for (int i = 0; i < 256; ++i) {
            const int ramp = i / 8, shade = i % 8;
            uint8_t* px = &out[std::size_t(i) * 3];
            if (ramp < RAMPS) {
                // Shade 0 is exactly the dark end and shade 7 the light one. For code 11, GREY at
                // shade 3, red is 30 + 195 * 3 / 7 = 113 in whole numbers.
                for (int k = 0; k < 3; ++k)
                    px[k] = uint8_t(RAMP_COLOURS[ramp].dark[k] +
                                    (RAMP_COLOURS[ramp].light[k] - RAMP_COLOURS[ramp].dark[k]) * shade / 7);
            } else {
                // Codes from 216 on lie past the last family and get a grey ramp that starts at 40
                // and rises by 4.
                const uint8_t grey = uint8_t(40 + (i - 8 * RAMPS) * 4);
                px[0] = px[1] = px[2] = grey;
            }
        }
        // Drawn as shadow by the building table: a colour nothing uses.
        out[206 * 3] = 255, out[206 * 3 + 1] = 0, out[206 * 3 + 2] = 255;
        // White replaces the grey of 196 that the loop left in the last code.
        out[255 * 3] = out[255 * 3 + 1] = out[255 * 3 + 2] = 255;
        return out;
    }();
    return colours;
}

std::vector<uint8_t> StandInArt::pine_palette() {
    // Works on a copy, so the shared palette stays unchanged.
    std::vector<uint8_t> out = palette();
    // Needles and leaves of the pine palette run colder and darker.
    for (int ramp : {int(FOLIAGE), int(NEEDLE)})
        for (int s = 0; s < 8; ++s) {
            uint8_t* px = &out[std::size_t(ramp * 8 + s) * 3];
            // Green is left alone: the lightest NEEDLE shade, 70, 130, 90, becomes 52, 130, 110.
            px[0] = uint8_t(px[0] * 3 / 4);
            px[2] = uint8_t(std::min(255, px[2] + 20));
        }
    return out;
}

// Returns facings times frames pictures, with all frames of facing 0 first. Counts below one are
// raised to one, so there is at least one picture.
std::vector<SlpWriter::Frame> StandInArt::draw(const ArtRequest& r) {
    std::vector<SlpWriter::Frame> out;
    const int facings = std::max(1, r.facings), frames = std::max(1, r.frames);
    out.reserve(std::size_t(facings) * frames);
    for (int f = 0; f < facings; ++f)
        for (int k = 0; k < frames; ++k) {
            // Only people, animals and machines look at the facing; the other kinds repeat the
            // same frames for each one.
            if (is_person(r.kind)) out.push_back(person(r, f, k));
            else if (is_animal(r.kind)) out.push_back(animal(r, f, k));
            else if (is_machine(r.kind)) out.push_back(machine(r, f, k));
            else if (is_building(r.kind)) out.push_back(building(r, k));
            else if (is_nature(r.kind)) out.push_back(nature(r, k));
            else if (r.kind == Kind::TERRAIN || r.kind == Kind::FARM_TILES) out.push_back(tile(r, k));
            else out.push_back(effect(r, k));
        }
    return out;
}

}  // namespace quill
