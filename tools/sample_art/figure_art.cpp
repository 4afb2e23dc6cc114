/*
 * Draws animated people, on foot or mounted, for each facing and frame of an order. For every
 * frame draw asks look for clothing and gear, then pose for the joint angles, feet and tool angles
 * at time t. pose may also change the look, for instance to put an axe in the hand, so it runs
 * before the rig is built. Mounted kinds get a mount as well, placed in the same scene. The pose
 * helpers overwrite one another's fields, so their call order decides the result. In paired arrays
 * index 1 is the right side.
 */
#include "sample_art/figure_art.h"

#include <algorithm>
#include <cmath>

#include "sample_art/human_rig.h"
#include "sample_art/painter.h"
#include "sample_art/quadruped.h"
#include "sample_art/sprite_scene.h"
#include "sample_art/trig.h"

namespace quill {

namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }
double wave(double t) { return Trig::wave(t); }
// t counts whole cycles: cyc gives 1 at t = 0, -1 at 0.5 and 1 again at 1; syc runs a quarter
// cycle behind it.
double cyc(double t) { return Trig::cos(t * 2.0 * Trig::PI); }
double syc(double t) { return Trig::sin(t * 2.0 * Trig::PI); }

// Piecewise smooth keyframes over 0..1: values at the given times.
double keys(double t, std::initializer_list<std::pair<double, double>> k) {
    // The list must hold at least one key, as the first is read unchecked, and its times must
    // rise. Before the first time and after the last, the nearest value is held.
    auto it = k.begin();
    std::pair<double, double> prev = *it;
    if (t <= prev.first) return prev.second;
    for (++it; it != k.end(); ++it) {
        // With keys at 0.42 and 0.6, t = 0.51 gives the fraction 0.09 / 0.18 = 0.5, which smooth
        // shapes before the values are blended. Rising times also keep this division away from
        // zero.
        if (t <= it->first)
            return lerp(prev.second, it->second, Trig::smooth((t - prev.first) / (it->first - prev.first)));
        prev = *it;
    }
    return prev.second;
}

// Decides the canvas size, the idle frame count and whether a mount is drawn. look sets its own
// mounted flag for the same four kinds, so a new rider kind has to be added in both places.
bool mounted(ArtKind kind) {
    return kind == ArtKind::Scout || kind == ArtKind::Knight || kind == ArtKind::HorseArcher ||
           kind == ArtKind::CamelRider;
}

// The feet run half a cycle apart. A foot slides back on the ground for one half and is lifted
// while it moves forward in the other: with stride 3.5 and lift 1.6, t = 0.75 puts foot 0 at x 0,
// raised 1.6, and foot 1 at x 0 on the ground.
void walk_legs(HumanPose& p, double t, double stride, double lift) {
    const double c = cyc(t), s = syc(t);
    p.foot[0] = {stride * c, 2.0, lift * std::max(0.0, -s)};
    p.foot[1] = {-stride * c, -2.0, lift * std::max(0.0, s)};
}

// Each arm swings against the foot of the same index: at t = 0 foot 0 is fully forward and arm 0
// is at 6 - amount. Pass false for right_too when that arm is holding something and its pose is
// set by the caller.
void swing_arms(HumanPose& p, double t, double amount, bool right_too) {
    const double c = cyc(t);
    p.arm_pitch[0] = 6.0 - amount * c;
    p.elbow[0] = 18.0 + 10.0 * std::max(0.0, c);
    if (right_too) {
        p.arm_pitch[1] = 6.0 + amount * c;
        p.elbow[1] = 18.0 + 10.0 * std::max(0.0, -c);
    }
}

// How a soldier carries its weapon while not fighting.
void carry_weapon(HumanPose& p, const HumanLook& look) {
    // Sets only the fields the tool needs and leaves the rest as they were. It must therefore
    // follow swing_arms, which would otherwise swing the weapon arm freely.
    switch (look.tool) {
        case Tool::Sword: p.arm_pitch[1] = 22.0, p.elbow[1] = 45.0, p.tool_pitch = 55.0; break;
        case Tool::GreatSword:
            p.arm_pitch[1] = 30.0, p.elbow[1] = 70.0, p.arm_out[1] = 15.0, p.tool_pitch = 25.0, p.two_hands = true,
            p.grip = -2.2;
            break;
        case Tool::Spear:
        case Tool::Lance:
        case Tool::Staff: p.arm_pitch[1] = 18.0, p.elbow[1] = 65.0, p.arm_out[1] = 14.0, p.tool_pitch = 6.0; break;
        case Tool::Bow: p.arm_pitch[0] = 20.0, p.elbow[0] = 25.0, p.arm_out[0] = 14.0; break;
        case Tool::Crossbow:
        case Tool::Gun:
            p.arm_pitch[1] = 30.0, p.elbow[1] = 55.0, p.tool_pitch = 70.0;
            p.two_hands = true, p.grip = 4.0;
            break;
        default: break;
    }
    // Comes last so that the shield arm replaces whatever the walk or the tool gave arm 0.
    if (look.shield) p.arm_pitch[0] = 28.0, p.arm_out[0] = 18.0, p.elbow[0] = 55.0;
}

// One blow per cycle: the weapon is raised until 0.42, comes down by 0.6 and recovers until 1. The
// tool turns from -40 to 125 degrees in that short middle part, while lean, turn and foot 1 go
// forward with it. The first and last keys of each list are equal, so the loop closes without a
// jump; keep them so.
void melee_swing(HumanPose& p, double t, bool two_hands) {
    p.arm_pitch[1] = keys(t, {{0.0, 25.0}, {0.42, 160.0}, {0.6, 45.0}, {1.0, 25.0}});
    p.arm_out[1] = keys(t, {{0.0, 15.0}, {0.42, 25.0}, {0.6, 10.0}, {1.0, 15.0}});
    p.elbow[1] = keys(t, {{0.0, 40.0}, {0.42, 30.0}, {0.6, 5.0}, {1.0, 40.0}});
    p.tool_pitch = keys(t, {{0.0, 60.0}, {0.42, -40.0}, {0.6, 125.0}, {1.0, 60.0}});
    p.lean = keys(t, {{0.0, 0.0}, {0.42, -6.0}, {0.6, 14.0}, {1.0, 0.0}});
    p.turn = keys(t, {{0.0, 0.0}, {0.42, -25.0}, {0.6, 20.0}, {1.0, 0.0}});
    p.foot[1] = {keys(t, {{0.0, -0.5}, {0.42, -0.5}, {0.6, 3.0}, {1.0, -0.5}}), -2.3, 0.0};
    p.foot[0] = {0.8, 2.3, 0.0};
    if (two_hands) p.two_hands = true, p.grip = -2.2;
}

// The tool angle stays fixed and the elbow does the work: it bends to 95 degrees at 0.4 and is
// straight at 0.6, as the body leans in and foot 0 steps forward.
void thrust(HumanPose& p, double t) {
    p.arm_pitch[1] = keys(t, {{0.0, 65.0}, {0.4, 55.0}, {0.6, 95.0}, {1.0, 65.0}});
    p.elbow[1] = keys(t, {{0.0, 70.0}, {0.4, 95.0}, {0.6, 0.0}, {1.0, 70.0}});
    p.arm_out[1] = 12.0;
    p.tool_pitch = 84.0;
    p.lean = keys(t, {{0.0, 2.0}, {0.4, -4.0}, {0.6, 16.0}, {1.0, 2.0}});
    p.foot[0] = {keys(t, {{0.0, 1.5}, {0.4, 1.5}, {0.6, 3.8}, {1.0, 1.5}}), 2.3, 0.0};
    p.foot[1] = {-1.5, -2.3, 0.0};
}

void shoot_bow(HumanPose& p, double t) {
    p.turn = -35.0;
    p.arm_pitch[0] = 86.0, p.arm_out[0] = 8.0, p.elbow[0] = 2.0;
    // Pull is the one value behind both the string and the right elbow, so hand and string move
    // together. In ten frames, frame 6 (t = 0.6) is the full draw with the arrow still on, and
    // frame 7 has no pull and no arrow.
    const double pull = keys(t, {{0.0, 0.0}, {0.15, 0.15}, {0.6, 1.0}, {0.7, 0.0}, {1.0, 0.0}});
    p.arm_pitch[1] = 84.0;
    p.arm_out[1] = 12.0;
    p.elbow[1] = lerp(10.0, 150.0, pull);
    p.string_pull = pull;
    p.arrow = t < 0.66;
    p.foot[0] = {1.8, 2.4, 0.0};
    p.foot[1] = {-1.8, -2.4, 0.0};
}

void shoot_crossbow(HumanPose& p, double t) {
    // The rise from 80 to 95 degrees between 0.6 and 0.7 is the recoil; the arrow goes at 0.62,
    // just as it starts. Guns use this pose too.
    p.arm_pitch[1] = keys(t, {{0.0, 40.0}, {0.3, 80.0}, {0.6, 80.0}, {0.7, 95.0}, {1.0, 40.0}});
    p.elbow[1] = keys(t, {{0.0, 60.0}, {0.3, 35.0}, {0.6, 35.0}, {1.0, 60.0}});
    p.tool_pitch = 90.0;
    p.two_hands = true, p.grip = 4.5;
    p.arrow = t < 0.62;
    p.foot[0] = {1.8, 2.4, 0.0};
    p.foot[1] = {-1.8, -2.4, 0.0};
}

void die(HumanPose& p, double t) {
    // The fall is complete at t = 0.75 and then held, so in ten frames the last two are still. The
    // crouch is a bump that peaks at 3 halfway down and returns to 0. At t = 1 this gives the
    // lying pose that Decay uses.
    const double k = Trig::smooth(std::min(1.0, t / 0.75));
    p.fall = 90.0 * k;
    p.crouch = 3.0 * Trig::sin(Trig::PI * std::min(1.0, t / 0.75));
    p.arm_pitch[0] = lerp(10.0, 160.0, k), p.arm_out[0] = lerp(10.0, 45.0, k);
    p.arm_pitch[1] = lerp(20.0, 140.0, k), p.arm_out[1] = lerp(10.0, 50.0, k);
    p.elbow[0] = p.elbow[1] = 20.0;
    p.foot[0] = {lerp(0.0, 2.0, k), 2.6, 0.0};
    p.foot[1] = {lerp(0.0, -1.0, k), -2.8, 0.0};
    p.tool_pitch = 100.0;
    p.two_hands = false;
}

// Starts from a default pose and sets what the action needs. It also writes the tool or load into
// look, so the caller must use the same look afterwards when it builds the rig.
HumanPose villager_pose(ArtAction action, double t, HumanLook& look) {
    HumanPose p;
    switch (action) {
        case ArtAction::Walk:
        case ArtAction::Run:
            walk_legs(p, t, action == ArtAction::Run ? 5.0 : 3.5, action == ArtAction::Run ? 2.6 : 1.6);
            swing_arms(p, t, action == ArtAction::Run ? 32.0 : 20.0, true);
            // Has to follow swing_arms, which sets both elbows to smaller, changing angles.
            if (action == ArtAction::Run) p.lean = 12.0, p.elbow[0] = p.elbow[1] = 75.0;
            break;
        case ArtAction::CarryWood:
            walk_legs(p, t, 3.0, 1.4);
            // The right arm is left out because the next line fixes it in place around the load.
            swing_arms(p, t, 18.0, false);
            p.arm_pitch[1] = 40.0, p.arm_out[1] = 25.0, p.elbow[1] = 125.0;
            look.load = Load::Wood;
            break;
        case ArtAction::CarryGold:
        case ArtAction::CarryStone:
        case ArtAction::CarryRelic:
            walk_legs(p, t, 3.0, 1.4);
            p.arm_pitch[0] = p.arm_pitch[1] = 15.0, p.elbow[0] = p.elbow[1] = 100.0, p.arm_out[0] = p.arm_out[1] = 12.0;
            p.lean = 8.0;
            look.load = action == ArtAction::CarryGold    ? Load::Gold
                        : action == ArtAction::CarryStone ? Load::Stone
                                                          : Load::Relic;
            break;
        case ArtAction::CarryFood:
            walk_legs(p, t, 3.0, 1.4);
            p.arm_pitch[0] = p.arm_pitch[1] = 25.0, p.elbow[0] = p.elbow[1] = 65.0, p.arm_out[0] = p.arm_out[1] = 4.0;
            look.load = Load::Food;
            break;
        case ArtAction::Chop:
            look.tool = Tool::Axe;
            p.arm_pitch[1] = keys(t, {{0.0, 35.0}, {0.45, 130.0}, {0.62, 55.0}, {1.0, 35.0}});
            p.elbow[1] = keys(t, {{0.0, 30.0}, {0.45, 40.0}, {0.62, 10.0}, {1.0, 30.0}});
            p.tool_pitch = keys(t, {{0.0, 70.0}, {0.45, -45.0}, {0.62, 100.0}, {1.0, 70.0}});
            // Yaw and turn make this a sideways stroke; Mine lifts higher and strikes straight
            // down, with neither of them.
            p.tool_yaw = keys(t, {{0.0, 0.0}, {0.45, -35.0}, {0.62, 25.0}, {1.0, 0.0}});
            p.turn = keys(t, {{0.0, 0.0}, {0.45, -30.0}, {0.62, 15.0}, {1.0, 0.0}});
            p.lean = 8.0;
            p.two_hands = true, p.grip = -3.0;
            p.foot[0] = {1.5, 2.4, 0.0}, p.foot[1] = {-1.0, -2.4, 0.0};
            break;
        case ArtAction::Mine:
            look.tool = Tool::Pick;
            p.arm_pitch[1] = keys(t, {{0.0, 40.0}, {0.45, 165.0}, {0.62, 55.0}, {1.0, 40.0}});
            p.elbow[1] = keys(t, {{0.0, 30.0}, {0.45, 20.0}, {0.62, 10.0}, {1.0, 30.0}});
            p.tool_pitch = keys(t, {{0.0, 60.0}, {0.45, -60.0}, {0.62, 150.0}, {1.0, 60.0}});
            p.lean = keys(t, {{0.0, 12.0}, {0.45, -4.0}, {0.62, 25.0}, {1.0, 12.0}});
            p.two_hands = true, p.grip = -3.0;
            p.foot[0] = {1.8, 2.4, 0.0}, p.foot[1] = {-1.5, -2.4, 0.0};
            break;
        case ArtAction::Farm:
            look.tool = Tool::Hoe;
            p.arm_pitch[1] = keys(t, {{0.0, 30.0}, {0.5, 115.0}, {0.68, 45.0}, {1.0, 30.0}});
            p.elbow[1] = keys(t, {{0.0, 30.0}, {0.5, 35.0}, {0.68, 10.0}, {1.0, 30.0}});
            p.tool_pitch = keys(t, {{0.0, 120.0}, {0.5, 0.0}, {0.68, 165.0}, {1.0, 120.0}});
            p.lean = keys(t, {{0.0, 18.0}, {0.5, 5.0}, {0.68, 25.0}, {1.0, 18.0}});
            p.two_hands = true, p.grip = -4.0;
            p.foot[0] = {1.8, 2.4, 0.0}, p.foot[1] = {-1.5, -2.4, 0.0};
            break;
        case ArtAction::Build:
            look.tool = Tool::Hammer;
            p.crouch = 4.0;
            p.lean = 25.0;
            p.arm_pitch[1] = keys(t, {{0.0, 55.0}, {0.5, 140.0}, {0.7, 50.0}, {1.0, 55.0}});
            p.elbow[1] = keys(t, {{0.0, 20.0}, {0.5, 50.0}, {0.7, 0.0}, {1.0, 20.0}});
            p.tool_pitch = keys(t, {{0.0, 110.0}, {0.5, -30.0}, {0.7, 150.0}, {1.0, 110.0}});
            p.arm_pitch[0] = 50.0, p.elbow[0] = 20.0, p.arm_out[0] = 15.0;
            p.foot[0] = {2.5, 2.6, 0.0}, p.foot[1] = {-2.0, -2.6, 0.0};
            break;
        case ArtAction::Forage:
            look.load = Load::Basket;
            p.crouch = 5.0;
            p.lean = 30.0;
            p.arm_pitch[0] = 30.0, p.elbow[0] = 70.0, p.arm_out[0] = 20.0;
            p.arm_pitch[1] = keys(t, {{0.0, 80.0}, {0.4, 80.0}, {0.7, 35.0}, {1.0, 80.0}});
            p.elbow[1] = keys(t, {{0.0, 5.0}, {0.4, 10.0}, {0.7, 90.0}, {1.0, 5.0}});
            p.arm_out[1] = keys(t, {{0.0, 12.0}, {0.7, -10.0}, {1.0, 12.0}});
            p.foot[0] = {2.0, 2.8, 0.0}, p.foot[1] = {-1.0, -2.8, 0.0};
            break;
        case ArtAction::Hunt:
            look.tool = Tool::Bow;
            shoot_bow(p, t);
            break;
        case ArtAction::Fish:
            look.tool = Tool::Net;
            p.lean = 18.0;
            p.arm_pitch[0] = p.arm_pitch[1] = keys(t, {{0.0, 55.0}, {0.5, 95.0}, {1.0, 55.0}});
            p.elbow[0] = p.elbow[1] = 15.0;
            p.arm_out[0] = p.arm_out[1] = 18.0;
            p.foot[0] = {2.0, 2.5, 0.0}, p.foot[1] = {-1.5, -2.5, 0.0};
            break;
        case ArtAction::Attack:
            look.tool = Tool::Knife;
            thrust(p, t);
            // Replaces the 84 degrees that thrust has just set for a spear.
            p.tool_pitch = 70.0;
            break;
        case ArtAction::Die:
        // Decay passes a constant 1, so the body lies still through all its frames; draw changes
        // only the colours and the tool.
        case ArtAction::Decay: die(p, action == ArtAction::Decay ? 1.0 : t); break;
        case ArtAction::Idle:
        default:
            p.crouch = 0.4 * wave(t);
            p.elbow[0] = p.elbow[1] = 12.0 + 5.0 * wave(t);
            p.foot[0] = {0.4, 2.4, 0.0}, p.foot[1] = {-0.4, -2.4, 0.0};
            break;
    }
    return p;
}

HumanPose soldier_pose(ArtKind kind, ArtAction action, double t, HumanLook& look) {
    HumanPose p;
    switch (action) {
        case ArtAction::Walk:
        case ArtAction::Run:
            walk_legs(p, t, action == ArtAction::Run ? 5.0 : 3.6, 1.7);
            swing_arms(p, t, 20.0, true);
            carry_weapon(p, look);
            break;
        case ArtAction::Attack:
            // The weapon picks the movement, not the kind, so a new soldier kind gets a fitting
            // attack from its tool alone. The monk is the exception: a staff matches none of the
            // tool tests, and without his own branch he would swing it like a sword.
            if (look.tool == Tool::Bow) shoot_bow(p, t);
            else if (look.tool == Tool::Crossbow || look.tool == Tool::Gun) shoot_crossbow(p, t);
            else if (look.tool == Tool::Spear || look.tool == Tool::Lance) thrust(p, t);
            else if (kind == ArtKind::Monk) {
                p.arm_pitch[0] = keys(t, {{0.0, 120.0}, {0.5, 150.0}, {1.0, 120.0}});
                p.arm_pitch[1] = keys(t, {{0.0, 150.0}, {0.5, 120.0}, {1.0, 150.0}});
                p.arm_out[0] = p.arm_out[1] = 35.0;
                p.elbow[0] = p.elbow[1] = 20.0;
                p.tool_pitch = 10.0;
            } else melee_swing(p, t, look.tool == Tool::GreatSword);
            // Applied after the attack pose because some attacks move arm 0 or leave it at its
            // default; the shield stays raised either way.
            if (look.shield) p.arm_pitch[0] = 55.0, p.arm_out[0] = 22.0, p.elbow[0] = 45.0;
            break;
        case ArtAction::Die:
        case ArtAction::Decay: die(p, action == ArtAction::Decay ? 1.0 : t); break;
        case ArtAction::CarryRelic:
            walk_legs(p, t, 3.0, 1.4);
            p.arm_pitch[0] = p.arm_pitch[1] = 15.0, p.elbow[0] = p.elbow[1] = 100.0;
            look.load = Load::Relic;
            look.tool = Tool::None;
            break;
        case ArtAction::Idle:
        default:
            p.crouch = 0.4 * wave(t);
            p.foot[0] = {0.6, 2.5, 0.0}, p.foot[1] = {-0.6, -2.5, 0.0};
            carry_weapon(p, look);
            // Adds to the elbow angle, so it must come after carry_weapon, which may assign that
            // angle.
            p.elbow[0] += 4.0 * wave(t);
            break;
    }
    return p;
}

// A rider sits at the saddle; legs hang astride.
HumanPose rider_pose(ArtAction action, double t, HumanLook& look, double saddle) {
    // Every action but Attack uses the idle upper body, since the mount does the walking and the
    // falling is handled below. Passing Knight for all riders is harmless: the kind is only
    // compared with Monk, and the weapon comes from look.
    HumanPose p = soldier_pose(ArtKind::Knight, action == ArtAction::Attack ? ArtAction::Attack : ArtAction::Idle, t,
                               look);
    // The standing pose's feet and crouch no longer fit, so they are replaced: the feet hang 10
    // below the saddle and 4.8 to each side, against 2.5 when standing.
    p.seat = saddle;
    p.crouch = 0.0;
    p.fall = 0.0;
    p.foot[0] = {1.5, 4.8, saddle - 10.0};
    p.foot[1] = {1.5, -4.8, saddle - 10.0};
    if (action == ArtAction::Die || action == ArtAction::Decay) {
        // Brings the seat from the saddle down to 2 and the feet to the ground by t = 0.6, a
        // little before the mount finishes rolling over at 0.7.
        const double k = action == ArtAction::Decay ? 1.0 : Trig::smooth(std::min(1.0, t / 0.6));
        p.seat = lerp(saddle, 2.0, k);
        p.fall = 90.0 * k;
        p.foot[0] = {lerp(1.5, 3.0, k), 4.8, lerp(saddle - 10.0, 0.0, k)};
        p.foot[1] = {lerp(1.5, 2.0, k), -4.8, lerp(saddle - 10.0, 0.0, k)};
        p.arm_pitch[0] = p.arm_pitch[1] = lerp(20.0, 150.0, k);
        p.arm_out[0] = p.arm_out[1] = lerp(10.0, 45.0, k);
    }
    return p;
}

// Starts with a brown horse, which HorseArcher keeps as it is, and then changes only what differs
// for the other kinds. The tier matters for the knight alone, whose horse turns from grey to pale
// at tier 2.
QuadLook mount_look(ArtKind kind, int tier) {
    QuadLook q;
    q.length = 11.5, q.girth = 5.0, q.legs = 12.5, q.neck = 9.0, q.neck_rise = 55.0, q.head = 6.5, q.head_r = 2.3,
    q.tail = 8.0, q.leg_width = 1.4;
    q.coat = {Ramp::Wood, 4}, q.mane = {Ramp::Hair, 0}, q.hoof = {Ramp::Grey, 1};
    if (kind == ArtKind::CamelRider) {
        q.coat = {Ramp::Sand, 4}, q.mane = {Ramp::Sand, 2}, q.hump = true, q.legs = 13.5, q.neck = 9.0,
        q.neck_rise = 35.0;
        q.head = 5.0, q.head_r = 1.7, q.tail = 4.0;
    } else if (kind == ArtKind::Knight) {
        q.caparison = true;
        q.coat = tier >= 2 ? Ink{Ramp::Plaster, 8} : Ink{Ramp::Grey, 3};
    } else if (kind == ArtKind::Scout) {
        q.coat = {Ramp::Wood, 6}, q.length = 8.8, q.girth = 4.0;
    }
    return q;
}

QuadPose mount_pose(ArtAction action, double t) {
    QuadPose q;
    q.phase = t;
    switch (action) {
        case ArtAction::Walk: q.stride = 3.5, q.lift = 2.2; break;
        case ArtAction::Run: q.stride = 5.5, q.lift = 3.5, q.gallop = true; break;
        case ArtAction::Attack:
            // A fixed phase stops the leg cycle during an attack; only the head and the lunge
            // move.
            q.phase = 0.0;
            q.head_pitch = 10.0 * wave(t);
            q.lunge = 1.5 * wave(t);
            break;
        case ArtAction::Die:
        case ArtAction::Decay: {
            const double k = action == ArtAction::Decay ? 1.0 : Trig::smooth(std::min(1.0, t / 0.7));
            q.roll = 90.0 * k;
            q.crouch = 3.0 * k;
            q.head_pitch = -20.0 * k;
            break;
        }
        default:
            // The head goes down by 0.3, stays at 25 degrees until 0.7 and comes up again, so the
            // idle loop closes. Carry actions end here too.
            q.head_pitch = 25.0 * keys(t, {{0.0, 0.0}, {0.3, 1.0}, {0.7, 1.0}, {1.0, 0.0}});
            q.tail_swing = 30.0 * syc(t);
            break;
    }
    return q;
}

}  // namespace

// Relies on the figure kinds forming one unbroken run from Villager to King in ArtKind.
bool FigureArt::handles(ArtKind kind) { return kind >= ArtKind::Villager && kind <= ArtKind::King; }

int FigureArt::default_frames(ArtKind kind, ArtAction action) {
    switch (action) {
        case ArtAction::Idle: return mounted(kind) ? 10 : 6;
        case ArtAction::Walk:
        case ArtAction::Run:
        case ArtAction::CarryWood:
        case ArtAction::CarryGold:
        case ArtAction::CarryStone:
        case ArtAction::CarryFood:
        case ArtAction::CarryRelic: return 10;
        case ArtAction::Die: return 10;
        case ArtAction::Decay: return 5;
        default: return 10;
    }
}

// Spreads the facings over a half circle with both ends included: five give 0, 45, 90, 135 and 180
// degrees. A single facing has no span to divide, so it gets 45.
double FigureArt::heading(int facing, int facings) {
    if (facings <= 1) return 45.0;
    return 180.0 * facing / (facings - 1);
}

HumanLook FigureArt::look(const ArtSpec& order) {
    HumanLook l;
    l.scale = 1.1;
    l.legs = {Ramp::Thatch, 4};
    // Only the seed and the sex enter the hash, so one seed gives the same person in every action,
    // facing and frame, and at every tier.
    const uint32_t h = Painter::hash(static_cast<int>(order.seed), order.female ? 1 : 0, 0x5eed);
    const int tier = std::clamp(order.tier, 0, 3);
    // Dividing by 7, 21 or 63 before taking a remainder draws the traits from different parts of
    // the hash. For h = 23, 23 % 7 is 2, so hair takes shade 23 % 5 = 3, and skin takes 4 + (23 /
    // 7) % 2 = 5.
    l.hair = {Ramp::Hair, h % 7 == 0 ? 6 : static_cast<int>(h % 5)};
    l.skin = {Ramp::Skin, 4 + static_cast<int>(h / 7 % 2)};
    switch (order.kind) {
        case ArtKind::Villager:
            if (order.female) {
                l.skirt = true;
                l.long_hair = h / 21 % 2 == 0;
                l.head = l.long_hair ? Headgear::Bare : Headgear::Scarf;
                l.head_ink = {Ramp::Plaster, 9};
                l.shirt = l.sleeves = {Ramp::Player, 5};
                l.belt = {Ramp::Plaster, 8};
            } else {
                l.head = h / 21 % 3 == 0 ? Headgear::Cap : Headgear::Bare;
                l.head_ink = {Ramp::Thatch, 5};
                l.beard = h / 63 % 3 == 0;
            }
            break;
        case ArtKind::Swordsman:
            l.scale = 1.15;
            l.tool = Tool::Sword;
            // Gear adds up with the tier: a cap at 0, helmet and shield from 1, mail from 2, great
            // helm and plume at 3. The clamp above lets larger tiers count as 3.
            l.head = tier == 0 ? Headgear::Cap : tier == 3 ? Headgear::GreatHelm : Headgear::Helmet;
            l.head_ink = tier == 0 ? Ink{Ramp::Wood, 4} : Ink{Ramp::Slate, 8};
            l.shield = tier >= 1;
            l.mail = tier >= 2;
            l.plume = tier == 3;
            l.legs = {Ramp::Wood, 3};
            break;
        case ArtKind::TwoHanded:
            l.scale = 1.18;
            l.tool = Tool::GreatSword;
            l.head = tier >= 1 ? Headgear::GreatHelm : Headgear::Helmet;
            l.mail = true;
            l.plume = tier >= 1;
            break;
        case ArtKind::Spearman:
            l.scale = 1.15;
            l.tool = Tool::Spear;
            l.head = Headgear::Helmet;
            l.head_ink = tier == 0 ? Ink{Ramp::Wood, 5} : Ink{Ramp::Slate, 8};
            l.mail = tier >= 2;
            l.shield = tier == 0;
            break;
        case ArtKind::Archer:
            l.tool = Tool::Bow;
            l.head = Headgear::Hood;
            l.head_ink = {Ramp::Foliage, 4};
            l.quiver = true;
            l.mail = tier >= 2;
            l.legs = {Ramp::Olive, 4};
            break;
        case ArtKind::Crossbowman:
            l.tool = Tool::Crossbow;
            l.head = Headgear::Kettle;
            l.mail = tier >= 1;
            l.quiver = true;
            break;
        case ArtKind::Skirmisher:
            l.tool = Tool::Spear;
            l.head = Headgear::Cap;
            l.head_ink = {Ramp::Player, 3};
            l.shield = true;
            l.shield_ink = {Ramp::Wood, 6};
            break;
        case ArtKind::Gunner:
            l.tool = Tool::Gun;
            l.head = Headgear::Kettle;
            l.head_ink = {Ramp::Slate, 6};
            l.legs = {Ramp::Slate, 4};
            break;
        case ArtKind::Scout:
            l.tool = Tool::Spear;
            l.head = Headgear::Cap;
            l.head_ink = {Ramp::Wood, 5};
            l.mounted = true;
            break;
        case ArtKind::Knight:
            // Also changes the attack: soldier_pose gives the sword a swing and the lance a
            // thrust.
            l.tool = tier >= 1 ? Tool::Lance : Tool::Sword;
            l.head = Headgear::GreatHelm;
            l.mail = true;
            l.shield = true;
            l.plume = tier >= 2;
            l.mounted = true;
            break;
        case ArtKind::HorseArcher:
            l.tool = Tool::Bow;
            l.head = Headgear::Hood;
            l.head_ink = {Ramp::Wood, 6};
            l.quiver = true;
            l.mounted = true;
            break;
        case ArtKind::CamelRider:
            l.tool = Tool::Sword;
            l.head = Headgear::Turban;
            l.head_ink = {Ramp::Plaster, 10};
            l.mounted = true;
            break;
        case ArtKind::Monk:
            l.robe = true;
            l.shirt = l.sleeves = {Ramp::Wood, 6};
            l.legs = {Ramp::Wood, 4};
            l.belt = {Ramp::Player, 4};
            l.head = Headgear::Hood;
            l.head_ink = {Ramp::Player, 3};
            l.tool = Tool::Staff;
            l.hair = {Ramp::Hair, 1};
            break;
        case ArtKind::King:
            l.scale = 1.18;
            l.head = Headgear::Crown;
            l.cape = true;
            l.beard = true;
            l.shirt = l.sleeves = {Ramp::Player, 5};
            l.legs = {Ramp::Red, 2};
            l.tool = Tool::Sword;
            break;
        default: break;
    }
    return l;
}

HumanPose FigureArt::pose(const ArtSpec& order, double t, HumanLook& look) {
    if (order.kind == ArtKind::Villager) return villager_pose(order.action, t, look);
    if (mounted(order.kind)) {
        const QuadLook q = mount_look(order.kind, order.tier);
        // The saddle height comes from the same mount pose, at the same t, that draw builds the
        // animal from, so the rider stays on its back as it moves.
        return rider_pose(order.action, t, look, Quadruped::saddle_height(q, mount_pose(order.action, t)));
    }
    return soldier_pose(order.kind, order.action, t, look);
}

// The result is ordered by facing and then by frame: frame k of facing f is at index f * frames +
// k. Facings below 1 count as one, and frames of 0 or less use the default.
std::vector<ArtFrame> FigureArt::draw(const ArtSpec& order) {
    const int facings = std::max(1, order.facings);
    const int frames = order.frames > 0 ? order.frames : default_frames(order.kind, order.action);
    const bool rides = mounted(order.kind);
    const int side = rides ? 128 : 96;
    // The ground point is centred and three quarters of the way down: (48, 72) on foot, (64, 96)
    // for riders.
    const Vec2d origin{side / 2.0, side * 0.75};
    std::vector<ArtFrame> out;
    out.reserve(static_cast<std::size_t>(facings) * frames);
    for (int f = 0; f < facings; ++f) {
        const double heading = FigureArt::heading(f, facings);
        for (int k = 0; k < frames; ++k) {
            // Stops one step short of 1, since t = 1 would repeat the first frame of a loop.
            const double t = static_cast<double>(k) / frames;
            // A new look for each frame is needed, because pose and the decay step below both
            // change it; a shared one would darken further with every frame.
            HumanLook l = look(order);
            HumanPose p = pose(order, t, l);
            if (order.action == ArtAction::Decay) {
                // The corpse darkens and fades to bones over its frames.
                const int dim = static_cast<int>(std::lround(3.0 * k / std::max(1, frames - 1)));
                // With five frames dim is 0, 1, 2, 2 and 3, and the max covers a single frame. The
                // colours are darkened after pose has run and before the rig reads them.
                for (Ink* ink : {&l.shirt, &l.sleeves, &l.legs, &l.skin, &l.hair, &l.boots, &l.head_ink})
                    *ink = ink->darker(dim);
                // In five frames this applies to the last two. It follows the darkening so that
                // the bone colour stays at full brightness.
                if (k * 2 >= frames) l.skin = {Ramp::Plaster, 8}, l.tool = Tool::None;
            }
            Image canvas(side, side);
            Painter painter(canvas);
            SpriteScene scene(origin);
            if (rides) {
                const QuadLook q = mount_look(order.kind, order.tier);
                const QuadPose qp = mount_pose(order.action, t);
                Quadruped::build(scene, q, qp, heading);
                if (order.action == ArtAction::Die || order.action == ArtAction::Decay) {
                    // The rider falls off toward the viewer's side.
                    HumanRig::build(scene, l, p, heading + 90.0, Vec3d{0.0, 6.0, 0.0});
                } else {
                    HumanRig::build(scene, l, p, heading);
                }
            } else {
                HumanRig::build(scene, l, p, heading);
            }
            scene.paint(painter);
            // The outline needs the finished figure, and the crop must come last so that it keeps
            // the outline.
            painter.outline(SamplePalette::pixel(Ramp::Grey, 0));
            out.push_back(painter.crop(static_cast<int>(origin.x), static_cast<int>(origin.y)));
        }
    }
    return out;
}

}  // namespace quill
