/*
 * Checks the order in which SceneTree::push_input offers an event: input hooks first, then nodes
 * from the topmost down until one takes it. Taking a press captures that finger, so its moves and
 * release go to the taker. The tests build small trees of nodes that append to a shared log, push
 * touches and compare the log, whose order is the delivery order. The nodes keep a raw pointer to
 * the log, so it is declared before the tree and outlives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas_item.h"
#include "engine/canvas_layer.h"
#include "engine/scene_tree.h"

namespace quill {
namespace {

// Takes touches (or refuses them) and logs what it saw.
class Catcher : public CanvasItem {
public:
    Catcher(std::string name, std::vector<std::string>* log, bool take)
        : CanvasItem(std::move(name)), _log(log), _take(take) {}
    bool input(const InputEvent& e) override {
        // Indexed by the numeric value of InputEvent::Type, so the names must follow the enum's
        // order. A press by finger 0 on "map" logs "map down0".
        static const char* kinds[] = {"down", "move", "up", "wheel", "keydown", "keyup", "text"};
        _log->push_back(name() + " " + kinds[static_cast<int>(e.type)] + std::to_string(e.finger));
        // The node only queues its own removal, so it can still finish this call and return its
        // answer.
        if (free_on_input) queue_free();
        return _take;
    }
    bool free_on_input = false;

private:
    std::vector<std::string>* _log;
    bool _take;
};

// No position is set, as the nodes in these tests answer without looking at one.
InputEvent touch(InputEvent::Type type, int finger = 0) {
    InputEvent e;
    e.type = type;
    e.finger = finger;
    return e;
}

TEST(SceneTreeInput, TopmostFirstAndInterfaceLayersAboveTheWorld) {
    std::vector<std::string> log;
    SceneTree tree;
    // Added first, so child order alone would put it at the bottom; layer 1 lifts it above the
    // rest. Among the others, later siblings come before earlier ones and a child before its
    // parent.
    auto* hud = tree.root().emplace_child<CanvasLayer>(1);
    hud->emplace_child<Catcher>("button", &log, false);
    auto* world = tree.root().emplace_child<Catcher>("map", &log, false);
    world->emplace_child<Catcher>("unit", &log, false);
    tree.root().emplace_child<Catcher>("later", &log, false);
    // Last in order and willing to take, this node would be asked before its siblings and turn the
    // result true if hiding did not exclude it.
    auto* hidden = tree.root().emplace_child<Catcher>("hidden", &log, true);
    hidden->hide();
    EXPECT_FALSE(tree.push_input(touch(InputEvent::Type::TouchDown)));
    EXPECT_EQ(log, (std::vector<std::string>{"button down0", "later down0", "unit down0", "map down0"}));
}

TEST(SceneTreeInput, HooksComeFirstAndCaptureTheirFinger) {
    std::vector<std::string> log;
    SceneTree tree;
    tree.root().emplace_child<Catcher>("map", &log, true);
    bool hook_takes = true;
    Connection hook = tree.add_input_hook([&](const InputEvent& e) {
        log.push_back("hook " + std::to_string(static_cast<int>(e.type)));
        return hook_takes && e.type == InputEvent::Type::TouchDown;
    });
    EXPECT_TRUE(tree.push_input(touch(InputEvent::Type::TouchDown)));
    // From here the hook returns false, yet push_input still reports the events as taken and the
    // map logs nothing, because the finger was captured at the press.
    hook_takes = false;
    EXPECT_TRUE(tree.push_input(touch(InputEvent::Type::TouchMove)));  // still the hook's finger
    EXPECT_TRUE(tree.push_input(touch(InputEvent::Type::TouchUp)));
    EXPECT_EQ(log, (std::vector<std::string>{"hook 0", "hook 1", "hook 2"}));
    log.clear();
    hook.disconnect();
    EXPECT_TRUE(tree.push_input(touch(InputEvent::Type::TouchDown)));
    EXPECT_EQ(log, (std::vector<std::string>{"map down0"}));
}

TEST(SceneTreeInput, TakerOfAPressGetsThatFingerUntilRelease) {
    std::vector<std::string> log;
    SceneTree tree;
    auto* back = tree.root().emplace_child<Catcher>("back", &log, true);
    auto* front = tree.root().emplace_child<Catcher>("front", &log, true);
    (void)back;
    tree.push_input(touch(InputEvent::Type::TouchDown, 0));
    front->hide();                                           // a capture survives the captor being hidden
    tree.push_input(touch(InputEvent::Type::TouchDown, 1));  // second finger: front hidden, back takes it
    tree.push_input(touch(InputEvent::Type::TouchMove, 0));
    tree.push_input(touch(InputEvent::Type::TouchMove, 1));
    tree.push_input(touch(InputEvent::Type::TouchUp, 0));
    tree.push_input(touch(InputEvent::Type::TouchMove, 0));  // released: normal dispatch again
    EXPECT_EQ(log, (std::vector<std::string>{"front down0", "back down1", "front move0", "back move1", "front up0",
                                             "back move0"}));
}

TEST(SceneTreeInput, FreedCaptorDropsItsFinger) {
    std::vector<std::string> log;
    SceneTree tree;
    tree.root().emplace_child<Catcher>("back", &log, true);
    auto* front = tree.root().emplace_child<Catcher>("front", &log, true);
    front->free_on_input = true;
    tree.push_input(touch(InputEvent::Type::TouchDown));
    tree.frame(0.0);  // front destroyed
    // The move and the release count as taken although their captor is gone, and "back" sees
    // neither. Only the next press is dispatched afresh.
    EXPECT_TRUE(tree.push_input(touch(InputEvent::Type::TouchMove)));
    EXPECT_TRUE(tree.push_input(touch(InputEvent::Type::TouchUp)));
    tree.push_input(touch(InputEvent::Type::TouchDown));
    EXPECT_EQ(log, (std::vector<std::string>{"front down0", "back down0"}));
}

TEST(SceneTreeInput, NodeRemovedDuringDispatchIsSkipped) {
    std::vector<std::string> log;
    SceneTree tree;
    tree.root().emplace_child<Catcher>("low", &log, false);
    auto* victim = tree.root().emplace_child<Catcher>("victim", &log, false);
    // A node added above and removing the victim while the event is on its way.
    class Remover : public Node {
    public:
        Remover(SceneTree* t, Node* v, std::vector<std::string>* l) : _t(t), _v(v), _l(l) {}
        bool input(const InputEvent&) override {
            _l->push_back("remover");
            // The victim was next in line after this node, so the dispatch has to notice that it
            // has left the tree.
            _t->root().remove_child(_v);
            return false;
        }
        SceneTree* _t;
        Node* _v;
        std::vector<std::string>* _l;
    };
    // Added last, so it is asked before the victim; its false answer lets the event travel on to
    // "low".
    tree.root().emplace_child<Remover>(&tree, victim, &log);
    tree.push_input(touch(InputEvent::Type::TouchDown));
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "low down0"}));
}

}  // namespace
}  // namespace quill
