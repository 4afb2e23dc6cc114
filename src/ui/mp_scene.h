#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace quill {

class CanvasLayer;
class MpApi;
class MpPage;
class SceneRegistry;

// The online pages on a scene of their own: the session and a stack of
// pages that starts on the nickname page. It opens the lobby without the
// title menu (--scene online), and leads back to the title when the last
// page closes.
class MpScene : public Node {
public:
    static constexpr std::string_view SCENE = "online";

    MpScene();
    ~MpScene() override;
    static void register_scene(SceneRegistry& registry);

    void push(std::unique_ptr<MpPage> page);
    void close_top();
    void back();
    MpPage* top() const;
    MpApi* api() const { return _api; }

    void enter_tree() override;

private:
    bool _built = false;
    MpApi* _api = nullptr;
    CanvasLayer* _layer = nullptr;
    std::vector<MpPage*> _pages;
};

}  // namespace quill
