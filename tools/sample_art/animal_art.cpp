/*
 * Draws four-legged animals as lists of cropped frames, one facing after another. For a frame,
 * draw takes the body's measures and colours from look and the limbs' positions from pose, hands
 * both to Quadruped to fill a fresh scene, then paints, outlines and crops it. look and pose
 * depend on their arguments alone, so frames share no state and equal orders give equal looks and
 * poses.
 */
#include "sample_art/animal_art.h"

#include <algorithm>
#include <cmath>

#include "sample_art/figure_art.h"
#include "sample_art/painter.h"
#include "sample_art/quadruped.h"
#include "sample_art/sprite_scene.h"
#include "sample_art/trig.h"

namespace quill {

namespace {

bool grazes(ArtKind kind) { return kind == ArtKind::Deer || kind == ArtKind::Sheep || kind == ArtKind::Horse; }

}  // namespace

// A range test on the enum's order, so Deer to Horse must stay in one run and a new animal belongs
// between them.
bool AnimalArt::handles(ArtKind kind) { return kind >= ArtKind::Deer && kind <= ArtKind::Horse; }

int AnimalArt::default_frames(ArtKind, ArtAction action) {
    switch (action) {
        case ArtAction::Idle: return 10;
        case ArtAction::Decay: return 5;
        case ArtAction::Attack: return 10;
        default: return 10;
    }
}

QuadLook AnimalArt::look(ArtKind kind, uint32_t seed) {
    QuadLook q;
    switch (kind) {
        case ArtKind::Deer:
            q.length = 8.0, q.girth = 3.4, q.legs = 10.5, q.leg_width = 0.9, q.neck = 6.5, q.neck_rise = 62.0,
            q.head = 4.2, q.head_r = 1.7;
            q.tail = 2.5, q.coat = {Ramp::Wood, 7}, q.mane = {Ramp::Plaster, 10}, q.hoof = {Ramp::Grey, 1},
            q.long_ears = true;
            // Two seeds in three carry antlers; 0, 3 and 6 do not.
            q.antlers = seed % 3 != 0;
            break;
        case ArtKind::Boar:
            q.length = 8.0, q.girth = 4.4, q.legs = 5.5, q.leg_width = 1.2, q.neck = 2.5, q.neck_rise = 12.0,
            q.head = 5.0, q.head_r = 2.6;
            q.tail = 3.0, q.coat = {Ramp::Hair, 1}, q.mane = {Ramp::Hair, 0}, q.hoof = {Ramp::Grey, 0},
            q.mane_ridge = true, q.tusks = true;
            break;
        case ArtKind::Wolf:
            q.length = 8.0, q.girth = 3.1, q.legs = 8.0, q.leg_width = 1.0, q.neck = 4.0, q.neck_rise = 38.0,
            q.head = 5.0, q.head_r = 1.9;
            q.tail = 7.5, q.coat = {Ramp::Slate, 5}, q.mane = {Ramp::Slate, 3}, q.hoof = {Ramp::Grey, 1},
            q.bushy_tail = true;
            q.long_ears = true;
            break;
        case ArtKind::Sheep:
            q.length = 6.5, q.girth = 4.2, q.legs = 5.0, q.leg_width = 0.9, q.neck = 3.0, q.neck_rise = 30.0,
            q.head = 3.6, q.head_r = 1.7;
            q.tail = 2.0, q.coat = {Ramp::Plaster, 9}, q.mane = {Ramp::Plaster, 7}, q.hoof = {Ramp::Grey, 1},
            q.wool = true;
            q.dark_face = true;
            break;
        case ArtKind::Horse:
        default:
            q.length = 11.5, q.girth = 5.0, q.legs = 12.5, q.leg_width = 1.4, q.neck = 9.0, q.neck_rise = 55.0,
            q.head = 6.5, q.head_r = 2.3;
            // The seed picks one of three neighbouring shades, 4 to 6; seed 7 gives 5.
            q.tail = 8.0, q.coat = {Ramp::Wood, 4 + static_cast<int>(seed % 3)}, q.mane = {Ramp::Hair, 0};
            break;
    }
    return q;
}

QuadPose AnimalArt::pose(ArtKind kind, ArtAction action, double t) {
    QuadPose q;
    // From draw, t starts at 0 and stays below 1. The plain sines below make whole turns over that
    // span, so their swings loop without a jump.
    q.phase = t;
    // The two short-legged kinds take 0.7 of the step: a walking sheep strides 2.8 * 0.7 = 1.96.
    const double size = kind == ArtKind::Boar || kind == ArtKind::Sheep ? 0.7 : 1.0;
    switch (action) {
        case ArtAction::Walk:
            q.stride = 2.8 * size, q.lift = 1.6 * size;
            q.tail_swing = 15.0 * Trig::sin(t * 2.0 * Trig::PI);
            break;
        case ArtAction::Run:
            q.stride = 4.8 * size, q.lift = 3.0 * size, q.gallop = true;
            q.body_pitch = 4.0 * Trig::sin(t * 2.0 * Trig::PI);
            break;
        case ArtAction::Attack:
            if (kind == ArtKind::Wolf) {
                q.lunge = Trig::there_and_back(t, 0.0, 4.0, 0.0),
                q.head_pitch = Trig::there_and_back(t, 0.0, 15.0, 0.0), q.mouth_open = t > 0.25 && t < 0.75;
                q.crouch = Trig::there_and_back(t, 1.5, 0.0, 1.5);
            } else if (kind == ArtKind::Boar) {
                q.lunge = Trig::there_and_back(t, 0.0, 3.0, 0.0),
                q.head_pitch = Trig::there_and_back(t, 10.0, -25.0, 10.0);
            } else {
                q.head_pitch = Trig::there_and_back(t, 0.0, 40.0, 0.0),
                q.lunge = Trig::there_and_back(t, 0.0, 2.0, 0.0);
            }
            break;
        case ArtAction::Die:
        case ArtAction::Decay: {
            // From t = 0.7 the input is capped at 1, so of ten dying frames the last three are the
            // same. Decay skips the fall and has the full 90 degree roll from its first frame.
            const double k = action == ArtAction::Decay ? 1.0 : Trig::smooth(std::min(1.0, t / 0.7));
            q.roll = 90.0 * k;
            q.head_pitch = -15.0 * k;
            break;
        }
        case ArtAction::Idle:
        default:
            // The absolute value turns three sine cycles into six small nods on top of the slow
            // head movement.
            if (grazes(kind))
                q.head_pitch = 60.0 * Trig::there_and_back(t, 0.0, 1.0, 0.0) +
                               10.0 * Trig::smooth(std::fabs(Trig::sin(t * 6.0 * Trig::PI)));
            else q.head_pitch = 6.0 * Trig::sin(t * 2.0 * Trig::PI);
            q.tail_swing = 25.0 * Trig::sin(t * 2.0 * Trig::PI);
            break;
    }
    return q;
}

std::vector<ArtFrame> AnimalArt::draw(const ArtSpec& order) {
    const int facings = std::max(1, order.facings);
    const int frames = order.frames > 0 ? order.frames : default_frames(order.kind, order.action);
    constexpr int SIDE = 96;
    const Vec2d origin{SIDE / 2.0, SIDE * 0.7};
    std::vector<ArtFrame> out;
    for (int f = 0; f < facings; ++f)
        for (int k = 0; k < frames; ++k) {
            // Dividing by frames, not frames - 1, leaves out t = 1, which would repeat frame 0 in
            // a loop.
            const double t = static_cast<double>(k) / frames;
            QuadLook q = look(order.kind, order.seed);
            if (order.action == ArtAction::Decay) {
                // Five frames darken by 0, 1, 2, 2 and 3 steps. The max keeps a single frame from
                // dividing by zero.
                const int dim = static_cast<int>(std::lround(3.0 * k / std::max(1, frames - 1)));
                q.coat = q.coat.darker(dim), q.mane = q.mane.darker(dim);
                // In the second half the coat gives way to Wood; of five frames these are 3 and 4,
                // both at shade 3 - 1 = 2.
                if (k * 2 >= frames) q.belly = q.coat = {Ramp::Wood, 3 - dim / 2}, q.wool = false;
            }
            Image canvas(SIDE, SIDE);
            Painter painter(canvas);
            SpriteScene scene(origin);
            Quadruped::build(scene, q, pose(order.kind, order.action, t), FigureArt::heading(f, facings));
            scene.paint(painter);
            painter.outline(SamplePalette::pixel(Ramp::Grey, 0));
            out.push_back(painter.crop(static_cast<int>(origin.x), static_cast<int>(origin.y)));
        }
    return out;
}

}  // namespace quill
