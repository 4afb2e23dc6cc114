/*
 * Builds a posed four-legged animal out of capsules, balls and hulls for a SpriteScene. Parts are
 * laid out in the animal's own space, with x forward, y to its left and z up, and a Place then
 * pitches, rolls, turns and moves the points into the scene. QuadLook gives proportions and
 * colours, and QuadPose gives the moment in the movement. Body height comes from body_z, which
 * saddle_height shares, so both follow the same bob and crouch.
 */
#include "sample_art/quadruped.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sample_art/limb.h"
#include "sample_art/trig.h"

namespace quill {

namespace {

double sind(double d) { return Trig::sin_deg(d); }
double cosd(double d) { return Trig::cos_deg(d); }

// Maps a point of the animal to the scene. (fx, fy) is the ground direction of its forward axis
// and (lx, ly) that of its left side. The sines and cosines are stored because many points pass
// through with the same pose.
struct Place {
    double fx, fy, lx, ly;
    double roll_s, roll_c, rest, shift;
    double pitch_s, pitch_c, pivot_z;
    Vec3d base;
    // Body pitch about the body's centre, then the roll onto the side,
    // then the heading.
    Vec3d operator()(Vec3d q) const {
        const double dz = q.z - pivot_z;
        // A positive pitch lifts points in front of the centre and lowers those behind it. Turning
        // about `pivot_z` instead of the ground keeps the body's centre in place.
        double f = q.x * pitch_c - dz * pitch_s;
        double z = q.x * pitch_s + dz * pitch_c + pivot_z;
        const double zc = z - rest;
        // Rolls about an axis at height `rest`. At 90 degrees height becomes q.y + rest, so the
        // animal lies on its right side with its middle `rest` above the ground. With no roll,
        // `rest` cancels out.
        const double l = q.y * roll_c - zc * roll_s + shift;
        z = q.y * roll_s + zc * roll_c + rest;
        return {base.x + f * fx + l * lx, base.y + f * fy + l * ly, base.z + z};
    }
};

double body_z(const QuadLook& look, const QuadPose& pose) {
    // Multiplying by 720 gives two bobs per stride. A walking animal bobs only while its stride is
    // above zero, so a standing one keeps still whatever its phase; a gallop bobs regardless.
    const double bob = pose.gallop ? 1.2 * sind(pose.phase * 720.0)
                                   : 0.4 * sind(pose.phase * 720.0) * (pose.stride > 0 ? 1 : 0);
    return look.legs + look.girth * 0.35 - pose.crouch + bob;
}

}  // namespace

// Measured above the ground in the animal's own space, without pitch, roll or lunge. The default
// look standing gives 10 + 4.5 * 0.35 + 4.5 * 0.85 = 15.4.
double Quadruped::saddle_height(const QuadLook& look, const QuadPose& pose) {
    return body_z(look, pose) + look.girth * 0.85;
}

void Quadruped::build(SpriteScene& scene, const QuadLook& look, const QuadPose& pose, double heading, Vec3d base) {
    const double bz = body_z(look, pose);
    const double L = look.length, R = look.girth;
    // The values are matched to Place's fields by position, so both lists must keep the same
    // order. At heading 0 forward is +y and left is +x. The shift grows with the roll and takes
    // back about half of the sideways swing of the body, which would otherwise fall well away from
    // its base.
    const Place at{-sind(heading),
                   cosd(heading),
                   cosd(heading),
                   sind(heading),
                   sind(pose.roll),
                   cosd(pose.roll),
                   R * 0.8,
                   (bz - R) * 0.5 * pose.roll / 90.0,
                   sind(pose.body_pitch),
                   cosd(pose.body_pitch),
                   bz,
                   base};
    // Added to the parts before they are transformed, not to `base`, because the feet follow only
    // part of it.
    const double lunge = pose.lunge;

    // Shadow: the body's footprint on the ground.
    {
        std::vector<Vec3d> ring;
        const double lie = pose.roll / 90.0;
        for (int a = 0; a < 360; a += 24) {
            const Vec3d q{lunge + cosd(a) * (L + 2.5), sind(a) * (R * 0.9 + lie * (look.legs * 0.6)), 0.0};
            // Taken at the body's centre height so that the ring shifts with the body, then
            // flattened to the ground on the next line.
            const Vec3d p = at({q.x, q.y, bz});
            ring.push_back({p.x, p.y, base.z});
        }
        scene.shadow_polygon(ring);
    }

    // Legs: 0 left front, 1 right front, 2 left hind, 3 right hind.
    static constexpr double WALK[4] = {0.25, 0.75, 0.0, 0.5};
    static constexpr double GALLOP[4] = {0.0, 0.1, 0.5, 0.6};
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const double side = (i % 2 == 0) ? 1.0 : -1.0;
        const Vec3d hip{lunge + (front ? 0.72 : -0.72) * L, side * R * 0.55, bz - R * 0.35};
        const double phi = (pose.phase + (pose.gallop ? GALLOP[i] : WALK[i])) * 360.0;
        // While the sine is positive the foot slides back on the ground; while it is negative the
        // foot swings forward in the air. With a lunge the front feet follow 0.8 of it and the
        // hind feet 0.2, so the body leans out over them.
        Vec3d foot{lunge * (front ? 0.8 : 0.2) + (front ? 0.72 : -0.72) * L + pose.stride * cosd(phi), side * R * 0.6,
                   pose.lift * std::max(0.0, -sind(phi))};
        // Together the two halves are 1.12 times the hip height, so a standing leg keeps a slight
        // bend at the knee and has some length left for the stride.
        const double upper = look.legs * 0.56, lower = look.legs * 0.56;
        const Vec3d knee = Limb::joint(hip, foot, upper, lower, {front ? 1.0 : -1.0, 0.0, 0.0});
        const Ink leg = look.caparison && front ? look.coat : look.coat;
        scene.capsule(at(hip), at(knee), look.leg_width * 1.5, look.leg_width * 1.05, leg.darker(front ? 0 : 1));
        scene.capsule(at(knee), at(foot + Vec3d{0, 0, 0.6}), look.leg_width * 1.05, look.leg_width * 0.9,
                      leg.darker(front ? 0 : 1));
        scene.capsule(at(foot + Vec3d{0, 0, 0.5}), at(foot + Vec3d{0.5, 0, 0.4}), look.leg_width, look.leg_width,
                      look.hoof, 0.1);
    }

    // Body: rings along its length.
    {
        std::vector<Vec3d> pts;
        // Position along the body and relative thickness of the five rings: fullest in the middle,
        // slimmer at the chest and slimmest at the rump.
        static constexpr double F[5] = {-1.0, -0.55, 0.0, 0.55, 1.0};
        static constexpr double W[5] = {0.72, 0.95, 1.0, 0.97, 0.8};
        for (int r = 0; r < 5; ++r)
            for (int a = 0; a < 360; a += 30)
                pts.push_back(at({lunge + F[r] * L, cosd(a) * R * W[r] * 0.92, bz + sind(a) * R * W[r]}));
        if (look.wool) {
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 3; ++k) {
                    // Three balls per ring, turned by 40 degrees from one ring to the next so that
                    // they do not line up in rows. They replace the smooth hull.
                    const double a = 60.0 + 120.0 * k + 40.0 * r;
                    scene.ball(at({lunge + F[r] * L * 0.85, cosd(a) * R * 0.6, bz + sind(a) * R * 0.55 + 0.4}),
                               R * 0.62, look.coat, 0.2 * k);
                }
        } else {
            scene.hull(pts, look.coat);
        }
        if (look.hump) scene.ball(at({lunge - 0.1 * L, 0.0, bz + R * 0.9}), R * 0.75, look.coat, 0.5);
        if (look.mane_ridge)
            for (int k = -3; k <= 3; ++k)
                scene.capsule(at({lunge + k * L * 0.25, 0.0, bz + R * 0.85}),
                              at({lunge + k * L * 0.25 - 1.0, 0.0, bz + R * 1.3}), 0.8, 0.5, look.mane, 1.0);
        if (look.caparison) {
            std::vector<Vec3d> cloth;
            for (int r = 0; r < 5; ++r)
                for (int a = -200; a <= 20; a += 22) {
                    const double rr = R * W[r] * 1.08;
                    cloth.push_back(at({lunge + F[r] * L * 1.02, cosd(a) * rr, bz + sind(a) * rr * 0.4}));
                    // Pairs each upper point with one straight below it at a fixed height, so the
                    // cloth hangs down to 1.5 radii under the body's centre and covers the tops of
                    // the legs.
                    cloth.push_back(at({lunge + F[r] * L * 1.02, cosd(a) * rr, bz - R * 1.5}));
                }
            scene.hull(cloth, {Ramp::Player, 4}, 0.6);
            scene.hull(std::vector<Vec3d>{at({lunge - L * 0.35, R * 0.9, bz + R * 0.5}),
                                          at({lunge + L * 0.35, R * 0.9, bz + R * 0.5}),
                                          at({lunge + L * 0.35, -R * 0.9, bz + R * 0.5}),
                                          at({lunge - L * 0.35, -R * 0.9, bz + R * 0.5}),
                                          at({lunge, 0, bz + R * 1.05})},
                       {Ramp::Wood, 3}, 0.7);
        }
    }

    // Neck and head.
    const double rise = look.neck_rise - pose.head_pitch;
    const Vec3d chest{lunge + L * 0.85, 0.0, bz + R * 0.25};
    // Poll is placed from the chest and snout from the poll, and ears, antlers and tusks from
    // those two, so the whole head follows the neck.
    const Vec3d poll = chest + Vec3d{cosd(rise) * look.neck, 0.0, sind(rise) * look.neck};
    scene.capsule(at(chest), at(poll), R * 0.6, R * 0.42, look.coat, 0.4);
    if (look.caparison || look.mane_ridge)
        scene.capsule(at(chest + Vec3d{-0.8, 0, R * 0.5}), at(poll + Vec3d{-0.8, 0, 0.6}), 0.9, 0.7, look.mane, 0.5);
    const double hd = -35.0 - pose.head_pitch * 0.6;
    const Vec3d snout = poll + Vec3d{cosd(hd) * look.head, 0.0, sind(hd) * look.head};
    // Two shades lighter than the hoof colour, so that the nose, drawn in the plain hoof colour,
    // still shows on a dark face.
    const Ink face = look.dark_face ? look.hoof.lighter(2) : look.coat;
    scene.capsule(at(poll), at(snout), look.head_r, look.head_r * 0.7, face, 1.0);
    if (pose.mouth_open)
        scene.capsule(at(snout - Vec3d{1.0, 0, 0.6}), at(snout + Vec3d{0.4, 0, -1.4}), 0.6, 0.5, look.coat.darker(2),
                      1.1);
    scene.ball(at(snout + Vec3d{0.3, 0, 0.0}), look.head_r * 0.45, look.hoof, 1.2);
    for (int e = 0; e < 2; ++e) {
        const double side = e == 0 ? 1.0 : -1.0;
        const Vec3d root = poll + Vec3d{-0.3, side * look.head_r * 0.6, look.head_r * 0.5};
        const double ear = look.long_ears ? 3.0 : 1.8;
        // A dark face has ears that stick out sideways, 1.8 out and 0.6 up, and `long_ears` has no
        // effect on it.
        scene.capsule(at(root), at(root + Vec3d{-0.8, side * (look.dark_face ? 1.8 : 0.6), look.dark_face ? 0.6 : ear}),
                      0.8, 0.4, face.darker(), 1.1);
        if (look.antlers) {
            // The main beam runs from a0 through a1 to a2, with one forward tine at a1 and another
            // at 0.4 of the way up to it. `side` mirrors the whole set.
            const Vec3d a0 = root + Vec3d{0.2, side * 0.3, 0.6};
            const Vec3d a1 = a0 + Vec3d{-1.0, side * 1.6, 4.0};
            const Vec3d a2 = a1 + Vec3d{-0.5, side * 1.2, 3.0};
            const Ink horn{Ramp::Sand, 6};
            scene.capsule(at(a0), at(a1), 0.55, 0.5, horn, 1.3);
            scene.capsule(at(a1), at(a2), 0.5, 0.35, horn, 1.3);
            scene.capsule(at(a1), at(a1 + Vec3d{1.6, side * 0.4, 1.8}), 0.45, 0.3, horn, 1.3);
            scene.capsule(at(a0 + (a1 - a0) * 0.4), at(a0 + (a1 - a0) * 0.4 + Vec3d{1.5, side * 0.2, 1.2}), 0.4, 0.3,
                          horn, 1.3);
        }
        if (look.tusks) {
            const Vec3d t0 = snout + Vec3d{-0.8, side * look.head_r * 0.5, -0.6};
            scene.capsule(at(t0), at(t0 + Vec3d{0.6, side * 0.3, 1.5}), 0.5, 0.3, {Ramp::Plaster, 10}, 1.4);
        }
    }
    // Tail.
    const Vec3d rump{lunge - L * 0.95, 0.0, bz + R * 0.35};
    const double swing = pose.tail_swing;
    // At a swing of 0 the tail hangs back and down. A swing moves the tip sideways and draws it in
    // toward the body, while its drop stays at 0.8 of the length.
    const Vec3d tip = rump + Vec3d{-cosd(swing) * look.tail * 0.55, sind(swing) * look.tail * 0.5, -look.tail * 0.8};
    scene.capsule(at(rump), at(tip), look.bushy_tail ? 1.6 : 0.8, look.bushy_tail ? 1.2 : 0.5,
                  look.bushy_tail ? look.coat : look.mane, -0.2);
}

}  // namespace quill
