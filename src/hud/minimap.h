#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/control.h"
#include "engine/image.h"
#include "engine/mesh.h"
#include "engine/ref.h"
#include "engine/signal.h"
#include "engine/texture.h"
#include "engine/vec2.h"

namespace quill {

class Camera2D;
class Clock;
class GameMap;
class MapBuilding;
class ResNode;

// The small picture of the whole map: its diamond with water, shallows and
// beaches, the resource spots, the fog, buildings, relics and units by
// owner, the camera's view frame and alarm rings. A finger pressed on it
// moves the camera there (through jump_to) and keeps doing so while it
// drags, wherever it goes.
//
// Costs are spread out: the resource layer is redrawn from a snapshot in
// slices over several frames every few seconds, the fog layer at most once
// a second and only when the fog changed, and the markers five times a
// second. Its clocks run on real time, so pings last the same at any speed.
// Another seat's building shows as the player last saw it: a building seen
// once stays in its last known place, and one gone in the fog stays until
// its cells are seen again.
class Minimap : public Control {
public:
    static constexpr int TEX = 256;
    static constexpr int SLICE = 3500;
    static constexpr double BUILD_EVERY = 6.0;
    static constexpr double FIRST_BUILD = 0.5;
    static constexpr double REDRAW_EVERY = 0.2;
    static constexpr int64_t FOG_EVERY_MS = 1000;
    static constexpr double PING_LIFE = 3.0;
    static constexpr Color OWNER_COLOURS[4] = {{1.0f, 0.25f, 0.2f},
                                               {0.3f, 0.9f, 0.3f},
                                               {1.0f, 0.9f, 0.25f},
                                               {0.75f, 0.4f, 1.0f}};

    Minimap();
    ~Minimap() override;

    // A world point for the camera to centre on.
    Signal<Vec2> jump_to;

    // Keeps the map and camera and makes the layers (the terrain's once).
    void setup(GameMap* map, const Camera2D* camera);
    // An alarm ring at a tile position.
    void ping(Vec2 tile);
    // Whether a touch may start on the minimap now (no dialog or page open).
    void set_touch_ok(std::function<bool()> hook) { _touch_ok = std::move(hook); }
    // Null means Clock::current(); the caller keeps the clock alive.
    void set_clock(const Clock* clock) { _clock = clock; }

    // The projection: a tile position to fractions of the minimap's width
    // and height, a local point back to a tile position, and a cell to its
    // pixel in a layer image.
    static Vec2 fraction_of(Vec2 tile, int map_size);
    static Vec2 tile_at(Vec2 local, Vec2 minimap_size, int map_size);
    static Vec2i pixel_of(Vec2i cell, int map_size);
    // tile_at with both coordinates held inside the map.
    Vec2 clamped_tile_at(Vec2 local) const;

    // The steps of a frame, public for the benchmarks: one slice of the
    // resource build (starting one when due), the fog layer (rebuilt when
    // changed and due, or always when forced) and the markers.
    void build_slice();
    // Makes the next build_slice start a new resource build.
    void rebuild_resources_now() { _next = 0.0; }
    void update_fog(bool force = false);
    void redraw();

    struct Ping {
        Vec2 p;
        double t = 0.0;
    };
    const std::vector<Ping>& pings() const { return _pings; }
    bool building_resources() const { return _building; }
    int touch_finger() const { return _touch; }
    const std::shared_ptr<Texture>& resource_texture() const { return _res_tex; }
    const std::shared_ptr<Texture>& fog_texture() const { return _fog_tex; }
    const std::shared_ptr<Texture>& terrain_texture() const { return _terrain_tex; }
    // Another seat's buildings as the player last saw them.
    struct Sighting {
        Ref<MapBuilding> building;
        Vec2 centre;
        Recti cells;
        int seat = 1;
        bool wall = false;
    };
    const std::vector<Sighting>& sightings() const { return _sightings; }

    void process(double real_dt) override;
    bool gui_input(const InputEvent& event) override;
    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

protected:
    void size_changed() override { _redraw = 0.0; }

private:
    float dot() const;
    Vec2 local_of(Vec2 tile) const;
    void jump(Vec2 local);
    void update_sightings();
    int64_t now_ms() const;

    GameMap* _map = nullptr;
    const Camera2D* _cam = nullptr;
    const Clock* _clock = nullptr;
    std::function<bool()> _touch_ok;

    Image _res_img;
    std::shared_ptr<Texture> _res_tex;
    std::shared_ptr<Texture> _terrain_tex;
    Image _fog_img;
    std::shared_ptr<Texture> _fog_tex;
    int64_t _fog_ver = -1;
    int64_t _fog_t = 0;
    bool _fog_drawn = false;

    std::vector<Ref<ResNode>> _snapshot;
    size_t _index = 0;
    bool _building = false;
    double _next = FIRST_BUILD;
    double _redraw = 0.0;
    std::vector<Ping> _pings;
    int _touch = -1;
    std::vector<Sighting> _sightings;

    // Built at each redraw: what lies under the layers and what over them.
    Mesh _under;
    Mesh _over;
};

}  // namespace quill
