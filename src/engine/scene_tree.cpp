/*
 * Runs a tree of nodes frame by frame and routes input through it. frame() lists the tree,
 * processes the list, then lets end_of_frame() carry out queued frees and the scene change, so
 * neither cuts into the walk. push_input() offers an event to hooks first, then to nodes from the
 * topmost down; whoever takes a press also gets that finger's moves and release. The walk and
 * input lists hold raw pointers, so node_exited() has to run for a departing node before it is
 * destroyed.
 */
#include "engine/scene_tree.h"

#include <algorithm>

#include "engine/camera_2d.h"
#include "engine/canvas_item.h"
#include "engine/canvas_layer.h"
#include "engine/scene_registry.h"

namespace quill {

namespace {
// Frees that queue more frees are handled in the same frame up to this
// many rounds; a longer chain finishes next frame rather than looping.
constexpr int FREE_ROUNDS = 8;

bool is_touch_follow_up(const InputEvent& e) {
    return e.type == InputEvent::Type::TouchMove || e.type == InputEvent::Type::TouchUp;
}
}  // namespace

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) { _root->propagate_enter(this); }

// The scene still waiting is dropped first, then the nodes leave the tree while all of them still
// exist, and only then is the root destroyed.
SceneTree::~SceneTree() {
    _pending_scene.reset();
    if (_root->_tree) _root->propagate_exit();
    _root.reset();
}

void SceneTree::frame(double real_dt) {
    _in_frame = true;
    // Makes the next event that reaches the nodes sort them again, which picks up changed layers,
    // z values and children.
    _input_dirty = true;
    _walk.clear();
    // Preorder: parents before children, children in order.
    std::vector<Node*>& stack = _walk_stack;
    stack.clear();
    stack.push_back(_root.get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->_walk_index = static_cast<int>(_walk.size());
        _walk.push_back(n);
        // Pushed last to first, so the first child is popped first: for children A and B, A and
        // its whole subtree come before B.
        for (size_t i = n->_children.size(); i-- > 0;) stack.push_back(n->_children[i].get());
    }
    _walking = true;
    // Nodes added during the walk are not in the list and wait for the next frame; those that left
    // it have become null.
    for (size_t i = 0; i < _walk.size(); ++i) {
        Node* n = _walk[i];
        if (n && !n->_queued_free) n->process(real_dt);
    }
    _walking = false;
    for (Node* n : _walk) {
        if (n) n->_walk_index = -1;
    }
    _walk.clear();
    end_of_frame();
    ++_frame_count;
    _in_frame = false;
}

void SceneTree::end_of_frame() {
    for (int round = 0; round < FREE_ROUNDS && !_free_queue.empty(); ++round) {
        _free_batch.clear();
        // Frees queued while this batch is destroyed land in the other vector, so the loop below
        // never sees its own list grow.
        _free_batch.swap(_free_queue);
        for (Ref<Node>& ref : _free_batch) {
            Node* n = ref.get();
            // A node queued twice, or destroyed along with its parent, has a null ref by now. The
            // root is never freed this way.
            if (!n || n->_tree != this || n == _root.get() || !n->_parent) continue;
            // Destroyed here, after exit_tree has run on its subtree.
            n->_parent->remove_child(n);
        }
        _free_batch.clear();
    }
    if (_pending_scene) {
        // Moved out first, so a scene change requested while the old scene leaves is kept for the
        // next frame.
        std::unique_ptr<Node> next = std::move(_pending_scene);
        if (Node* old = _scene.get()) _root->remove_child(old);
        _scene = Ref<Node>(_root->add_child(std::move(next)));
    }
}

void SceneTree::change_scene(std::unique_ptr<Node> scene) {
    if (scene) _pending_scene = std::move(scene);
}

// The scene is built at once, but enters the tree at the end of the frame. On false, a scene
// already waiting stays.
bool SceneTree::change_scene(std::string_view name) {
    if (!_registry) return false;
    std::unique_ptr<Node> scene = _registry->make(name);
    if (!scene) return false;
    change_scene(std::move(scene));
    return true;
}

void SceneTree::queue_free(Node* node) { _free_queue.emplace_back(node); }

// Slots are set to null rather than erased, because frame() or push_input() may be stepping
// through these lists by index. The pointer check guards against an index left from an older list.
void SceneTree::node_exited(Node* node) {
    if (node->_walk_index >= 0 && static_cast<size_t>(node->_walk_index) < _walk.size() &&
        _walk[static_cast<size_t>(node->_walk_index)] == node) {
        _walk[static_cast<size_t>(node->_walk_index)] = nullptr;
    }
    node->_walk_index = -1;
    if (node->_input_index >= 0 && static_cast<size_t>(node->_input_index) < _input_order.size() &&
        _input_order[static_cast<size_t>(node->_input_index)] == node) {
        _input_order[static_cast<size_t>(node->_input_index)] = nullptr;
    }
    node->_input_index = -1;
    _input_dirty = true;
}

void SceneTree::collect_input(Node* node, int layer, int z) {
    if (node->is_canvas_layer()) {
        layer = static_cast<CanvasLayer*>(node)->layer();
        z = 0;
    } else if (node->is_canvas_item()) {
        auto* ci = static_cast<CanvasItem*>(node);
        // Under a parent with z 2, an item with z_index 3 gets 5 when relative, else 3.
        z = ci->z_as_relative() ? z + ci->z_index() : ci->z_index();
    }
    _input_scratch.push_back({node, layer, z, static_cast<int>(_input_scratch.size())});
    for (size_t i = 0; i < node->_children.size(); ++i) collect_input(node->_children[i].get(), layer, z);
}

void SceneTree::build_input_order() {
    for (Node* n : _input_order) {
        if (n) n->_input_index = -1;
    }
    _input_scratch.clear();
    collect_input(_root.get(), 0, 0);
    // Topmost first: higher layer, then higher z, then later in draw order.
    std::sort(_input_scratch.begin(), _input_scratch.end(), [](const InputEntry& a, const InputEntry& b) {
        // Layer 1 with z 0 comes before layer 0 with z 50. The order field is unique, so ties
        // can't occur and the unstable sort gives one result.
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.z != b.z) return a.z > b.z;
        return a.order > b.order;
    });
    _input_order.clear();
    for (const InputEntry& e : _input_scratch) {
        e.node->_input_index = static_cast<int>(_input_order.size());
        _input_order.push_back(e.node);
    }
    _input_dirty = false;
}

SceneTree::Capture* SceneTree::find_capture(int finger) {
    for (Capture& c : _captures) {
        if (c.finger == finger) return &c;
    }
    return nullptr;
}

bool SceneTree::deliver_to_node(Node* node, const InputEvent& event) {
    if (!node || node->_queued_free || !node->is_visible_in_tree()) return false;
    return node->input(event);
}

bool SceneTree::push_input(const InputEvent& event) {
    using Type = InputEvent::Type;
    // Counts nesting so lists are only rebuilt or compacted by the outermost call.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(_input_delivering);
    if (is_touch_follow_up(event)) {
        if (Capture* cap = find_capture(event.finger)) {
            // Copied out before any handler runs: the release erases the entry, and a handler may
            // change _captures, either of which would leave cap dangling.
            Ref<Node> node = cap->node;
            std::shared_ptr<Hook> hook = cap->hook.lock();
            if (event.type == Type::TouchUp) {
                std::erase_if(_captures, [&](const Capture& c) { return c.finger == event.finger; });
            }
            // A captured finger's event counts as taken even if its hook was disconnected or its
            // node is gone, so it never falls through to something beneath.
            if (hook) {
                if (hook->connected) hook->fn(event);
                return true;
            }
            // The captor may be freed but still in the tree until frame end.
            if (Node* n = node.get(); n && n->_tree == this && !n->_queued_free) n->input(event);
            return true;
        }
    }
    if (event.type == Type::TouchDown) {
        // A press on a finger that never saw its release starts afresh.
        std::erase_if(_captures, [&](const Capture& c) { return c.finger == event.finger; });
    }

    // Hooks are iterated by index and held, so one may remove itself.
    size_t hook_count = _hooks.size();
    // The count is fixed beforehand, so a hook added by a handler doesn't get the event that is
    // being delivered.
    for (size_t i = 0; i < hook_count && i < _hooks.size(); ++i) {
        std::shared_ptr<Hook> h = _hooks[i];
        if (!h->connected || !h->fn(event)) continue;
        if (event.type == Type::TouchDown) _captures.push_back({event.finger, {}, h});
        return true;
    }

    // An event pushed from inside a handler uses the existing order, since a rebuild would shift
    // the list under the outer loop.
    if (_input_dirty && _input_delivering == 1) build_input_order();
    bool taken = false;
    for (size_t i = 0; i < _input_order.size(); ++i) {
        Node* n = _input_order[i];
        if (!deliver_to_node(n, event)) continue;
        if (event.type == Type::TouchDown) _captures.push_back({event.finger, Ref<Node>(n), {}});
        taken = true;
        break;
    }
    return taken;
}

Connection SceneTree::add_input_hook(InputHook hook) {
    // Dead hooks are swept only between deliveries; erasing them earlier would move the indices
    // push_input() is counting through.
    if (_input_delivering == 0) {
        std::erase_if(_hooks, [](const std::shared_ptr<Hook>& h) { return !h->connected; });
    }
    auto h = std::make_shared<Hook>();
    h->fn = std::move(hook);
    _hooks.push_back(h);
    return Connection(std::weak_ptr<SlotState>(h));
}

// Sends a held finger's later events to another node. The hook has to be cleared because
// push_input() looks at it before the node. A press is captured only after its handler returns
// true, so calling this from that handler finds no capture for the finger and gives false.
bool SceneTree::transfer_capture(int finger, Node* node) {
    Capture* cap = find_capture(finger);
    if (!cap || !node) return false;
    cap->node = Ref<Node>(node);
    cap->hook.reset();
    return true;
}

// Held as a Ref, so this turns null once the camera is destroyed.
Camera2D* SceneTree::camera() const { return static_cast<Camera2D*>(_camera.get()); }

void SceneTree::set_camera(Camera2D* camera) { _camera = Ref<Node>(camera); }

}  // namespace quill
