/*
 * Draws the default gravestone pixel by pixel and runs a grave's life from spawn to the end of its
 * fade. The picture is made on first use and shared through one static pointer, so later graves
 * reuse it. spawn builds the node at zero alpha and hands its ownership to the layer; tick then
 * derives the alpha from the elapsed time t.
 */
#include "units/tombstone.h"

#include <algorithm>
#include <cmath>

#include "core/iso.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace quill {

namespace {

// A rounded headstone with an engraved cross, standing on a mound of earth.
Image draw_grave() {
    const int w = Tombstone::PICTURE_W, h = Tombstone::PICTURE_H;
    Image img(w, h);
    const Pixel stone{176, 176, 184, 255}, shade{128, 128, 138, 255}, edge{70, 70, 80, 255};
    const Pixel groove{92, 92, 104, 255}, earth{104, 78, 50, 255}, earth_dark{72, 52, 32, 255};
    // With w = 22 the centre falls between columns 10 and 11, at 10.5, so the stone covers columns
    // 4 to 17, seven on either side.
    const float cx = (w - 1) / 2.0f;
    const int stone_top = 2, stone_bottom = h - 6, half = 7;
    const float arch_r = float(half);
    const float arch_cy = float(stone_top) + arch_r;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - cx;
            // The mound: a flat half-ellipse along the bottom.
            const float my = (float(y) - float(h - 1)) / 5.0f, mx = dx / (w / 2.0f);
            if (y >= h - 6 && mx * mx + my * my <= 1.0f) {
                img.set_pixel(x, y, mx * mx + my * my > 0.7f ? earth_dark : earth);
                continue;
            }
            if (y < stone_top || y > stone_bottom || std::abs(dx) > arch_r) continue;
            // Rounded top: inside the arch's circle above its centre line.
            const float ay = float(y) - arch_cy;
            const float r2 = dx * dx + ay * ay;
            if (ay < 0.0f && r2 > arch_r * arch_r) continue;
            const bool rim = std::abs(dx) > arch_r - 1.2f || (ay < 0.0f && r2 > (arch_r - 1.2f) * (arch_r - 1.2f)) ||
                             y == stone_bottom;
            img.set_pixel(x, y, rim ? edge : dx > 2.0f ? shade : stone);
        }
    }
    // The cross, cut into the face.
    const int mid = int(std::lround(cx));
    // lround takes 10.5 up to 11, so the upright is column 11 and the arm spans columns 8 to 14.
    for (int y = stone_top + 4; y <= stone_top + 15; ++y) img.set_pixel(mid, y, groove);
    for (int x = mid - 3; x <= mid + 3; ++x) img.set_pixel(x, stone_top + 7, groove);
    return img;
}

}  // namespace

void Tombstone::set_picture(std::shared_ptr<Texture> picture) { _picture = std::move(picture); }

std::shared_ptr<Texture> Tombstone::picture() {
    if (!_picture) _picture = Texture::make(draw_grave());
    return _picture;
}

Tombstone* Tombstone::spawn(Node& layer, Vec2 position) {
    if (!enabled) return nullptr;
    auto tomb = std::make_unique<Tombstone>("tombstone");
    const std::shared_ptr<Texture> pic = picture();
    Sprite& s = tomb->body();
    s.set_texture(pic);
    s.set_centered(false);
    const float w = pic ? float(pic->width()) : 0.0f, h = pic ? float(pic->height()) : 0.0f;
    // For the 22 by 30 picture this gives (-11, -24): centred across, with the bottom edge 6
    // pixels below the node's position.
    s.set_offset({-w / 2.0f, -h + FOOT_DROP});
    tomb->tp = Iso::to_tile(position);
    tomb->set_position(position);
    tomb->set_modulate(Color{}.with_alpha(0.0f));
    return layer.add_child(std::move(tomb));
}

bool Tombstone::tick(double dt) {
    t += dt;
    // At t = 0.2 the alpha is 0.5, and at t = 10.75 it is 0.5 again; the clamp covers a step that
    // runs past 11.5.
    double a = t < FADE_IN ? t / FADE_IN : t < STAY ? 1.0 : 1.0 - (t - STAY) / FADE;
    set_modulate(modulate().with_alpha(float(std::clamp(a, 0.0, 1.0))));
    return t < STAY + FADE;
}

}  // namespace quill
