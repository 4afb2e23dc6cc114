/*
 * Supplies the palettes and turns a sprite job into frames for the SLP writer, with separate paths
 * for flags, for one band of a larger picture and for all other art.
 */
#include "make_sample_copy/sprite_art.h"

#include <algorithm>

#include "make_sample_copy/flag_art.h"
#include "sample_art/building_art.h"
#include "sample_art/sample_art.h"
#include "sample_art/sample_palette.h"

namespace quill {

const std::vector<uint8_t>& SpriteArt::palette() { return SamplePalette::colours(); }

std::vector<uint8_t> SpriteArt::pine_palette() {
    std::vector<uint8_t> out = palette();
    for (int s = 0; s < SamplePalette::shades(Ramp::Foliage); ++s) {
        // Each colour takes three bytes. A red of 120 becomes 90, and a blue of 240 stops at 255
        // instead of wrapping round; green is unchanged.
        uint8_t* px = &out[std::size_t(SamplePalette::index(Ink{Ramp::Foliage, s})) * 3];
        px[0] = uint8_t(px[0] * 3 / 4);
        px[2] = uint8_t(std::min(255, px[2] + 20));
    }
    return out;
}

std::vector<SlpWriter::Frame> SpriteArt::frames(const SpriteJob& job) {
    if (job.flag) return SampleArt::to_slp(FlagArt::draw(job.art.frames));
    if (job.pieces > 0) {
        // One picture cut into side-by-side bands; composed again by their
        // shared hotspot, whichever order the stages draw them in.
        ArtSpec whole = job.art;
        // For a job with pieces, variant is the band number. It is cleared so that each band is
        // cut from the same drawing.
        whole.variant = 0;
        const std::vector<ArtFrame> picture = SampleArt::draw(whole);
        if (picture.empty()) return {};
        const std::vector<ArtFrame> bands = BuildingArt::pieces(picture[0], job.pieces);
        // An out-of-range band falls back to the nearest one: variant 5 of 3 pieces gives band 2.
        return SampleArt::to_slp({bands[std::size_t(std::clamp(job.art.variant, 0, job.pieces - 1))]});
    }
    const bool ground = job.art.kind == ArtKind::Terrain || job.art.kind == ArtKind::FarmTiles;
    return SampleArt::to_slp(SampleArt::draw(job.art), ground);
}

}  // namespace quill
