/*
 * Paints small placeholder pictures in code and puts them on sprites. A look's name picks two
 * colours and a shape, draw fills a square image pixel by pixel, and texture keeps the result so
 * that sprites with the same look share it.
 */
#include "units/fallback_picture.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace quill {

namespace {

constexpr int SIDE = 32;

struct Look {
    Pixel fill;
    Pixel edge;
    bool tall;  // a tree's cone instead of a mound
};

Look look_of(std::string_view look) {
    if (look == "trees") return {{46, 122, 52, 255}, {24, 70, 28, 255}, true};
    if (look == "berries") return {{70, 140, 60, 255}, {170, 30, 60, 255}, false};
    if (look == "gold") return {{222, 186, 48, 255}, {150, 110, 20, 255}, false};
    if (look == "stone") return {{150, 150, 156, 255}, {96, 96, 104, 255}, false};
    if (look == "fish") return {{70, 130, 210, 160}, {230, 240, 255, 200}, false};
    if (look == "carcass") return {{140, 84, 52, 255}, {90, 50, 30, 255}, false};
    if (look == "relic") return {{240, 210, 120, 255}, {120, 80, 20, 255}, true};
    // An unknown name is not an error; it gets a grey mound.
    return {{128, 128, 128, 255}, {64, 64, 64, 255}, false};
}

Image draw(const Look& look) {
    Image img(SIDE, SIDE);
    // The middle lies between two pixels, at 15.5, so both halves come out the same.
    const float cx = (SIDE - 1) / 2.0f;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const float dx = (x - cx) / (SIDE / 2.0f);
            float inside, rim;
            if (look.tall) {
                // A cone narrowing towards the top.
                const float half = float(y + 1) / SIDE * 0.9f;
                inside = half - std::abs(dx);
                rim = 0.12f;
            } else {
                // A mound on the lower half.
                const float dy = (y - (SIDE - 1)) / (SIDE * 0.55f);
                inside = 1.0f - (dx * dx + dy * dy);
                rim = 0.25f;
            }
            // Positive values lie within the shape and small ones near its border, which get the
            // edge colour; the rest of the image stays untouched.
            if (inside <= 0.0f) continue;
            img.set_pixel(x, y, inside < rim ? look.edge : look.fill);
        }
    return img;
}

}  // namespace

std::shared_ptr<Texture> FallbackPicture::texture(std::string_view look) {
    // Lives as long as the program. The transparent comparison lets a view be looked up without
    // building a string.
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    auto it = cache.find(look);
    if (it == cache.end()) it = cache.emplace(std::string(look), Texture::make(draw(look_of(look)))).first;
    return it->second;
}

void FallbackPicture::apply(Sprite& sprite, std::string_view look) {
    sprite.set_texture(texture(look));
    // Clears the region, frame grid and flip a sprite may keep from an earlier picture, which
    // would otherwise cut up or mirror this one.
    sprite.set_region(std::nullopt);
    sprite.set_frames(1, 1);
    sprite.set_centered(false);
    sprite.set_flip_h(false);
    // Centres the picture across the sprite's position and lets its lowest 4 pixels reach below
    // it: the offset is (-16, -28).
    sprite.set_offset({-SIDE / 2.0f, -float(SIDE) + 4.0f});
}

}  // namespace quill
