/*
 * Turns a look and a pose into the shapes of one human in a sprite scene. solve() finds the joints
 * in the figure's own frame, with bone lengths and foot targets already multiplied by the look's
 * scale; place() makes the transform that topples, turns and sets that frame down in the scene;
 * Builder then sends body, head, tool and load to the scene through it. The four drawing steps
 * read the same Skeleton, so tools and loads follow the hands and torso solved there. Shapes carry
 * a depth bias, with larger values on parts meant to lie over their neighbours. right_hand()
 * repeats the first two steps to give a single point.
 */
#include "sample_art/human_rig.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sample_art/limb.h"
#include "sample_art/trig.h"

namespace quill {

namespace {

double sind(double d) { return Trig::sin_deg(d); }
double cosd(double d) { return Trig::cos_deg(d); }

// Sprite-local point to scene point: topple backward about the feet, turn
// to the heading, set down at the base.
struct Place {
    double fx, fy, lx, ly, fs, fc, lift;
    Vec3d base;
    Vec3d operator()(Vec3d q) const {
        // Rotation in the forward-up plane, with the feet at the origin as pivot. At fall 90 a
        // point 10 up and 0 forward lands 10 behind the feet, at height 0 plus the lift.
        const double f = q.x * fc - q.z * fs;
        const double z = q.x * fs + q.z * fc + lift;
        return {base.x + f * fx + q.y * lx, base.y + f * fy + q.y * ly, base.z + z};
    }
};

// Heading 0 sends forward to scene +y (toward the viewer) and the figure's left to +x; heading 90
// sends forward to -x. The lift grows evenly to 2 pixels at fall 90, raising a lying body whose
// centre line would otherwise be level with the base.
Place place(double heading, double fall, Vec3d base) {
    return {-sind(heading), cosd(heading), cosd(heading),     sind(heading),
            sind(fall),     cosd(fall),    fall / 90.0 * 2.0, base};
}

// Joint positions in the figure's own frame, scaled but not yet passed through Place. Index 0 is
// the left side and 1 the right, as in HumanPose.
struct Skeleton {
    double s;
    Vec3d pelvis, neck, head, hip[2], knee[2], foot[2], shoulder[2], elbow[2], hand[2];
    Vec3d fwd, lat, up;    // torso axes (twisted, leaning)
    Vec3d tool_u, tool_p;  // tool direction and its blade side
};

// Of the look, just the scale is read here. The order matters: pelvis before knees, torso axes
// before arms, and the right hand and tool direction before the two-handed grip.
Skeleton solve(const HumanLook& look, const HumanPose& pose) {
    Skeleton k{};
    const double s = look.scale;
    k.s = s;
    const double thigh = 7.4 * s, shin = 7.4 * s, hw = 2.1 * s;
    const double torso = 10.0 * s, sw = 3.7 * s, ua = 5.4 * s, fa = 5.4 * s;

    Vec3d feet[2] = {pose.foot[0] * s, pose.foot[1] * s};
    // The huge start value lets the first leg win the min below. When riding, the seat height is
    // taken as given and neither feet nor crouch move the pelvis.
    double pz = pose.seat >= 0.0 ? pose.seat * s : 1e9;
    if (pose.seat < 0.0) {
        for (int i = 0; i < 2; ++i) {
            const double dx = feet[i].x, dy = feet[i].y - (i == 0 ? hw : -hw);
            // The pelvis stands as high as the more stretched leg allows, with 98.5% of the leg's
            // length so that the knee keeps a slight bend. At scale 1 the reach is 14.8 * 0.985 =
            // 14.58: feet under the hips put the pelvis at about 14.6, while a foot 6 pixels ahead
            // on the ground brings it down to about 13.3.
            const double r = (thigh + shin) * 0.985;
            // The clamp at 0 keeps the square root defined when a foot lies further out than the
            // leg reaches; that leg then asks for a pelvis at foot height.
            pz = std::min(pz, feet[i].z + std::sqrt(std::max(0.0, r * r - dx * dx - dy * dy)));
        }
        // Crouch comes off after the minimum is taken, so it lowers the hips from the height the
        // stride allows while the feet stay on their targets.
        pz -= pose.crouch * s;
    }
    k.pelvis = {0.0, 0.0, pz};
    for (int i = 0; i < 2; ++i) {
        k.hip[i] = {0.0, i == 0 ? hw : -hw, pz};
        k.foot[i] = feet[i];
        // The last argument points the knee forward and a little outward, mirrored for the two
        // legs.
        k.knee[i] = Limb::joint(k.hip[i], k.foot[i], thigh, shin, {1.0, i == 0 ? 0.15 : -0.15, 0.0});
    }

    // Lean tips the torso along the body's own x axis, whatever the shoulder turn; lat stays
    // level, so leaning doesn't tilt the shoulder line.
    k.up = {sind(pose.lean), 0.0, cosd(pose.lean)};
    k.fwd = {cosd(pose.turn) * cosd(pose.lean), sind(pose.turn), -sind(pose.lean)};
    k.lat = {-sind(pose.turn), cosd(pose.turn), 0.0};
    k.neck = k.pelvis + k.up * torso;
    // A nod slides the head forward instead of rotating it: head_pitch 30 moves it 0.6 pixels at
    // scale 1.
    const Vec3d nod{sind(pose.head_pitch) * 1.2 * s, 0.0, 0.0};
    k.head = k.neck + k.up * (3.5 * s) + nod;
    for (int i = 0; i < 2; ++i) {
        // Flipping the sideways axis for the right arm makes a positive arm_out mean away from the
        // body on both sides.
        const Vec3d out = i == 0 ? k.lat : k.lat * -1.0;
        k.shoulder[i] = k.neck - k.up * (1.3 * s) + out * sw;
        const double a = pose.arm_pitch[i], b = pose.arm_out[i], e = pose.elbow[i];
        // The hanging part is true vertical, not the torso's down, so an arm at pitch 0 hangs
        // straight even when the torso leans. Pitch 90 leaves just the torso's forward direction.
        const Vec3d d1 = k.fwd * (sind(a) * cosd(b)) + out * sind(b) + Vec3d{0, 0, -cosd(a) * cosd(b)};
        k.elbow[i] = k.shoulder[i] + d1 * ua;
        // The elbow bend adds to the arm's pitch: the default 6 and 12 put the forearm at 18
        // degrees. The outward part is halved to bring the forearm back in toward the body, which
        // shortens the vector, so it is normalized to keep the forearm's length.
        const Vec3d d2 = k.fwd * (sind(a + e) * cosd(b)) + out * (sind(b) * 0.5) + Vec3d{0, 0, -cosd(a + e) * cosd(b)};
        k.hand[i] = k.elbow[i] + Trig::normalized(d2) * fa;
    }
    const double tp = pose.tool_pitch, ty = pose.tool_yaw;
    // The tool is aimed from the level forward direction, so leaning the torso carries the hand
    // along but leaves the tool's angle unchanged.
    const Vec3d flat_fwd{cosd(pose.turn), sind(pose.turn), 0.0};
    k.tool_u = flat_fwd * (sind(tp) * cosd(ty)) + k.lat * (sind(tp) * sind(ty)) + Vec3d{0, 0, cosd(tp)};
    // This is the direction the tool's tip moves as tool_pitch grows: forward for an upright tool,
    // down for a level one. A blade on this side therefore leads in a downward swing.
    k.tool_p = flat_fwd * (cosd(tp) * cosd(ty)) + k.lat * (cosd(tp) * sind(ty)) + Vec3d{0, 0, -sind(tp)};
    // The left arm's angles are discarded here. Its hand is put on the tool, grip pixels up from
    // the right hand, and the elbow is solved again to hang down and outward. This needs the final
    // hand[1] and tool_u, so it can't move above them.
    if (pose.two_hands) {
        Vec3d target = k.hand[1] + k.tool_u * (pose.grip * s);
        k.elbow[0] = Limb::joint(k.shoulder[0], target, ua, fa, Vec3d{0, 0, -1.0} + k.lat * 0.6 - k.fwd * 0.2);
        k.hand[0] = target;
    }
    return k;
}

class Builder {
public:
    Builder(SpriteScene& scene, const HumanLook& look, const HumanPose& pose, const Skeleton& k, const Place& at)
        : _scene(scene), _look(look), _pose(pose), _k(k), _at(at) {}

    // Points arrive in the figure's frame with the scale already in them, while radii arrive
    // unscaled and are multiplied here. Passing a radius that already holds s would scale it
    // twice; ball and ellipse follow the same rule.
    void capsule(Vec3d a, Vec3d b, double ra, double rb, Ink ink, double bias = 0.0) {
        _scene.capsule(_at(a), _at(b), ra * _k.s, rb * _k.s, ink, bias);
    }
    void ball(Vec3d c, double r, Ink ink, double bias = 0.0) { _scene.ball(_at(c), r * _k.s, ink, bias); }
    void ellipse(Vec3d c, double rx, double ry, Ink ink, double bias = 0.0) {
        _scene.ellipse(_at(c), rx * _k.s, ry * _k.s, ink, bias);
    }
    void ring_hull(std::initializer_list<Vec3d> rings, Ink ink, double bias = 0.0) {
        // Each entry: centre height z along the torso, half-width x, half-depth y.
        std::vector<Vec3d> pts;
        // As read here, x is the height up the torso from the pelvis, y the half-width and z the
        // half-depth, all already scaled by the caller. Ring centres follow the lean but each ring
        // stays level, with 12 points at 30 degree steps.
        for (const Vec3d& r : rings) {
            const Vec3d c = _k.pelvis + _k.up * r.x;
            for (int a = 0; a < 360; a += 30) {
                const Vec3d side = _k.lat * (cosd(a) * r.y) +
                                   Vec3d{cosd(_pose.turn), sind(_pose.turn), 0.0} * (sind(a) * r.z);
                pts.push_back(_at(c + side));
            }
        }
        _scene.hull(pts, ink, bias);
    }
    void ground_ring_hull(std::initializer_list<Vec3d> rings, Ink ink, double bias = 0.0) {
        // As ring_hull, but centred on the pelvis line at absolute heights.
        std::vector<Vec3d> pts;
        for (const Vec3d& r : rings) {
            // The centre shifts with the lean in proportion to its distance from the pelvis
            // height, so a ring at that height stays put. Shoulder turn has no effect, which keeps
            // a robe or skirt square to the hips when the torso twists.
            const Vec3d c{_k.pelvis.x + (r.x - _k.pelvis.z) * _k.up.x, 0.0, r.x};
            for (int a = 0; a < 360; a += 30) pts.push_back(_at(c + Vec3d{sind(a) * r.z, cosd(a) * r.y, 0.0}));
        }
        _scene.hull(pts, ink, bias);
    }
    Vec3d at(Vec3d q) const { return _at(q); }
    // A cap over the head's top: the ball, cut off below a line that drops
    // as the face turns away (so from behind it covers the whole head).
    void dome(Vec3d c, double r, double face, double low, Ink ink, double bias) {
        const Vec3d pc = _at(c);
        const Vec2d sc = _scene.project(pc);
        const double rr = r * _k.s;
        // Screen y grows downward. With r 3.5 and low -0.2 at scale 1, the edge lies 0.7 above the
        // centre for face 1 and 2.8 below it for face -1. A caller that passes a constant 1.0 as
        // face gets the same edge from every side.
        const double cut = sc.y + rr * (low + 0.5 - 0.5 * face);
        // The callback copies what it needs, so it holds no reference to this Builder or to the
        // locals of build().
        _scene.custom(SpriteScene::depth(pc) + bias, [sc, rr, cut, ink](Painter& p) {
            const Painter::Shader lit = Painter::lit(ink, sc, rr, 1.5);
            // Below the cut the pixel already in the image is handed back, so the skin painted
            // there stays visible. The dome thus depends on the head's ball being painted before
            // it.
            p.fill_ellipse(sc, rr, rr,
                           [&](int x, int y) { return y + 0.5 <= cut ? lit(x, y) : p.image().pixel(x, y); });
        });
    }

    void body();
    void head();
    void tool();
    void load();

private:
    // These are references, so the look, pose, skeleton and transform must outlive the Builder;
    // build() keeps them as parameters and locals around it.
    SpriteScene& _scene;
    const HumanLook& _look;
    const HumanPose& _pose;
    const Skeleton& _k;
    const Place& _at;
};

void Builder::body() {
    const double s = _k.s;
    const Ink legs = _look.mail ? Ink{Ramp::Slate, 6} : _look.legs;
    const bool covered = _look.skirt || _look.robe;
    for (int i = 0; i < 2; ++i) {
        // Under a skirt or robe the thighs are left out and the shins take a darker ink, as the
        // cloth hides the upper legs and shades the rest.
        if (!covered) capsule(_k.hip[i], _k.knee[i], 1.95, 1.6, legs);
        capsule(_k.knee[i], _k.foot[i] + Vec3d{0, 0, 0.6 * s}, 1.6, 1.35, covered ? _look.legs.darker() : legs);
        capsule(_k.foot[i] + Vec3d{-0.4 * s, 0, 0.7 * s}, _k.foot[i] + Vec3d{1.3 * s, 0, 0.6 * s}, 1.2, 1.1,
                _look.boots, 0.2);
    }
    if (_look.cape) {
        const Vec3d back = Vec3d{cosd(_pose.turn), sind(_pose.turn), 0.0} * (-2.3 * s);
        const Vec3d top = _k.neck - _k.up * (1.0 * s) + back;
        // The corners run round the outline: top left, top right, bottom right, bottom left. The
        // lower edge is measured from the ground (6 pixels up), not from the neck, so it keeps its
        // height and place when the torso leans or crouches.
        std::vector<Vec3d> quad = {_at(top + _k.lat * (3.6 * s)), _at(top - _k.lat * (3.6 * s)),
                                   _at(Vec3d{back.x * 1.4, back.y * 1.4, 6.0 * s} - _k.lat * (4.8 * s)),
                                   _at(Vec3d{back.x * 1.4, back.y * 1.4, 6.0 * s} + _k.lat * (4.8 * s))};
        _scene.face(quad, _look.cape_ink, -1.0);
    }
    if (_look.robe) {
        // The robe takes precedence when both flags are set. Its hem reaches 0.4 pixels above the
        // ground against 1.6 for the skirt, and both start above the pelvis so that they overlap
        // the torso hull.
        ground_ring_hull({{_k.pelvis.z + 3.0 * s, 3.0 * s, 2.2 * s}, {0.4 * s, 4.2 * s, 3.4 * s}}, _look.shirt.darker(),
                         -0.2);
    } else if (_look.skirt) {
        ground_ring_hull({{_k.pelvis.z + 2.5 * s, 2.8 * s, 2.0 * s}, {1.6 * s, 4.5 * s, 3.6 * s}}, _look.shirt.darker(),
                         -0.2);
    }
    ring_hull({{0.0, 2.9 * s, 2.0 * s},
               {3.0 * s, 2.8 * s, 1.9 * s},
               {8.0 * s, 4.3 * s, 2.5 * s},
               {9.3 * s, 3.8 * s, 2.2 * s}},
              _look.shirt);
    // The belt is a shade wider than the shirt at the same height (2.92 against about 2.84), so
    // its edge shows in the outline as well.
    if (!_look.robe) ring_hull({{1.7 * s, 2.92 * s, 2.02 * s}, {2.5 * s, 2.9 * s, 2.0 * s}}, _look.belt, 0.3);
    if (_look.quiver) {
        const Vec3d back = Vec3d{cosd(_pose.turn), sind(_pose.turn), 0.0} * (-2.4 * s);
        const Vec3d c = _k.pelvis + _k.up * (6.0 * s) + back + _k.lat * (1.2 * s);
        // The quiver slants across the back, from low on the right to high on the left.
        capsule(c - _k.up * (3.5 * s) + _k.lat * (-1.0 * s), c + _k.up * (4.5 * s) + _k.lat * (1.5 * s), 1.3, 1.3,
                {Ramp::Wood, 3}, -0.5);
        ball(c + _k.up * (4.8 * s) + _k.lat * (1.6 * s), 1.0, {Ramp::Plaster, 8}, -0.4);
    }
    const Ink sleeve = _look.mail ? Ink{Ramp::Slate, 6} : _look.sleeves;
    for (int i = 0; i < 2; ++i) {
        // Robe sleeves get a larger bias so that they stay in front of the wide robe.
        const double bias = _look.robe ? 2.5 : 0.8;
        capsule(_k.shoulder[i], _k.elbow[i], 1.6, 1.4, sleeve, bias);
        // Forearms are bare skin unless a robe or mail covers them, so an ordinary sleeve ends at
        // the elbow.
        capsule(_k.elbow[i], _k.hand[i], _look.robe ? 1.7 : 1.35, 1.2, _look.robe || _look.mail ? sleeve : _look.skin,
                bias);
        ball(_k.hand[i], 1.3, _look.skin, bias + 0.2);
    }
    if (_look.shield) {
        // The shield hangs at the middle of the left forearm, a little outward, and faces between
        // left and forward. It follows the arm's position, while its own tilt depends just on the
        // shoulder turn and stays upright.
        const Vec3d c = (_k.elbow[0] + _k.hand[0]) * 0.5 + _k.lat * (1.2 * s);
        const Vec3d n = Trig::normalized(_k.lat * 0.75 + Vec3d{cosd(_pose.turn), sind(_pose.turn), 0.0} * 0.65);
        const Vec3d e1 = Trig::normalized(Vec3d{0, 0, 1}.cross(n)), e2{0, 0, 1};
        std::vector<Vec3d> rim, face;
        for (int a = 0; a < 360; a += 20) {
            rim.push_back(_at(c + e1 * (cosd(a) * 4.3 * s) + e2 * (sind(a) * 4.6 * s)));
            face.push_back(_at(c + n * (0.3 * s) + e1 * (cosd(a) * 3.4 * s) + e2 * (sind(a) * 3.7 * s)));
        }
        _scene.hull(rim, {Ramp::Slate, 5}, 2.0);
        _scene.hull(face, _look.shield_ink, 2.1);
        // This call goes straight to the scene, not through Builder::ball, so the radius must be
        // multiplied by s here.
        _scene.ball(_at(c + n * (0.6 * s)), 1.0 * s, {Ramp::Slate, 8}, 2.2);
    }
}

void Builder::head() {
    const double s = _k.s;
    const Vec3d fwd{cosd(_pose.turn), sind(_pose.turn), 0.0};
    const Vec3d h = _k.head;
    // How much the face is turned to the viewer: 1 facing us, -1 away.
    const Vec3d face_dir = _at(h + fwd) - _at(h);
    // As the body falls, the value blends toward 0.3 whatever the heading. Flat on its back the
    // figure therefore has face 0.3, just above the 0.25 the eyes need, so a fallen figure still
    // shows its face.
    const double face = std::clamp(face_dir.y * (1.0 - _pose.fall / 90.0) + (_pose.fall / 90.0) * 0.3, -1.0, 1.0);
    if (_look.long_hair)
        capsule(h - fwd * (1.3 * s), h - fwd * (2.0 * s) - _k.up * (5.5 * s), 2.5, 2.1, _look.hair, -0.6);
    ball(h, 3.4, _look.skin);
    // Hair and hoods are centred slightly behind the head's centre, which leaves more of the face
    // free when seen from the side.
    const Vec3d back = h - fwd * (0.9 * s);
    switch (_look.head) {
        case Headgear::Bare: dome(back + Vec3d{0, 0, 0.5 * s}, 3.5, face, -0.2, _look.hair, 0.1); break;
        case Headgear::Cap:
            dome(back + Vec3d{0, 0, 0.4 * s}, 3.5, face, -0.1, _look.hair, 0.1);
            // Face is fixed at 1.0 here, so the cap's edge stays level from every side and the
            // hair dome under it shows below the edge from behind.
            dome(h + Vec3d{0, 0, 0.9 * s}, 3.6, 1.0, -0.35, _look.head_ink, 0.4);
            break;
        case Headgear::Hood:
            dome(back + Vec3d{0, 0, 0.2 * s}, 4.0, face, 0.15, _look.head_ink, 0.1);
            capsule(h - fwd * (1.6 * s), h - fwd * (2.2 * s) - _k.up * (3.5 * s), 2.4, 1.4, _look.head_ink, -0.5);
            break;
        case Headgear::Scarf: dome(back + Vec3d{0, 0, 0.5 * s}, 3.8, face, 0.0, _look.head_ink, 0.1); break;
        case Headgear::Turban: dome(h + Vec3d{0, 0, 1.3 * s}, 3.7, 1.0, -0.1, _look.head_ink, 0.3); break;
        case Headgear::Helmet:
        case Headgear::Kettle:
            if (_look.head == Headgear::Kettle)
                ellipse(h + Vec3d{0, 0, 1.0 * s}, 5.0, 2.2, _look.head_ink.darker(), 0.2);
            // Holding face at 0.2 or more stops the helmet's edge a quarter of its radius below
            // the centre, so from behind it doesn't cover the whole head as hair does.
            dome(h + Vec3d{0, 0, 0.6 * s} - fwd * (0.3 * s), 3.75, std::max(face, 0.2), -0.15, _look.head_ink, 0.3);
            if (_look.head == Headgear::Helmet && face > 0.0)
                capsule(h + fwd * (3.1 * s) + Vec3d{0, 0, 1.0 * s}, h + fwd * (3.4 * s) - Vec3d{0, 0, 0.8 * s}, 0.55,
                        0.55, _look.head_ink.darker(2), 2.0);
            break;
        case Headgear::GreatHelm:
            capsule(h - Vec3d{0, 0, 1.0 * s}, h + Vec3d{0, 0, 1.4 * s}, 3.6, 3.6, _look.head_ink, 0.3);
            break;
        case Headgear::Crown:
            dome(back + Vec3d{0, 0, 0.5 * s}, 3.5, face, -0.2, _look.hair, 0.1);
            capsule(h + Vec3d{0, 0, 2.4 * s}, h + Vec3d{0, 0, 3.3 * s}, 2.7, 2.9, {Ramp::Gold, 8}, 0.5);
            break;
    }
    if (_look.plume)
        capsule(h + Vec3d{0, 0, 3.6 * s}, h - fwd * (3.0 * s) + Vec3d{0, 0, 5.5 * s}, 1.4, 0.9, {Ramp::Red, 5}, 0.6);
    if (_look.beard && face > -0.3) ball(h + fwd * (2.0 * s) - Vec3d{0, 0, 2.0 * s}, 1.8, _look.hair, 0.5);
    // Eyes only where the face is turned to the viewer.
    if (face > 0.25 && _look.head != Headgear::GreatHelm) {
        const Vec3d eye0 = _at(h + fwd * (3.0 * s) + _k.lat * (1.25 * s) + Vec3d{0, 0, 0.2 * s});
        const Vec3d eye1 = _at(h + fwd * (3.0 * s) - _k.lat * (1.25 * s) + Vec3d{0, 0, 0.2 * s});
        const Vec2d p0 = _scene.project(eye0), p1 = _scene.project(eye1);
        // Both eyes are sorted by the head's centre, not by their own depths, so a turned head
        // can't hide one of them behind its own ball.
        _scene.custom(SpriteScene::depth(_at(h)) + 3.0, [p0, p1](Painter& p) {
            const Pixel dark = SamplePalette::pixel(Ramp::Hair, 0);
            // Floor is needed because a plain cast rounds toward zero: -0.4 would become column 0
            // instead of -1. Each eye is one put whatever the scale.
            p.put(static_cast<int>(std::floor(p0.x)), static_cast<int>(std::floor(p0.y)), dark);
            p.put(static_cast<int>(std::floor(p1.x)), static_cast<int>(std::floor(p1.y)), dark);
        });
    }
    if (_look.head == Headgear::GreatHelm && face > 0.0) {
        const Vec3d a = h + fwd * (3.4 * s) + Vec3d{0, 0, 0.4 * s};
        _scene.line(_at(a + _k.lat * (1.8 * s)), _at(a - _k.lat * (1.8 * s)), {Ramp::Grey, 0}, 3.0);
    }
}

void Builder::tool() {
    const double s = _k.s;
    const Vec3d h = _k.hand[1], u = _k.tool_u, p = _k.tool_p;
    // For a tool without yaw this third axis points to the figure's left. Sword guards and the
    // hoe's width lie along it.
    const Vec3d w = Trig::normalized(u.cross(p));
    const Ink wood{Ramp::Wood, 5}, iron{Ramp::Slate, 8}, steel{Ramp::Stone, 10};
    // Tool coordinates are unscaled pixels from the right hand: a along the tool, b toward the
    // blade side, c across it. Negative a is the butt end behind the hand. The scale is applied
    // here, so callers must not multiply by s.
    auto along = [&](double a, double b = 0.0, double c = 0.0) { return h + u * (a * s) + p * (b * s) + w * (c * s); };
    auto blade = [&](std::initializer_list<Vec3d> pts, Ink ink, double bias) {
        std::vector<Vec3d> v;
        for (const Vec3d& q : pts) v.push_back(_at(along(q.x, q.y, q.z)));
        _scene.hull(v, ink, bias);
    };
    switch (_look.tool) {
        case Tool::None: break;
        case Tool::Axe:
            capsule(along(-2.0), along(10.0), 0.7, 0.7, wood, 1.0);
            blade({{7.0, 0.5, 0}, {10.5, 0.5, 0}, {11.5, 4.2, 0}, {6.0, 4.0, 0}}, steel, 1.2);
            break;
        case Tool::Pick:
            capsule(along(-2.0), along(10.0), 0.7, 0.7, wood, 1.0);
            // The two halves meet at 10.2 and end at 9.0, so both points curve back toward the
            // hand.
            capsule(along(9.0, -5.0), along(10.2, 0.0), 0.5, 1.0, iron, 1.2);
            capsule(along(10.2, 0.0), along(9.0, 5.0), 1.0, 0.5, iron, 1.2);
            break;
        case Tool::Hoe:
            capsule(along(-3.0), along(11.0), 0.7, 0.7, wood, 1.0);
            blade({{10.0, 0.3, -1.4},
                   {11.5, 0.3, -1.4},
                   {11.5, 3.5, -1.4},
                   {10.0, 3.5, 1.4},
                   {11.5, 3.5, 1.4},
                   {10.0, 0.3, 1.4}},
                  iron, 1.2);
            break;
        case Tool::Hammer:
            capsule(along(-1.0), along(7.0), 0.7, 0.7, wood, 1.0);
            capsule(along(7.0, -2.2), along(7.0, 2.2), 1.4, 1.4, iron, 1.2);
            break;
        case Tool::Knife: capsule(along(0.0), along(4.0), 0.6, 0.3, steel, 1.0); break;
        case Tool::Sword:
        case Tool::GreatSword: {
            const double len = _look.tool == Tool::Sword ? 11.0 : 15.0;
            capsule(along(-1.2), along(1.2), 0.7, 0.7, {Ramp::Wood, 3}, 1.0);
            capsule(along(1.4, 0, -2.2), along(1.4, 0, 2.2), 0.6, 0.6, {Ramp::Gold, 6}, 1.1);
            capsule(along(1.6), along(len), 0.95, 0.45, steel, 1.2);
            break;
        }
        case Tool::Spear:
        case Tool::Lance: {
            // The shaft also reaches 7 pixels behind the hand and the tip adds 3.5, so a spear
            // extends 17.5 ahead of the hand and a lance 23.5.
            const double len = _look.tool == Tool::Spear ? 14.0 : 20.0;
            capsule(along(-7.0), along(len), 0.6, 0.6, wood, 1.0);
            capsule(along(len), along(len + 3.5), 1.1, 0.2, steel, 1.2);
            break;
        }
        case Tool::Staff:
            capsule(along(-12.0), along(8.0), 0.75, 0.75, {Ramp::Wood, 4}, 1.0);
            capsule(along(8.0), along(9.5, 1.5), 0.9, 0.9, {Ramp::Wood, 4}, 1.0);
            break;
        case Tool::Gun:
            capsule(along(-2.0), along(10.0), 1.0, 0.9, {Ramp::Slate, 3}, 1.0);
            capsule(along(-3.5), along(-1.0), 1.3, 1.3, wood, 1.0);
            break;
        case Tool::Net: {
            // The net hangs between the two hands and ignores the tool's pitch and yaw. Its lower
            // edge lies 7 pixels down and 4 forward of the hands; each pass of the loop draws one
            // cord down and one across, five of each.
            const Vec3d a = _k.hand[0], b = _k.hand[1];
            const Vec3d down{0, 0, -7.0 * s};
            const Vec3d fwd = Vec3d{cosd(_pose.turn), sind(_pose.turn), 0.0} * (4.0 * s);
            const Vec3d c = a + down + fwd, d = b + down + fwd;
            const Ink cord{Ramp::Thatch, 8};
            for (int i = 0; i <= 4; ++i) {
                const double t = i / 4.0;
                _scene.line(_at(a + (b - a) * t), _at(c + (d - c) * t), cord, 1.5);
                _scene.line(_at(a + (c - a) * t), _at(b + (d - b) * t), cord, 1.5);
            }
            break;
        }
        case Tool::Bow: {
            // The bow is held in the left hand and drawn by the right, so its aim runs from the
            // right hand to the left. Dropping the height keeps the bow upright even when one hand
            // is higher.
            const Vec3d g = _k.hand[0];
            Vec3d aim = g - _k.hand[1];
            aim.z = 0.0;
            aim = Trig::normalized(aim);
            // A proper unit vector has length 1, so a result under 0.5 means the hands gave no
            // level direction, as when one is straight above the other. The shoulders' forward
            // direction is used then.
            if (Trig::length(aim) < 0.5) aim = Vec3d{cosd(_pose.turn), sind(_pose.turn), 0.0};
            std::vector<Vec3d> bow;
            for (int i = -4; i <= 4; ++i) {
                const double t = i / 4.0;
                // The middle stays in the hand and the limbs bend back with the square of t:
                // halfway up is 3.75 high and 0.65 back, the tip 7.5 high and 2.6 back.
                bow.push_back(g + Vec3d{0, 0, 7.5 * s * t} - aim * (2.6 * s * t * t));
            }
            for (std::size_t i = 0; i + 1 < bow.size(); ++i)
                capsule(bow[i], bow[i + 1], 0.7, 0.7, {Ramp::Wood, 4}, 1.5);
            const Vec3d mid = (bow.front() + bow.back()) * 0.5;
            // At string_pull 0 this is the midpoint between the tips, giving a straight string; at
            // 1 it is the right hand. The arrow starts from the same point, so it moves with the
            // string.
            const Vec3d pull = mid + (_k.hand[1] - mid) * _pose.string_pull;
            const Ink string{Ramp::Plaster, 9};
            _scene.line(_at(bow.front()), _at(pull), string, 1.4);
            _scene.line(_at(pull), _at(bow.back()), string, 1.4);
            if (_pose.arrow) _scene.line(_at(pull), _at(g + aim * (3.0 * s)), {Ramp::Wood, 7}, 1.6);
            break;
        }
        case Tool::Crossbow: {
            // The crossbow lies level along the shoulders' forward direction from the right hand;
            // tool_pitch, tool_yaw and string_pull don't affect it.
            const Vec3d fwd{cosd(_pose.turn), sind(_pose.turn), 0.0};
            const Vec3d back = h - fwd * (1.0 * s), front = h + fwd * (8.0 * s);
            capsule(back, front, 0.9, 0.8, wood, 1.2);
            const Vec3d tip = front - fwd * (1.0 * s);
            capsule(tip + _k.lat * (4.0 * s) - fwd * (1.2 * s), tip, 0.6, 0.6, {Ramp::Wood, 3}, 1.3);
            capsule(tip, tip - _k.lat * (4.0 * s) - fwd * (1.2 * s), 0.6, 0.6, {Ramp::Wood, 3}, 1.3);
            if (_pose.arrow)
                _scene.line(_at(h + fwd * (1.0 * s) + Vec3d{0, 0, 0.8 * s}), _at(front + Vec3d{0, 0, 0.8 * s}),
                            {Ramp::Slate, 3}, 1.4);
            break;
        }
    }
}

void Builder::load() {
    const double s = _k.s;
    const Vec3d fwd{cosd(_pose.turn), sind(_pose.turn), 0.0};
    switch (_look.load) {
        case Load::None: break;
        case Load::Wood: {
            const Vec3d c = _k.shoulder[1] + Vec3d{0, 0, 1.9 * s} - _k.lat * (0.3 * s);
            for (int i = 0; i < 3; ++i) {
                // Two logs lie side by side at 0.1 and -1.1 and the third rests 1.9 higher at
                // -0.5, midway between them.
                const Vec3d o = Vec3d{0, 0, (i == 2 ? 1.9 : 0.0) * s} + _k.lat * ((i == 1   ? -1.1
                                                                                   : i == 2 ? -0.5
                                                                                            : 0.1) *
                                                                                  s);
                capsule(c + o - fwd * (5.5 * s), c + o + fwd * (5.0 * s), 1.45, 1.45, {Ramp::Wood, 6 + i}, 1.8);
            }
            break;
        }
        case Load::Gold:
        case Load::Stone:
        case Load::Relic: {
            const Vec3d c = _k.pelvis + _k.up * (7.0 * s) - fwd * (3.6 * s);
            ring_hull({{4.5 * s, 2.8 * s, 2.2 * s}, {10.5 * s, 3.3 * s, 2.6 * s}}, {Ramp::Thatch, 4}, -3.0);
            (void)c;
            if (_look.load == Load::Relic) {
                const Vec3d top = _k.pelvis + _k.up * (11.5 * s) - fwd * (3.6 * s);
                capsule(top - _k.lat * (2.0 * s), top + _k.lat * (2.0 * s), 2.2, 2.2, {Ramp::Gold, 7}, -2.5);
                // This leaves the switch, so below it the load can be just Gold or Stone.
                break;
            }
            const Ink ore = _look.load == Load::Gold ? Ink{Ramp::Gold, 8} : Ink{Ramp::Stone, 7};
            const Vec3d top = _k.pelvis + _k.up * (11.0 * s) - fwd * (3.6 * s);
            ball(top + _k.lat * (1.2 * s), 1.7, ore, -2.0);
            ball(top - _k.lat * (1.0 * s) + Vec3d{0, 0, 0.4 * s}, 1.6, ore.darker(), -2.0);
            ball(top + Vec3d{0, 0, 1.4 * s}, 1.5, ore.lighter(), -1.9);
            break;
        }
        case Load::Food:
        case Load::Basket: {
            // Food is carried between both hands, so its place depends on both arms, while a
            // basket hangs 1.5 pixels below the left hand alone.
            const Vec3d c = _look.load == Load::Food ? (_k.hand[0] + _k.hand[1]) * 0.5 + Vec3d{0, 0, 1.0 * s}
                                                     : _k.hand[0] + Vec3d{0, 0, -1.5 * s};
            const double r = _look.load == Load::Food ? 3.4 : 2.4;
            ellipse(c, r + 0.2, r * 0.8, {Ramp::Thatch, 5}, 2.5);
            // Offsets added to c need s, but the radii don't, since ellipse scales them itself.
            ellipse(c + Vec3d{0, 0, r * 0.55 * s}, r - 0.4, r * 0.35, {Ramp::Thatch, 2}, 2.6);
            if (_look.load == Load::Food) {
                ball(c + Vec3d{0, 0, r * 0.7 * s} + _k.lat * (1.0 * s), 1.2, {Ramp::Berry, 6}, 2.7);
                ball(c + Vec3d{0, 0, r * 0.8 * s} - _k.lat * (0.8 * s), 1.3, {Ramp::Red, 4}, 2.7);
            }
            break;
        }
    }
}

}  // namespace

void HumanRig::build(SpriteScene& scene, const HumanLook& look, const HumanPose& pose, double heading, Vec3d base) {
    const Skeleton k = solve(look, pose);
    const Place at = place(heading, pose.fall, base);
    Builder b(scene, look, pose, k, at);
    // A mounted figure gets no shadow from here. Otherwise the shadow is laid at the base height,
    // without the fall's lift, and its half-sizes grow from 6.5 by 3.2 standing to 9.5 by 4.2
    // lying flat.
    if (!look.mounted) {
        const double lie = pose.fall / 90.0;
        const Vec3d c = at({-7.0 * lie * look.scale, 0.0, 0.0});
        scene.shadow({c.x, c.y, base.z}, (6.5 + 3.0 * lie) * look.scale, (3.2 + 1.0 * lie) * look.scale);
    }
    b.body();
    b.head();
    b.tool();
    b.load();
}

// Solves the figure afresh, so the point matches the drawn hand just when scale, pose, heading and
// base are the same as those given to build().
Vec3d HumanRig::right_hand(const HumanLook& look, const HumanPose& pose, double heading, Vec3d base) {
    const Skeleton k = solve(look, pose);
    return place(heading, pose.fall, base)(k.hand[1]);
}

}  // namespace quill
