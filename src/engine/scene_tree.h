#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/connection.h"
#include "engine/input_event.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/signal.h"
#include "engine/system_clock.h"
#include "engine/vec2.h"

namespace quill {

class Camera2D;
class SceneRegistry;

// Owns the root node and runs frames: process every node (parents before
// children, children in order), then destroy what was queued for freeing
// and make a pending scene change. The current scene is the root's one
// scene child. Nodes added during a frame are first processed next frame.
class SceneTree {
public:
    using InputHook = std::function<bool(const InputEvent&)>;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node& root() { return *_root; }
    const Node& root() const { return *_root; }
    Node* current_scene() const { return _scene.get(); }

    void frame(double real_dt);
    uint64_t frame_count() const { return _frame_count; }
    // Microseconds the last finished frame spent processing its nodes, on
    // the steady clock whatever Clock::current() is (a --fixed-dt run's
    // clock stands still within a frame).
    int64_t last_work_us() const { return _last_work_us; }
    bool in_frame() const { return _in_frame; }

    // The scene is swapped at the end of the current (or next) frame; the
    // old one leaves the tree and is destroyed then. A later call before
    // that replaces the pending scene.
    void change_scene(std::unique_ptr<Node> scene);
    // By registered name; false (nothing pending) when the name is unknown.
    bool change_scene(std::string_view name);
    bool has_pending_scene() const { return _pending_scene != nullptr; }
    void set_registry(const SceneRegistry* registry) { _registry = registry; }
    const SceneRegistry* registry() const { return _registry; }

    // Input: hooks first (in the order added), then visible nodes in reverse
    // draw order (interface layers above the world, later siblings first)
    // until one returns true. Whoever takes a TouchDown gets that finger's
    // moves and its TouchUp alone; if it has gone they are dropped.
    // Returns whether anyone took the event.
    bool push_input(const InputEvent& event);
    [[nodiscard]] Connection add_input_hook(InputHook hook);
    // Hands a held finger to another node, which then gets its moves and
    // release (a scroll area taking over a drag that began on a button).
    // False when nobody holds that finger.
    bool transfer_capture(int finger, Node* node);

    // The camera world items are drawn and touched through; a Camera2D
    // sets itself here when it becomes current.
    Camera2D* camera() const;
    void set_camera(Camera2D* camera);

    // Pixels of the view; the app updates it when the window changes.
    Vec2 viewport_size() const { return _viewport_size; }
    void set_viewport_size(Vec2 size) { _viewport_size = size; }

    // The app went to the background: on a phone the system took it away,
    // on a desktop its window was minimised or lost the focus. The backend
    // calls it at that moment; a test calls it to stand for one.
    void notify_background() { went_to_background.emit(); }
    Signal<> went_to_background;

    // Ends the app after this frame with this exit status.
    void request_quit(int status = 0) {
        _quit = true;
        _exit_status = status;
    }
    bool quit_requested() const { return _quit; }
    int exit_status() const { return _exit_status; }

private:
    friend class Node;
    struct Hook : SlotState {
        InputHook fn;
    };
    struct Capture {
        int finger = 0;
        Ref<Node> node;
        std::weak_ptr<Hook> hook;
    };

    void queue_free(Node* node);
    void node_exited(Node* node);
    void tree_changed() { _input_dirty = true; }
    void end_of_frame();
    void build_input_order();
    void collect_input(Node* node, int layer, int z);
    bool deliver_to_node(Node* node, const InputEvent& event);
    Capture* find_capture(int finger);

    std::unique_ptr<Node> _root;
    Ref<Node> _scene;
    std::unique_ptr<Node> _pending_scene;
    const SceneRegistry* _registry = nullptr;
    std::vector<Ref<Node>> _free_queue;
    std::vector<Ref<Node>> _free_batch;
    std::vector<Node*> _walk;
    std::vector<Node*> _walk_stack;
    bool _walking = false;
    struct InputEntry {
        Node* node;
        int layer;
        int z;
        int order;
    };
    std::vector<InputEntry> _input_scratch;
    std::vector<Node*> _input_order;
    bool _input_dirty = true;
    int _input_delivering = 0;
    std::vector<std::shared_ptr<Hook>> _hooks;
    std::vector<Capture> _captures;
    Ref<Node> _camera;
    Vec2 _viewport_size{1280.0f, 720.0f};
    uint64_t _frame_count = 0;
    SystemClock _work_clock;
    int64_t _last_work_us = 0;
    bool _in_frame = false;
    bool _quit = false;
    int _exit_status = 0;
};

}  // namespace quill
