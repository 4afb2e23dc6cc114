/*
 * Turns a card's icon key into a picture cut from the game's art. make is the widget end: it asks
 * picture, which reads the prefix and passes the rest to building, unit or age, and each of these
 * checks its result with inside. A missing picture travels back as an empty optional and ends as a
 * null control, so callers must be ready for null. Keys with other prefixes, such as the "g:"
 * glyphs, get no picture here.
 */
#include "hud/card_picture.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/defs.h"
#include "core/resource_art.h"
#include "core/rules.h"
#include "core/tech_state.h"
#include "engine/control.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "units/game_map.h"

namespace quill {

namespace {

// Accepts a number only if it fills the whole text: "74" passes, while "74x", an empty text or a
// value too large for int gives nothing.
std::optional<int> whole(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The Town Centers of the Feudal, Castle and Imperial Ages.
constexpr int AGE_TC[] = {71, 141, 142};
// Runs parallel to AGE_TC and Rules::AGE_TECHS. age() uses one index for all three, so a
// technology added there needs an entry in both arrays here.
constexpr const char* AGE_TC_ENTRY[] = {"tc2", "tc3", "tc4"};

}  // namespace

// Refuses a missing texture, an empty region and one that leaves the texture: x 60 with width 50
// fails on a texture 100 wide. make relies on the nonzero sizes when it divides.
std::optional<BuildingArt::Picture> CardPicture::inside(BuildingArt::Picture p) {
    if (!p.tex) return std::nullopt;
    const Rect2 r = p.region;
    const Vec2i size = p.tex->size();
    if (!(r.w > 0.0f && r.h > 0.0f) || r.x < 0.0f || r.y < 0.0f || r.x + r.w > float(size.x) ||
        r.y + r.h > float(size.y)) {
        return std::nullopt;
    }
    return p;
}

std::optional<BuildingArt::Picture> CardPicture::building(const GameMap& map, std::string_view kind) {
    const BuildingArt* art = map.building_art();
    if (!art) return std::nullopt;
    if (kind == "farm") {
        const std::optional<BuildingArt::Ground> g = art->ground("farm_full");
        if (!g) return std::nullopt;
        // Frames lie three to a row, so frame 4 would be column 1, row 1. The step between cells
        // is cw by ch, but the part cut out is tw by th.
        const int col = FARM_FRAME % 3, row = FARM_FRAME / 3;
        return inside(
            {g->tex, Rect2{float(g->pad + col * g->cw), float(g->pad + row * g->ch), float(g->tw), float(g->th)}});
    }
    if (kind == "wall") {
        const std::optional<BuildingArt::Picture> p = art->wall_picture(WALL_PIECE);
        return p ? inside(*p) : std::nullopt;
    }
    std::string look;
    const Defs::Building* def = Defs::building(kind);
    // Asks for the look of the building's current upgrade in the map's style. The tower skips
    // this, and an empty key or absent picture falls back to the plain kind.
    if (kind != "tower" && def && def->uid >= 0) look = art->look_key(map.tech.current(def->uid), map.style);
    std::optional<BuildingArt::Picture> p = look.empty() ? std::nullopt : art->building_picture(look);
    if (!p) p = art->building_picture(kind);
    return p ? inside(*p) : std::nullopt;
}

std::optional<BuildingArt::Picture> CardPicture::unit(const GameMap& map, std::string_view kind) {
    const ResourceArt* art = map.art();
    if (!art) return std::nullopt;
    std::string key;
    if (kind == "villager") {
        key = "vm_stand";
    } else if (std::optional<int> uid = whole(kind)) {
        // Parsing first means a kind that is not a number finds no animation. The key names the
        // blue variant whichever player is selected.
        key = "u" + std::to_string(*uid) + "_idle_blue";
    } else {
        return std::nullopt;
    }
    const ResourceArt::Anim* a = art->anim(key);
    // Both levels are checked because the first frame of the first list is read next.
    if (!a || a->frames.empty() || a->frames[0].empty()) return std::nullopt;
    const ResourceArt::Frame& f = a->frames[0][0];
    return inside({a->tex, Rect2{float(a->pad), float(a->pad), float(f.w), float(f.h)}});
}

std::optional<BuildingArt::Picture> CardPicture::age(const GameMap& map, int tech) {
    const BuildingArt* art = map.building_art();
    const auto at = std::find(Rules::AGE_TECHS.begin(), Rules::AGE_TECHS.end(), tech);
    if (!art || at == Rules::AGE_TECHS.end()) return std::nullopt;
    const size_t i = size_t(at - Rules::AGE_TECHS.begin());
    const std::string look = art->look_key(AGE_TC[i], map.style);
    std::optional<BuildingArt::Picture> p = look.empty() ? std::nullopt : art->building_picture(look);
    if (!p) p = art->building_picture(AGE_TC_ENTRY[i]);
    return p ? inside(*p) : std::nullopt;
}

// The length test guarantees a character after the colon, so rest is never empty.
std::optional<BuildingArt::Picture> CardPicture::picture(const GameMap& map, std::string_view key) {
    if (key.size() < 3 || key[1] != ':') return std::nullopt;
    std::string_view rest = key.substr(2);
    switch (key[0]) {
        case 'b':
            // "b:kind:level:age" on the selection card: the kind decides the picture.
            return building(map, rest.substr(0, rest.find(':')));
        case 'u': return unit(map, rest);
        case 't':
            if (std::optional<int> tech = whole(rest)) return age(map, *tech);
            return std::nullopt;
        default: return std::nullopt;
    }
}

std::unique_ptr<Control> CardPicture::make(const GameMap& map, std::string_view key, float px) {
    const std::optional<BuildingArt::Picture> p = picture(map, key);
    if (!p || !(px > 0.0f)) return nullptr;
    auto box = std::make_unique<Control>("Picture");
    box->set_custom_minimum_size({px, px});
    box->set_h_size_flags(SizeShrinkCenter);
    box->set_input_filter(InputFilter::Ignore);
    // The smaller ratio fits the picture inside the square without distortion. A 128 by 96 region
    // in 64 pixels gets scale 0.5, becomes 64 by 48 and is placed at (0, 8).
    const float k = std::min(px / p->region.w, px / p->region.h);
    auto* sprite = box->emplace_child<Sprite>();
    sprite->set_texture(p->tex);
    sprite->set_region(p->region);
    // Centring is off because the position below is the top left corner.
    sprite->set_centered(false);
    sprite->set_scale({k, k});
    sprite->set_position({(px - p->region.w * k) / 2.0f, (px - p->region.h * k) / 2.0f});
    return box;
}

}  // namespace quill
