/*
 * Owns the session and runs the stack of online pages as children of one canvas layer. push hides
 * the page below the new one, and close_top shows it again and calls its shown(). Closing the last
 * page moves on to the title scene.
 */
#include "ui/mp_scene.h"

#include "engine/canvas_layer.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "net/mp_api.h"
#include "net/mp_match.h"
#include "ui/main.h"
#include "ui/mp_nick_screen.h"
#include "ui/mp_page.h"

namespace quill {

MpScene::MpScene() : Node("MpScene") {}

MpScene::~MpScene() = default;

void MpScene::register_scene(SceneRegistry& registry) {
    registry.register_scene(std::string(SCENE), [] { return std::make_unique<MpScene>(); });
}

void MpScene::enter_tree() {
    if (_built) return;
    _built = true;
    _api = emplace_child<MpApi>();
    _layer = emplace_child<CanvasLayer>(1);
    auto nick = std::make_unique<MpNickScreen>(Ref<MpApi>(_api));
    nick->resume_info = [] { return MpMatch::resume_info(); };
    nick->forget_resume = [] { MpMatch::clear_resume(); };
    push(std::move(nick));
}

MpPage* MpScene::top() const { return _pages.empty() ? nullptr : _pages.back(); }

void MpScene::push(std::unique_ptr<MpPage> page) {
    if (MpPage* t = top()) t->hide();
    // The hooks are set before add_child, because entering the tree runs the page's build and its
    // buttons rely on them.
    page->push = [this](std::unique_ptr<MpPage> p) { push(std::move(p)); };
    page->close = [this] { close_top(); };
    _pages.push_back(_layer->add_child(std::move(page)));
}

void MpScene::close_top() {
    if (_pages.empty()) return;
    // A page is closed from its own button's handler, so it is queued to be freed, not destroyed
    // inside that call.
    _pages.back()->queue_free();
    _pages.pop_back();
    if (MpPage* t = top()) {
        t->show();
        t->shown();
        return;
    }
    SceneTree* t = tree();
    // Tested before the session is moved, so it stays here when there is no title scene to go to.
    if (!t || !t->registry() || !t->registry()->has(Main::TITLE)) return;
    // A session still logging out goes on at the root until its logout is
    // answered, instead of being cut off with the scene.
    if (_api && !_api->token.empty() && _api->get_parent() == this) {
        std::unique_ptr<Node> owned = remove_child(_api);
        owned->set_name("MpSessionClosing");
        static_cast<MpApi*>(t->root().add_child(std::move(owned)))->close_down();
        _api = nullptr;
    }
    t->change_scene(Main::TITLE);
}

void MpScene::back() {
    if (MpPage* t = top()) t->back();
}

}  // namespace quill
