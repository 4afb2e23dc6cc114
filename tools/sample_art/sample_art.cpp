/*
 * Routes an art order to the family of drawing code that claims its kind, and tells how many
 * frames that family makes by default. Both dispatchers ask the families in the same sequence and
 * the first claim wins, so a kind gets its picture and its frame count from one family. Terrain
 * and farm tiles are matched by kind after them. A last step turns finished frames into SLP writer
 * input, one for one and in the same order.
 */
#include "sample_art/sample_art.h"

#include "sample_art/animal_art.h"
#include "sample_art/building_art.h"
#include "sample_art/effect_art.h"
#include "sample_art/figure_art.h"
#include "sample_art/machine_art.h"
#include "sample_art/nature_art.h"
#include "sample_art/sample_palette.h"
#include "sample_art/terrain_art.h"

namespace quill {

std::vector<ArtFrame> SampleArt::draw(const ArtSpec& order) {
    if (FigureArt::handles(order.kind)) return FigureArt::draw(order);
    if (AnimalArt::handles(order.kind)) return AnimalArt::draw(order);
    if (BuildingArt::handles(order.kind)) return BuildingArt::draw(order);
    if (MachineArt::handles(order.kind)) return MachineArt::draw(order);
    if (NatureArt::handles(order.kind)) return NatureArt::draw(order);
    if (EffectArt::handles(order.kind)) return EffectArt::draw(order);
    // A count of zero or less means 100 tiles, the same figure default_frames gives; change both
    // together.
    if (order.kind == ArtKind::Terrain) return TerrainArt::tiles(order.variant, order.frames > 0 ? order.frames : 100);
    if (order.kind == ArtKind::FarmTiles) return TerrainArt::farm(order.variant);
    // An unclaimed kind yields no frames, while default_frames still answers 1 for it.
    return {};
}

int SampleArt::default_frames(const ArtSpec& order) {
    if (FigureArt::handles(order.kind)) return FigureArt::default_frames(order.kind, order.action);
    if (AnimalArt::handles(order.kind)) return AnimalArt::default_frames(order.kind, order.action);
    if (BuildingArt::handles(order.kind)) return BuildingArt::default_frames(order);
    if (MachineArt::handles(order.kind)) return MachineArt::default_frames(order.kind, order.action);
    if (NatureArt::handles(order.kind)) return NatureArt::default_frames(order);
    if (EffectArt::handles(order.kind)) return EffectArt::default_frames(order.kind);
    if (order.kind == ArtKind::Terrain) return 100;
    if (order.kind == ArtKind::FarmTiles) return 9;
    return 1;
}

std::vector<SlpWriter::Frame> SampleArt::to_slp(const std::vector<ArtFrame>& frames, bool dither) {
    std::vector<SlpWriter::Frame> out;
    out.reserve(frames.size());
    for (const ArtFrame& f : frames) out.push_back(SamplePalette::to_slp(f, dither));
    return out;
}

}  // namespace quill
