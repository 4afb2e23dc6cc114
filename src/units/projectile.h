#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/class_table.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/vec2.h"
#include "units/map_object.h"
#include "units/shot.h"

namespace quill {

class ResourceArt;

// One missile in flight, launched by the map (GameMap::fire, fire_ground)
// from a Shot. A homing kind (arrow, bolt) follows its target and deals the
// damage given at launch on arrival; a lobbed kind (boulder, ball) falls on
// the point it was thrown at and hurts everything within its splash, its
// thrower alone spared. It decides when and whom it hits; the map ticks it
// after the rivals and frees it in the step its tick answers false.
//
// Lifetime: it holds its shooter and target through Refs and never needs
// either: a shooter freed in flight leaves the shot flying with the factor
// it had at the throw, a target freed or dead before arrival ends a homing
// shot without effect. The map it lands on is its own (`map`), so a ground
// shot lands with effect after its thrower died.
class Projectile : public MapObject {
public:
    // How each kind flies: the flight time is the larger of `min_time` and
    // the distance over `tiles_per_s`; the arc rises to the smaller of
    // `peak` pixels and the screen distance times `arc_k`.
    struct Flight {
        std::string_view kind;
        double min_time = 0.2;
        double tiles_per_s = 11.0;
        double arc_k = 0.25;
        float peak = 40.0f;
        float scale = 1.0f;
        bool lob = false;
    };
    static constexpr float RAISE = 24.0f;       // pixels above the ground the shot flies at
    static constexpr double LOOK_AHEAD = 0.05;  // progress ahead that gives the direction
    static constexpr double MIN_REACH = 0.3;    // a lobbed shot hurts at least this far
    static constexpr double UNIT_SLACK = 0.3;   // units are hit a little past the reach
    static constexpr double KILL_SAY_CHANCE = 0.7;
    static constexpr int BOLT_FRAMES = 10;
    static constexpr int ARROW_W = 44;
    static constexpr int ARROW_H = 11;
    static constexpr int ARROW_MID = 5;

    using MapObject::MapObject;

    // The kinds' table; an unknown kind flies as an arrow.
    static const Flight& flight_of(std::string_view kind);
    static std::string kind_of(int projectile) { return Shot::kind_of(projectile); }
    // Game seconds a kind takes over `tiles`.
    static double flight_time(std::string_view kind, double tiles);
    // Pixels above the straight line at progress k for ends `screen_dist`
    // pixels apart.
    static double arc_height(std::string_view kind, double k, double screen_dist);
    // The arrow picture, made once and shared: 44 by 11, pointing right.
    static const Image& arrow_image();

    // A kind without its strip is logged once a run; this starts the notes
    // afresh (a new catalogue, a test).
    static void forget_missing();

    // A building that shoots and killed a unit says a line (speaker,
    // category, chance); none until the bubbles exist.
    static inline std::function<void(MapObject&, std::string_view, double)> speak;

    // Makes the projectile of a shot for the map, launched and drawn at its
    // start; what GameMap::launch makes by default.
    static std::unique_ptr<Projectile> make(GameMap& map, const Shot& shot);

    Vec2 from;
    Vec2 to;
    double dmg = 0.0;
    Ref<MapObject> target;
    Ref<MapObject> shooter;
    double dur = 0.2;
    double t = 0.0;
    bool done = false;
    double splash = 0.0;
    ClassTable splash_atk;
    std::string kind = "arrow";

    // `art` gives the missile strips; without one, or without the kind's
    // strip, the kind flies as an arrow.
    void launch(const Shot& shot, const ResourceArt* art);
    bool tick(double dt) override;
    bool lobbed() const { return _flight->lob; }
    double progress() const { return dur > 0.0 ? std::min(t / dur, 1.0) : 1.0; }
    // The frame of the bolt strip shown, and whether it is mirrored.
    int bolt_frame() const { return _bolt_frame; }
    bool mirrored() const { return _mirrored; }

private:
    void _draw(double k);
    void _hit();
    void _land();

    const Flight* _flight = &flight_of("arrow");
    const ResourceArt* _art = nullptr;
    double _factor = 1.0;  // the shooter's damage factor at the throw
    int _bolt_frame = 0;
    bool _mirrored = false;
    bool _arrow_look = true;  // the shared arrow picture, for arrows and kinds without a strip
    float _hot_x = 0.0f;      // the strip frame's hot spot and width, for mirroring
    float _frame_w = 0.0f;
};

}  // namespace quill
