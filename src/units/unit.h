#pragma once
#include <string>
#include <string_view>

#include "core/resource_art.h"
#include "engine/tint_mode.h"
#include "units/map_object.h"

namespace quill {

// A map object that plays one frame animation of the data store's sheets
// at a time, chosen by key, in one of eight facings: rows 0 to 4 of a sheet
// hold facings 0 (down the screen) to 4 (up), and facings 5 to 7 draw rows
// 3 to 1 mirrored. Mob and Relic stand on it; a building's flames are a
// bare one.
//
// The record is the catalogue's own (it keeps each once); the catalogue is
// only reloaded between matches. A key the catalogue lacks, or a record
// with no frames, plays as "nothing to draw": the body hides.
class Unit : public MapObject {
public:
    using MapObject::MapObject;

    // The animation playing; empty before the first.
    std::string key;
    bool loop = true;
    // A non-looping animation has shown its last frame.
    bool done = false;

    // Where records come from: the given art, else the map's, else the
    // app's catalogue.
    void set_art(const ResourceArt* art) { _art = art; }
    const ResourceArt* art() const;

    // Starts an animation from its first frame; the one already playing
    // with the same looping flag is left alone unless forced.
    void play(std::string_view key, bool looping = true, bool force = false);
    // One pass of the animation playing, in game seconds.
    double anim_total() const;
    // Any whole number; taken mod 8.
    void face(int facing);
    // Ignored for a direction of at most 0.001 tiles (abs sum).
    void face_towards(float dx, float dy);
    bool tick(double dt) override;
    // Recolours every frame for a seat; none keeps the sheets' colours.
    void set_tint(const TintMode* mode);
    const TintMode* tint() const { return _tint; }
    // The frame clock: frames move on every `dur` game seconds.
    void advance(double dt);

    int dir() const { return _dir; }
    int frame() const { return _frame; }
    const ResourceArt::Anim* anim_record() const { return _anim; }

    // The stored row and mirroring of a facing (mod 8) on a sheet of `rows`
    // rows: past the last row reads the last; a one-row sheet never mirrors.
    static int row_of(int facing, int rows, bool& mirror);

protected:
    // Redraws the frame and facing on the body.
    void _apply();

private:
    const ResourceArt* _art = nullptr;
    const ResourceArt::Anim* _anim = nullptr;
    const TintMode* _tint = nullptr;
    // The last sheet tinted and its copy, so a frame change costs nothing.
    const Texture* _tint_src = nullptr;
    std::shared_ptr<Texture> _tinted;
    int _dir = 0;
    int _frame = 0;
    double _t = 0.0;
};

}  // namespace quill
