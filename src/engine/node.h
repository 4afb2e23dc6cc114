#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/connection.h"
#include "engine/input_event.h"
#include "engine/tracked.h"

namespace quill {

class SceneTree;

// A member of the scene tree.
//
// Lifetime: a node owns its children through std::unique_ptr and is owned by
// its parent (or by whoever holds its unique_ptr while it is outside any
// tree; the SceneTree owns the root). Entering a tree calls enter_tree on the
// node and then on its children, and ready() once, children first, the
// first time; leaving calls exit_tree on the children first, then the node.
// remove_child hands ownership back without destroying. queue_free() only
// marks the node: the tree destroys it at the end of the frame, so a handler
// that closes its own page runs to its end with `this` intact; a node queued
// outside any tree is only marked, its owner decides. Nodes that others
// point at are reached through Ref<Node> (Node is Tracked), never a stored
// raw pointer. Connections handed to own() end when the node is destroyed.
class Node : public Tracked {
public:
    Node() = default;
    explicit Node(std::string name) : _name(std::move(name)) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() override;

    const std::string& name() const { return _name; }
    void set_name(std::string name) { _name = std::move(name); }

    bool visible() const { return _visible; }
    void set_visible(bool v) {
        if (v == _visible) return;
        _visible = v;
        visibility_changed();
    }
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible and every ancestor visible.
    bool is_visible_in_tree() const;

    // Takes ownership and returns the child, typed as given (null for null).
    template <class T>
    T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        return attach(std::unique_ptr<Node>(std::move(child))) ? raw : nullptr;
    }
    template <class T, class... A>
    T* emplace_child(A&&... args) {
        return add_child(std::make_unique<T>(std::forward<A>(args)...));
    }
    // Detaches `child` (exit_tree runs) and hands it back; null when it is
    // not a child of this node.
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves a child to `index` among its siblings (clamped); later children
    // draw on top and take input first.
    void move_child(Node* child, size_t index);

    Node* get_parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    size_t child_count() const { return _children.size(); }
    Node* get_child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    // Index among the parent's children, or -1 without a parent.
    int index_in_parent() const;
    // First direct child with this name (or any descendant when recursive).
    Node* find_child(std::string_view name, bool recursive = false) const;
    bool is_ancestor_of(const Node* other) const;

    SceneTree* tree() const { return _tree; }
    bool is_inside_tree() const { return _tree != nullptr; }

    void queue_free();
    bool is_queued_for_deletion() const { return _queued_free; }

    // Keeps a connection alive exactly as long as this node.
    void own(Connection c) { _connections.push_back(std::move(c)); }

    // Hooks. process gets the frame's real seconds (world code keeps its own
    // game time). input returns true to take the event.
    virtual void enter_tree() {}
    virtual void exit_tree() {}
    virtual void ready() {}
    virtual void process(double real_dt) { (void)real_dt; }
    // After set_visible changed this node's own flag (containers re-lay out).
    virtual void visibility_changed() {}
    virtual bool input(const InputEvent& event) {
        (void)event;
        return false;
    }

    // Cheap kind tests for the per-frame walks, instead of dynamic_cast.
    bool is_canvas_item() const { return (_role & ROLE_CANVAS_ITEM) != 0; }
    bool is_canvas_layer() const { return (_role & ROLE_CANVAS_LAYER) != 0; }
    bool is_y_sort() const { return (_role & ROLE_Y_SORT) != 0; }
    bool is_control() const { return (_role & ROLE_CONTROL) != 0; }

protected:
    static constexpr uint8_t ROLE_CANVAS_ITEM = 1, ROLE_CANVAS_LAYER = 2, ROLE_Y_SORT = 4, ROLE_CONTROL = 8;
    uint8_t _role = 0;  // set by the drawing classes' constructors

private:
    friend class SceneTree;
    bool attach(std::unique_ptr<Node> child);
    void propagate_enter(SceneTree* tree);
    void propagate_exit();

    std::string _name;
    bool _visible = true;
    bool _queued_free = false;
    bool _ready_done = false;
    Node* _parent = nullptr;
    SceneTree* _tree = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<Connection> _connections;
    // Slots in the tree's process and input walks, so leaving the tree can
    // blank them in O(1) while a walk is running.
    int _walk_index = -1;
    int _input_index = -1;
};

}  // namespace quill
