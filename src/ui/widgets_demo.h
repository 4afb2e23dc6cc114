#pragma once
#include <string_view>

#include "engine/node.h"

namespace quill {

class Label;
class ModalLayer;
class SceneRegistry;

// A developer scene with one of each widget, for trying the controls by
// hand (--scene widgets_demo) and for driving them from test scripts.
// "Play" counts its presses in the status line, "Dialog" opens a modal
// dialog that "Close" shuts, "Locked" is disabled, and the list's items
// name themselves in the status line.
class WidgetsDemo : public Node {
public:
    static constexpr std::string_view SCENE = "widgets_demo";
    static constexpr int ITEMS = 30;

    static void register_scene(SceneRegistry& registry);

    WidgetsDemo();

    void enter_tree() override;

private:
    void build();

    Label* _status = nullptr;
    ModalLayer* _dialog = nullptr;
    int _plays = 0;
    bool _built = false;
};

}  // namespace quill
