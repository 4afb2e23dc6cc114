/*
 * Gives interface tests a scene tree with one canvas layer and a renderer whose picture can be
 * read back. Tests add nodes under ui() or world(), then call render(). Check ok() first: without
 * SDL the constructor stops early, and ui() and render() would dereference null.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/canvas_layer.h"
#include "engine/canvas_renderer.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene_tree.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_test_support.h"

namespace quill::test {

// A scene drawn by the software backend into an off-screen picture, so
// interface pieces are checked by their pixels. Background: MAGENTA.
class Offscreen {
public:
    static constexpr Pixel MAGENTA{255, 0, 255, 255};

    explicit Offscreen(Vec2i size) : _size(size) {
        if (!_sdl.ok) return;
        auto made = SdlRenderer::create_offscreen(size);
        if (made) _renderer = std::move(*made);
        _tree.set_viewport_size({float(size.x), float(size.y)});
        auto scene = std::make_unique<Node>("offscreen");
        // The pointer stays valid after the scene is moved into the tree, since only ownership
        // changes hands and the node stays where it is.
        _ui = scene->emplace_child<CanvasLayer>(1);
        _tree.change_scene(std::move(scene));
        _tree.frame(0.0);
    }
    bool ok() const { return _renderer != nullptr; }
    SceneTree& tree() { return _tree; }
    Node& ui() { return *_ui; }
    Node& world() { return *_tree.current_scene(); }

    Image render() {
        CanvasRenderer canvas(*_renderer);
        canvas.render_frame(_tree, {1.0f, 0.0f, 1.0f, 1.0f});
        return _renderer->read_pixels();
    }

private:
    // Declared first so that it outlives the renderer.
    HeadlessSdl _sdl;
    Vec2i _size;
    std::unique_ptr<SdlRenderer> _renderer;
    SceneTree _tree;
    Node* _ui = nullptr;
};

}  // namespace quill::test
