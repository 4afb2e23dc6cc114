/*
 * Maintains the ownership links between nodes and carries entry to and exit from a SceneTree
 * through whole subtrees. attach and remove_child change the child list, then or before that run
 * the propagate functions, which set or clear _tree and call the hooks. Hooks may change the child
 * lists while these walks run, so the loops go by index and look things up again.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/scene_tree.h"

namespace quill {

Node::~Node() {
    // Normally a node has left the tree before it is destroyed; if not, the
    // tree must still forget it so no walk can reach freed memory.
    if (_tree) _tree->node_exited(this);
}

bool Node::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_visible) return false;
    }
    return true;
}

bool Node::attach(std::unique_ptr<Node> child) {
    // A node with a parent is owned there already; taking it twice would free it twice.
    if (!child || child.get() == this || child->_parent) {
        (void)child.release();
        return false;
    }
    Node* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    if (_tree) {
        // The tree is told of the change before the child's enter hooks run.
        _tree->tree_changed();
        raw->propagate_enter(_tree);
    }
    return true;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->_parent != this) return nullptr;
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == _children.end()) return nullptr;
    // Exit runs while the child is still listed and has its parent, so its hooks can still reach
    // both parent and tree.
    if (child->_tree) child->propagate_exit();
    // exit_tree hooks may have reordered the list: look again.
    it = std::find_if(_children.begin(), _children.end(),
                      [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == _children.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    _children.erase(it);
    out->_parent = nullptr;
    if (_tree) _tree->tree_changed();
    return out;
}

void Node::move_child(Node* child, size_t index) {
    if (!child || child->_parent != this) return;
    int from = child->index_in_parent();
    if (from < 0) return;
    std::unique_ptr<Node> owned = std::move(_children[static_cast<size_t>(from)]);
    _children.erase(_children.begin() + from);
    // The index applies to the list after removal: moving A in A, B, C to 1 gives B, A, C, and any
    // index above 2 puts it last.
    index = std::min(index, _children.size());
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    if (_tree) _tree->tree_changed();
}

int Node::index_in_parent() const {
    if (!_parent) return -1;
    const auto& sib = _parent->_children;
    for (size_t i = 0; i < sib.size(); ++i) {
        if (sib[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

// Direct children are checked before any deeper search, so a direct match wins over a grandchild
// under an earlier sibling. Below that the search goes branch by branch.
Node* Node::find_child(std::string_view name, bool recursive) const {
    for (const auto& c : _children) {
        if (c->_name == name) return c.get();
    }
    if (recursive) {
        for (const auto& c : _children) {
            if (Node* n = c->find_child(name, true)) return n;
        }
    }
    return nullptr;
}

bool Node::is_ancestor_of(const Node* other) const {
    // Starts at the parent, so a node is not its own ancestor; null gives false.
    for (const Node* n = other ? other->_parent : nullptr; n; n = n->_parent) {
        if (n == this) return true;
    }
    return false;
}

void Node::queue_free() {
    if (_queued_free) return;
    _queued_free = true;
    if (_tree) _tree->queue_free(this);
}

void Node::propagate_enter(SceneTree* tree) {
    _tree = tree;
    // A node marked while outside a tree had nowhere to queue, so it is handed over on entry.
    if (_queued_free) tree->queue_free(this);
    enter_tree();
    // Index loop: enter hooks may add children, which enter on attach.
    for (size_t i = 0; i < _children.size(); ++i) {
        Node* c = _children[i].get();
        // Children attached by a hook have already entered through attach; the check avoids
        // entering them twice.
        if (c->_tree != tree) c->propagate_enter(tree);
    }
    // A hook may have taken this node out of the tree, in which case ready waits for a later
    // entry.
    if (!_ready_done && _tree == tree) {
        _ready_done = true;
        ready();
    }
}

void Node::propagate_exit() {
    for (size_t i = _children.size(); i-- > 0;) {
        // The bound is checked again because an exit hook may have shrunk the list.
        if (i < _children.size() && _children[i]->_tree) _children[i]->propagate_exit();
    }
    exit_tree();
    // Comes after exit_tree, so the hook still sees tree(), and before _tree is cleared, since the
    // pointer is needed for the call.
    if (_tree) _tree->node_exited(this);
    _tree = nullptr;
}

}  // namespace quill
