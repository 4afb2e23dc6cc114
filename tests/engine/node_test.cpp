/*
 * Drives small node trees through SceneTree and compares the exact sequence of hook calls with an
 * expected list. Probe nodes append to a log shared by the test, and their on_process callback
 * lets a test alter the tree from inside a running frame. Logs are cleared between phases, so an
 * expectation covers just the calls since the last clear. The remaining tests cover frame timing,
 * deferred scene changes, child lookup and ordering, visibility and signal connections owned by a
 * node.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/manual_clock.h"
#include "engine/ref.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "engine/signal.h"

namespace quill {
namespace {

// Writes every hook call into a shared log.
class Probe : public Node {
public:
    Probe(std::string name, std::vector<std::string>* log) : Node(std::move(name)), _log(log) {}
    // name() still works here because the Node base is destroyed only after this body has run.
    ~Probe() override { _log->push_back("dtor " + name()); }
    void enter_tree() override { _log->push_back("enter " + name()); }
    void exit_tree() override { _log->push_back("exit " + name()); }
    void ready() override { _log->push_back("ready " + name()); }
    void process(double) override {
        _log->push_back("process " + name());
        // The log entry comes first, so whatever the callback causes, such as an exit or a dtor,
        // shows up after this node's "process" line.
        if (on_process) on_process(*this);
    }
    std::function<void(Probe&)> on_process;

private:
    std::vector<std::string>* _log;
};

TEST(Node, EnterReadyAndExitOrder) {
    std::vector<std::string> log;
    SceneTree tree;
    auto a = std::make_unique<Probe>("a", &log);
    a->emplace_child<Probe>("b", &log);
    a->emplace_child<Probe>("c", &log);
    Probe* pa = tree.root().add_child(std::move(a));
    // A parent enters before its children but becomes ready after them, and b's subtree is
    // finished before c enters. Nothing was logged while a was still detached, although b and c
    // were already its children.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "ready b", "enter c", "ready c", "ready a"}));
    EXPECT_EQ(pa->tree(), &tree);
    EXPECT_EQ(pa->get_child(1)->get_parent(), pa);

    log.clear();
    // Removal hands ownership back to the caller, so the nodes live on and only exit hooks run, in
    // the reverse of the entering order.
    std::unique_ptr<Node> back = tree.root().remove_child(pa);
    ASSERT_EQ(back.get(), pa);
    EXPECT_EQ(log, (std::vector<std::string>{"exit c", "exit b", "exit a"}));
    EXPECT_FALSE(pa->is_inside_tree());
    EXPECT_EQ(pa->get_parent(), nullptr);
    EXPECT_EQ(tree.root().remove_child(pa), nullptr);  // no longer a child

    log.clear();
    tree.root().add_child(std::move(back));
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "enter c"}));  // ready only once
}

TEST(Node, ProcessRunsParentsFirstAndFreesAtFrameEnd) {
    std::vector<std::string> log;
    SceneTree tree;
    auto* a = tree.root().emplace_child<Probe>("a", &log);
    auto* b = a->emplace_child<Probe>("b", &log);
    auto* c = tree.root().emplace_child<Probe>("c", &log);
    // The Ref does not keep b alive; it is used after the frame to see that the node is gone
    // without touching a dangling pointer.
    Ref<Node> rb(b);
    bool ran_to_end = false;
    b->on_process = [&](Probe& self) {
        self.queue_free();
        self.queue_free();  // twice is once
        EXPECT_TRUE(self.is_queued_for_deletion());
        ran_to_end = self.name() == "b";  // `this` still intact
    };
    // A sibling added during the frame waits for the next one.
    c->on_process = [&](Probe& self) {
        self.get_parent()->emplace_child<Probe>("d", &log);
        // Clearing the hook stops c from adding a second d in the next frame. It has to come last,
        // since it destroys the lambda that is running, captures included.
        self.on_process = nullptr;
    };
    log.clear();
    tree.frame(0.016);
    EXPECT_TRUE(ran_to_end);
    EXPECT_FALSE(rb.valid());
    // d enters and becomes ready at once, yet gets no process call in this frame. b asked to be
    // freed before c ran, but its exit and destruction come after the whole pass.
    EXPECT_EQ(log, (std::vector<std::string>{"process a", "process b", "process c", "enter d", "ready d", "exit b",
                                             "dtor b"}));
    log.clear();
    tree.frame(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"process a", "process c", "process d"}));
}

// The time a frame's work took is measured on the steady clock, so a run
// whose own clock stands still (--fixed-dt) still reports it.
TEST(Node, AFramesWorkIsTimedWhateverTheAppsClock) {
    ManualClock still;
    Clock::set_current(&still);
    std::vector<std::string> log;  // outlives the tree, whose nodes write to it
    SceneTree tree;
    auto* busy = tree.root().add_child(std::make_unique<Probe>("busy", &log));
    // Spins for at least 3 ms of steady time, which is where the bound of 3000 microseconds below
    // comes from.
    busy->on_process = [](Probe&) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
        while (std::chrono::steady_clock::now() < until) {}
    };
    tree.frame(0.016);
    // The current clock is a pointer to a local, so it must be reset before the test returns.
    Clock::set_current(nullptr);
    EXPECT_GE(tree.last_work_us(), 3000);
    EXPECT_EQ(still.now_us(), 0);
}

TEST(Node, RemovedDuringFrameIsNotProcessed) {
    std::vector<std::string> log;
    SceneTree tree;
    auto* a = tree.root().emplace_child<Probe>("a", &log);
    auto* b = tree.root().emplace_child<Probe>("b", &log);
    std::unique_ptr<Node> kept;
    // a is processed before b, so b leaves the tree ahead of its turn. Moving it into kept keeps
    // it alive, hence an exit but no dtor in the log.
    a->on_process = [&](Probe&) { kept = tree.root().remove_child(b); };
    log.clear();
    tree.frame(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"process a", "exit b"}));
    // Destroying it outright during a frame is safe too.
    tree.root().add_child(std::move(kept));
    // The returned unique_ptr is discarded, so b is destroyed within this statement, while a is
    // still processing. Its index is 1 because adding it again placed it after a.
    a->on_process = [&](Probe&) { tree.root().remove_child(tree.root().get_child(1)); };
    log.clear();
    tree.frame(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"process a", "exit b", "dtor b"}));
}

TEST(Node, ChangeSceneHappensAtFrameEnd) {
    std::vector<std::string> log;
    SceneTree tree;
    SceneRegistry reg;
    reg.register_scene("one", [&] { return std::make_unique<Probe>("one", &log); });
    reg.register_scene("two", [&] { return std::make_unique<Probe>("two", &log); });
    // A name that is already taken is refused with false.
    EXPECT_FALSE(reg.register_scene("two", [&] { return std::make_unique<Probe>("two", &log); }));
    EXPECT_TRUE(reg.has("one"));
    EXPECT_FALSE(reg.has("three"));
    EXPECT_EQ(reg.make("three"), nullptr);
    tree.set_registry(&reg);
    // An unknown name is reported at the call itself, not at the end of the frame.
    EXPECT_FALSE(tree.change_scene("three"));
    ASSERT_TRUE(tree.change_scene("one"));
    EXPECT_EQ(tree.current_scene(), nullptr);
    tree.frame(0.0);
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "one");

    static_cast<Probe*>(tree.current_scene())->on_process = [&](Probe& self) {
        tree.change_scene("two");
        // Renaming after the request shows that the old scene is still alive: its exit and dtor
        // lines carry the new name.
        self.set_name("one-still-running");
    };
    log.clear();
    tree.frame(0.0);
    // The old scene is exited and destroyed before the new one enters, so the two are never in the
    // tree together.
    EXPECT_EQ(log, (std::vector<std::string>{"process one", "exit one-still-running", "dtor one-still-running",
                                             "enter two", "ready two"}));
    EXPECT_EQ(tree.current_scene()->name(), "two");
    EXPECT_EQ(tree.root().child_count(), 1u);
}

TEST(Node, FindMoveAndVisibility) {
    Node root("r");
    Node* a = root.emplace_child<Node>("a");
    Node* b = root.emplace_child<Node>("b");
    Node* deep = b->emplace_child<Node>("deep");
    EXPECT_EQ(root.find_child("deep"), nullptr);
    EXPECT_EQ(root.find_child("deep", true), deep);
    EXPECT_TRUE(root.is_ancestor_of(deep));
    EXPECT_FALSE(a->is_ancestor_of(deep));
    root.move_child(b, 0);
    EXPECT_EQ(root.get_child(0), b);
    EXPECT_EQ(a->index_in_parent(), 1);
    // An index past the end is clamped: with two children, 99 becomes 1.
    root.move_child(b, 99);
    EXPECT_EQ(b->index_in_parent(), 1);
    b->hide();
    // Hiding b affects deep only through the ancestor check; deep's own flag stays set.
    EXPECT_FALSE(deep->is_visible_in_tree());
    EXPECT_TRUE(deep->visible());
    // Outside a tree, queue_free only marks.
    a->queue_free();
    EXPECT_TRUE(a->is_queued_for_deletion());
    EXPECT_EQ(root.child_count(), 2u);
}

TEST(Node, OwnedConnectionsEndWithTheNode) {
    Signal<int> sig;
    int got = 0;
    {
        Node n;
        // The node holds the connection and drops it on destruction at the end of the block, so
        // the later emit of 5 leaves got at 2.
        n.own(sig.connect([&](int v) { got += v; }));
        sig.emit(2);
    }
    sig.emit(5);
    EXPECT_EQ(got, 2);
}

}  // namespace
}  // namespace quill
