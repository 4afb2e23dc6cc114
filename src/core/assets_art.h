/*
 * Adapts an Assets catalogue to the ResourceArt interface by passing each lookup on to it.
 */
#pragma once
#include "core/resource_art.h"

namespace quill {

// The resource pictures of the graphics catalogue.
class AssetsArt : public ResourceArt {
public:
    explicit AssetsArt(Assets& assets) : _assets(assets) {}

    int strip_count(std::string_view strip) const override { return _assets.resource_count(strip); }
    std::string item_kind(std::string_view strip, int index) const override;
    bool apply_resource(Sprite& sprite, std::string_view strip, int index) const override {
        return _assets.apply_resource(sprite, strip, index);
    }
    const Anim* anim(std::string_view key) const override { return _assets.anim(std::string(key)); }

private:
    // A reference, not a copy: the catalogue must outlive this object, and a reload shows through
    // at once.
    Assets& _assets;
};

}  // namespace quill
