/*
 * Recolours RGBA pictures on the CPU and keeps each result for reuse. A lookup compares the
 * source's serial and the whole mode against a flat list; on a miss it drops entries whose source
 * has expired, tints a copy of the source image and stores the new texture. The tinting works
 * pixel by pixel, and hue replacement goes through HSV and back.
 */
#include "engine/tint_cache.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

struct Hsv {
    float h, s, v;  // h in turns 0..1
};

// Hue comes from whichever channel is largest, as an offset of -1 to 1 from its sector. Greys
// return early with hue 0, which also avoids dividing by a zero d.
Hsv to_hsv(float r, float g, float b) {
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    float d = mx - mn;
    Hsv o{0.0f, mx > 0.0f ? d / mx : 0.0f, mx};
    if (d <= 0.0f) return o;
    float h;
    if (mx == r) {
        h = (g - b) / d;
    } else if (mx == g) {
        h = 2.0f + (b - r) / d;
    } else {
        h = 4.0f + (r - g) / d;
    }
    h /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which
    // wraps to 0.917.
    if (h < 0.0f) h += 1.0f;
    o.h = h;
    return o;
}

void from_hsv(Hsv c, float& r, float& g, float& b) {
    float h = (c.h - std::floor(c.h)) * 6.0f;
    // A tiny negative hue can round up to 6.0 after wrapping; the modulo brings it back to sector
    // 0.
    int i = static_cast<int>(h) % 6;
    float f = h - std::floor(h);
    float p = c.v * (1.0f - c.s), q = c.v * (1.0f - c.s * f), t = c.v * (1.0f - c.s * (1.0f - f));
    switch (i) {
        case 0: r = c.v, g = t, b = p; break;
        case 1: r = q, g = c.v, b = p; break;
        case 2: r = p, g = c.v, b = t; break;
        case 3: r = p, g = q, b = c.v; break;
        case 4: r = t, g = p, b = c.v; break;
        default: r = c.v, g = p, b = q; break;
    }
}

uint8_t u8(float v) { return Color::to8(v); }

}  // namespace

Image TintCache::apply(const Image& source, const TintMode& mode) {
    Image out = source;
    uint8_t* d = out.data();
    const size_t n = out.byte_size();
    const Hsv key = to_hsv(mode.key.r, mode.key.g, mode.key.b);
    const Hsv target = to_hsv(mode.color.r, mode.color.g, mode.color.b);
    for (size_t i = 0; i < n; i += 4) {
        // Fully transparent pixels keep their bytes in every mode, hidden colour included.
        if (d[i + 3] == 0) continue;
        float r = d[i] / 255.0f, g = d[i + 1] / 255.0f, b = d[i + 2] / 255.0f, a = d[i + 3] / 255.0f;
        switch (mode.kind) {
            case TintKind::Multiply: r *= mode.color.r, g *= mode.color.g, b *= mode.color.b, a *= mode.color.a; break;
            case TintKind::Replace: {
                Hsv c = to_hsv(r, g, b);
                float dh = std::fabs(c.h - key.h);
                // Hue is a circle: 0.95 and 0.05 differ by 0.9 directly but by 0.1 across the
                // seam.
                dh = std::min(dh, 1.0f - dh);
                // This continue belongs to the pixel loop, not the switch, so a rejected pixel
                // skips the write-back and stays byte for byte the same.
                if (c.s < mode.min_saturation || dh > mode.tolerance) continue;
                // Keeps the pixel's shading: brightness, and saturation relative to the key's.
                float rel = key.s > 0.0f ? std::min(1.0f, c.s / key.s) : 1.0f;
                from_hsv({target.h, target.s * rel, c.v}, r, g, b);
                break;
            }
            case TintKind::Grayscale: {
                float l = 0.299f * r + 0.587f * g + 0.114f * b;
                r = l * mode.color.r, g = l * mode.color.g, b = l * mode.color.b, a *= mode.color.a;
                break;
            }
            case TintKind::Flat: r = mode.color.r, g = mode.color.g, b = mode.color.b, a *= mode.color.a; break;
        }
        d[i] = u8(r);
        d[i + 1] = u8(g);
        d[i + 2] = u8(b);
        d[i + 3] = u8(a);
    }
    return out;
}

std::shared_ptr<Texture> TintCache::get(const std::shared_ptr<Texture>& source, const TintMode& mode) {
    if (!source || source->image().empty()) return nullptr;
    for (const Entry& e : _entries) {
        if (e.serial == source->serial() && e.mode == mode) return e.tinted;
    }
    // Pruning happens on a miss only. The caller's pointer keeps this source alive, so its entries
    // for other modes survive.
    prune();
    auto tinted = Texture::make(apply(source->image(), mode));
    _entries.push_back({source->serial(), mode, source, tinted});
    return tinted;
}

void TintCache::prune() {
    std::erase_if(_entries, [](const Entry& e) { return e.source.expired(); });
}

TintCache& TintCache::current() {
    static TintCache cache;
    return cache;
}

}  // namespace quill
