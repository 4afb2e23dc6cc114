#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas_item.h"

namespace quill {

class Fog;
class Shape;
class Texture;

// The node that paints a Fog over the map. Drawn without shaders: a small
// picture with one pixel per cell ("cheap"), or a few per cell blended
// smoothly between cells ("full"), streamed to one texture and stretched
// over the map's diamond by a four-vertex mesh. It follows the fog's
// refreshes and touches the picture only where a cell's state changed: the
// fog's lists of cells seen now and before are all it compares. The fog
// must outlive the veil's last refresh; the map, which owns both, takes the
// veil off before it replaces the fog.
class FogVeil : public CanvasItem {
public:
    static constexpr int Z = 40;
    // Cells per side of a cell in the full veil.
    static constexpr int FULL_SUB = 4;
    // Veil darkness (alpha over black) of unseen and explored ground.
    static constexpr uint8_t UNSEEN_ALPHA = 255;
    static constexpr uint8_t EXPLORED_ALPHA = 128;

    explicit FogVeil(Fog& fog);
    ~FogVeil() override;

    // "cheap" (the default) or "full"; read when the fog's grids are made.
    static const std::string& variant();
    static void set_variant(std::string_view v);

    // Brings the picture up to the fog's state; runs on every refresh.
    void sync();

    bool full_veil() const { return _full; }
    // Raised whenever the picture changes.
    uint64_t version() const { return _version; }
    // The veil's node and picture, null when the fog is off.
    const Shape* veil() const { return _veil; }
    const std::shared_ptr<Texture>& veil_texture() const { return _texture; }

private:
    void rebuild();
    void make_veil();
    // Brings the drawn state of one cell up to date; true when it changed.
    bool sync_cell(int index);
    void paint_cell(int index, uint8_t st);
    void repaint_all();
    void finish_paint(bool changed);
    void paint_full_block(int cx, int cy);

    const Fog& _fog;
    int _n = 0;
    bool _full = false;
    uint64_t _layout = 0;
    uint64_t _bulk = 0;
    uint64_t _version = 0;
    std::vector<uint8_t> _drawn;
    // Full veil: cells whose block must be recomputed after a change.
    std::vector<uint8_t> _dirty;
    std::vector<int> _dirty_list;
    Shape* _veil = nullptr;
    std::shared_ptr<Texture> _texture;
};

}  // namespace quill
