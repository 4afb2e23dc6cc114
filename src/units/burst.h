#pragma once
#include "engine/sprite.h"
#include "engine/vec2.h"

namespace quill {

class CanvasItem;
class ResourceArt;

// The puff of dust a lobbed shot leaves where it lands: the catalogue's
// "burst" strip played once at 20 frames a second on real time (game speed
// and pause leave it be), after which it frees itself. Nothing without the
// strip.
class Burst : public Sprite {
public:
    static constexpr double SECONDS_PER_FRAME = 0.05;
    static constexpr int IN_FRONT = 1;  // over the other things of the ground layer

    using Sprite::Sprite;

    // Starts one on `layer` at a tile position; null when there is no strip.
    static Burst* at(CanvasItem& layer, Vec2 tile, const ResourceArt* art);

    void process(double real_dt) override;
    int shown() const { return _shown; }

private:
    const ResourceArt* _art = nullptr;
    int _frames = 0;
    int _shown = 0;
    double _clock = 0.0;
};

}  // namespace quill
