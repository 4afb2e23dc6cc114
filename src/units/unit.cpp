/*
 * Turns an animation key, a facing and a clock into the sprite region shown on the body. play
 * looks the record up and rewinds, advance moves the frame by elapsed time, and face and set_tint
 * change how it is drawn. They redraw through _apply, which alone sets up the sprite here and
 * hides it when there is no frame to show.
 */
#include "units/unit.h"

#include <algorithm>
#include <cmath>

#include "core/assets.h"
#include "core/iso.h"
#include "engine/sprite.h"
#include "engine/tint_cache.h"
#include "units/game_map.h"

namespace quill {

namespace {

int frame_count(const ResourceArt::Anim* a) { return a ? std::max(0, a->fpa) : 0; }

}  // namespace

const ResourceArt* Unit::art() const {
    if (_art) return _art;
    if (map && map->art()) return map->art();
    return &Assets::instance();
}

int Unit::row_of(int facing, int rows, bool& mirror) {
    // The double modulo brings negative facings into range: -1 becomes 7, which on a five-row
    // sheet reads row 1 mirrored.
    facing = ((facing % 8) + 8) % 8;
    mirror = facing > 4 && rows > 1;
    const int row = facing > 4 ? 8 - facing : facing;
    return std::clamp(row, 0, std::max(0, rows - 1));
}

void Unit::play(std::string_view k, bool looping, bool force) {
    // A finished one-shot asked for again under the same key stays on its last frame with done
    // set; replaying it takes force.
    if (!force && k == key && looping == loop && !key.empty()) return;
    key = std::string(k);
    loop = looping;
    const ResourceArt* a = art();
    _anim = a && !key.empty() ? a->anim(key) : nullptr;
    _frame = 0;
    _t = 0.0;
    done = false;
    _apply();
}

double Unit::anim_total() const { return _anim ? frame_count(_anim) * std::max(0.0, _anim->dur) : 0.0; }

void Unit::face(int facing) {
    facing = ((facing % 8) + 8) % 8;
    if (facing == _dir) return;
    _dir = facing;
    _apply();
}

void Unit::face_towards(float dx, float dy) {
    if (std::abs(dx) + std::abs(dy) <= 0.001f) return;
    face(Iso::dir8(dx, dy));
}

bool Unit::tick(double dt) {
    advance(dt);
    return true;
}

void Unit::advance(double dt) {
    const int n = frame_count(_anim);
    // A record without a positive frame time would never let the clock go.
    if (n <= 1 || done || !(_anim->dur > 0.0) || !(dt > 0.0)) return;
    const double dur = _anim->dur;
    _t += dt;
    // A looping clock far ahead only needs its place within one pass.
    if (loop && _t >= dur * n) _t = std::fmod(_t, dur * n);
    bool moved = false;
    // A one-shot of 5 frames takes four steps from frame 0 to frame 4 and a fifth to set done, so
    // the last frame is held for its full time.
    for (int guard = 0; _t >= dur && guard <= n; ++guard) {
        _t -= dur;
        moved = true;
        if (_frame + 1 < n) {
            ++_frame;
        } else if (loop) {
            _frame = 0;
        } else {
            done = true;
            break;
        }
    }
    if (moved) _apply();
}

void Unit::_apply() {
    Sprite* b = body_if_made();
    const int rows = _anim && _anim->tex ? int(_anim->frames.size()) : 0;
    if (rows == 0) {
        if (b) b->hide();
        return;
    }
    bool mirror = false;
    const int row = row_of(_dir, rows, mirror);
    const auto& frames = _anim->frames[size_t(row)];
    if (frames.empty()) {
        if (b) b->hide();
        return;
    }
    // The frame count and the length of a row are separate values, so a row shorter than the count
    // holds its last frame.
    const int k = std::clamp(_frame, 0, int(frames.size()) - 1);
    const ResourceArt::Frame& f = frames[size_t(k)];
    Sprite& s = body();
    s.show();
    if (_tint && _anim->tex) {
        if (_tint_src != _anim->tex.get()) {
            _tint_src = _anim->tex.get();
            _tinted = TintCache::current().get(_anim->tex, *_tint);
        }
        s.set_texture(_tinted ? _tinted : _anim->tex);
    } else {
        s.set_texture(_anim->tex);
    }
    s.set_centered(false);
    s.set_frames(1, 1);
    s.set_region(Rect2{float(k * _anim->cw + _anim->pad), float(row * _anim->ch + _anim->pad), float(f.w), float(f.h)});
    s.set_flip_h(mirror);
    // The anchor has to flip with the picture: for w = 40 and hx = 15 the offset is -15 plain and
    // -25 mirrored, which keeps the same point of the drawing on the position.
    s.set_offset({mirror ? -float(f.w - f.hx) : -float(f.hx), -float(f.hy)});
}

void Unit::set_tint(const TintMode* mode) {
    if (mode == _tint) return;
    _tint = mode;
    _tint_src = nullptr;
    _tinted.reset();
    _apply();
}

}  // namespace quill
