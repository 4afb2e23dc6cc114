#include "units/tombstone.h"

#include <algorithm>

#include "engine/texture.h"
#include "units/fallback_picture.h"

namespace quill {

void Tombstone::set_picture(std::shared_ptr<Texture> picture) { _picture = std::move(picture); }

std::shared_ptr<Texture> Tombstone::picture() {
    if (!_picture) _picture = FallbackPicture::texture("tombstone");
    return _picture;
}

Tombstone* Tombstone::spawn(Node& layer, Vec2 position) {
    if (!enabled) return nullptr;
    auto tomb = std::make_unique<Tombstone>("tombstone");
    const std::shared_ptr<Texture> pic = picture();
    tomb->set_texture(pic);
    tomb->set_centered(false);
    const float w = pic ? float(pic->width()) : 0.0f, h = pic ? float(pic->height()) : 0.0f;
    tomb->set_offset({-w / 2.0f, -h + FOOT_DROP});
    tomb->set_position(position);
    tomb->set_modulate(Color{}.with_alpha(0.0f));
    return layer.add_child(std::move(tomb));
}

bool Tombstone::tick(double dt) {
    t += dt;
    double a = t < FADE_IN ? t / FADE_IN : t < STAY ? 1.0 : 1.0 - (t - STAY) / FADE;
    set_modulate(modulate().with_alpha(float(std::clamp(a, 0.0, 1.0))));
    return t < STAY + FADE;
}

}  // namespace quill
