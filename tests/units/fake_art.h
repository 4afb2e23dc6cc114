#pragma once
#include <algorithm>
#include <map>
#include <string>

#include "core/resource_art.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace quill::test {

// A catalogue as the import writes it: nine oaks then five pines, three
// berry bushes, four gold and four stone mines, and one-row animations of
// four frames for whatever key is added.
class FakeArt : public ResourceArt {
public:
    std::map<std::string, int, std::less<>> strips{{"trees", 14}, {"berries", 3}, {"gold", 4}, {"stone", 4}};
    std::map<std::string, Anim, std::less<>> anims;
    // Missile strips by name: frames of 20 by 10 with their hot spot at (6, 4).
    std::map<std::string, int, std::less<>> missiles;
    std::shared_ptr<Texture> sheet = Texture::make(Image(256, 256));

    int strip_count(std::string_view strip) const override {
        const auto it = strips.find(strip);
        return it == strips.end() ? 0 : it->second;
    }
    std::string item_kind(std::string_view strip, int index) const override {
        if (strip != "trees") return "";
        return index < 9 ? "oak" : "pine";
    }
    bool apply_resource(Sprite& sprite, std::string_view strip, int index) const override {
        if (index < 0 || index >= strip_count(strip)) return false;
        sprite.set_texture(sheet);
        sprite.set_centered(false);
        sprite.set_region(Rect2{float(index * 20), 0.0f, 20.0f, 30.0f});
        sprite.set_offset({-10.0f, -28.0f});
        return true;
    }
    const Anim* anim(std::string_view key) const override {
        const auto it = anims.find(key);
        return it == anims.end() ? nullptr : &it->second;
    }

    int missile_frames(std::string_view name) const override {
        const auto it = missiles.find(name);
        return it == missiles.end() ? 0 : it->second;
    }
    bool apply_missile(Sprite& sprite, std::string_view name, int frame) const override {
        const int n = missile_frames(name);
        if (n == 0) return false;
        frame = std::clamp(frame, 0, n - 1);
        sprite.set_texture(sheet);
        sprite.set_centered(false);
        sprite.set_region(Rect2{float(frame * 20), 100.0f, 20.0f, 10.0f});
        sprite.set_offset({-6.0f, -4.0f});
        return true;
    }

    // rows of `frames` frames, each 10 by 12 with its foot at (5, 11).
    void add_anim(const std::string& key, int rows, int frames, double dur) {
        Anim a;
        a.tex = sheet;
        a.fpa = frames;
        a.dur = dur;
        a.cw = 12;
        a.ch = 14;
        a.pad = 1;
        for (int r = 0; r < rows; ++r) a.frames.emplace_back(size_t(frames), Frame{10, 12, 5, 11});
        anims[key] = a;
    }
};

}  // namespace quill::test
