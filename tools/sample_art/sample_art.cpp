#include "sample_art/sample_art.h"

#include "sample_art/animal_art.h"
#include "sample_art/building_art.h"
#include "sample_art/figure_art.h"
#include "sample_art/effect_art.h"
#include "sample_art/machine_art.h"
#include "sample_art/nature_art.h"
#include "sample_art/terrain_art.h"
#include "sample_art/sample_palette.h"

namespace quill {

std::vector<ArtFrame> SampleArt::draw(const ArtSpec& spec) {
    if (FigureArt::handles(spec.kind)) return FigureArt::draw(spec);
    if (AnimalArt::handles(spec.kind)) return AnimalArt::draw(spec);
    if (BuildingArt::handles(spec.kind)) return BuildingArt::draw(spec);
    if (MachineArt::handles(spec.kind)) return MachineArt::draw(spec);
    if (NatureArt::handles(spec.kind)) return NatureArt::draw(spec);
    if (EffectArt::handles(spec.kind)) return EffectArt::draw(spec);
    if (spec.kind == ArtKind::TERRAIN) return TerrainArt::tiles(spec.variant, spec.frames > 0 ? spec.frames : 100);
    if (spec.kind == ArtKind::FARM_TILES) return TerrainArt::farm(spec.variant);
    return {};
}

int SampleArt::default_frames(const ArtSpec& spec) {
    if (FigureArt::handles(spec.kind)) return FigureArt::default_frames(spec.kind, spec.action);
    if (AnimalArt::handles(spec.kind)) return AnimalArt::default_frames(spec.kind, spec.action);
    if (BuildingArt::handles(spec.kind)) return BuildingArt::default_frames(spec);
    if (MachineArt::handles(spec.kind)) return MachineArt::default_frames(spec.kind, spec.action);
    if (NatureArt::handles(spec.kind)) return NatureArt::default_frames(spec);
    if (EffectArt::handles(spec.kind)) return EffectArt::default_frames(spec.kind);
    if (spec.kind == ArtKind::TERRAIN) return 100;
    if (spec.kind == ArtKind::FARM_TILES) return 9;
    return 1;
}

std::vector<SlpWriter::Frame> SampleArt::to_slp(const std::vector<ArtFrame>& frames, bool dither) {
    std::vector<SlpWriter::Frame> out;
    out.reserve(frames.size());
    for (const ArtFrame& f : frames) out.push_back(SamplePalette::to_slp(f, dither));
    return out;
}

}  // namespace quill
