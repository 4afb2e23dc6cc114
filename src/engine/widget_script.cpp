/*
 * Lets scripts look at and press the widgets of a running scene by their shown text. One walk over
 * the scene tree collects buttons, labels and line edits with their screen rectangles and state,
 * and a second pass marks those covered by the top modal layer. The dump, the button search and
 * the script commands all start from a fresh collection. Pressing only queues touch events in the
 * script's frame; it doesn't call the button.
 */
#include "engine/widget_script.h"

#include <algorithm>
#include <cmath>

#include "engine/button.h"
#include "engine/canvas_layer.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/modal_layer.h"
#include "engine/scene_tree.h"
#include "engine/script_runner.h"

namespace quill {

namespace {

// entries and paths run in parallel: paths[i] belongs to entries[i]. The node pointers are
// borrowed, so a Walk must not outlive changes to the tree.
struct Walk {
    std::vector<WidgetScript::Entry> entries;
    std::vector<std::vector<const Node*>> paths;  // ancestors of each entry
    const ModalLayer* top_modal = nullptr;
    int top_modal_layer = -1000000;
};

// Hidden subtrees are walked too, so a press can say "hidden" rather than "missing".
void walk(const Node& node, int layer, float alpha, std::vector<const Node*>& path, Walk& w) {
    // Alpha is multiplied on the way down, so a zero here hides the whole subtree.
    if (!node.visible()) alpha = 0.0f;
    // A canvas layer replaces the inherited layer number rather than adding to it.
    if (node.is_canvas_layer()) layer = static_cast<const CanvasLayer&>(node).layer();
    if (node.is_canvas_item()) alpha *= static_cast<const CanvasItem&>(node).modulate().a;
    if (node.is_control()) {
        auto& c = const_cast<Control&>(static_cast<const Control&>(node));
        // Brings a pending layout up to date before sizes and rectangles are read. The root is
        // visited before its descendants, so they see the result too; hidden roots are left alone.
        if (c.layout_root() == &c && alpha > 0.0f) c.layout_now();
        WidgetScript::Entry e;
        if (const auto* b = dynamic_cast<const Button*>(&node)) {
            e.kind = "button";
            e.text = b->shown_caption();
            e.enabled = !b->disabled();
            // Half a unit of slack absorbs rounding: a caption 100.4 wide fits a button of 100,
            // one of 100.6 does not.
            e.fits = b->caption_size().x <= c.size().x + 0.5f;
        } else if (const auto* l = dynamic_cast<const Label*>(&node)) {
            e.kind = "label";
            e.text = l->shown_text();
            e.fits = l->text_size().x <= c.size().x + 0.5f;
        } else if (const auto* f = dynamic_cast<const LineEdit*>(&node)) {
            e.kind = "line_edit";
            e.text = f->text();
        } else if (const auto* m = dynamic_cast<const ModalLayer*>(&node)) {
            // On equal layers the modal met later in the walk wins. Hidden modals cover nothing.
            if (alpha > 0.0f && layer >= w.top_modal_layer) {
                w.top_modal = m;
                w.top_modal_layer = layer;
            }
        }
        // Other controls, modal layers among them, get no entry but are still walked for their
        // children.
        if (!e.kind.empty()) {
            e.control = &c;
            e.rect = c.visible_screen_rect();
            // A control clipped down to an empty rectangle counts as not visible, even at full
            // alpha.
            e.visible = alpha > 0.0f && e.rect.w > 0.0f && e.rect.h > 0.0f;
            w.entries.push_back(std::move(e));
            w.paths.push_back(path);
        }
    }
    // Pushed only after the node's own entry is stored, so a path holds ancestors and not the node
    // itself. The pop below restores it for the next sibling.
    path.push_back(&node);
    for (const auto& child : node.children()) walk(*child, layer, alpha, path, w);
    path.pop_back();
}

Walk walk_tree(SceneTree& tree) {
    Walk w;
    std::vector<const Node*> path;
    walk(tree.root(), 0, 1.0f, path, w);
    // Needs the finished walk, since the top modal is known only at its end. Whatever does not
    // descend from that modal is covered.
    if (w.top_modal) {
        for (size_t i = 0; i < w.entries.size(); ++i) {
            const auto& p = w.paths[i];
            w.entries[i].covered = std::find(p.begin(), p.end(), w.top_modal) == p.end();
        }
    }
    return w;
}

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

Status need_text(std::string_view args) {
    if (args.empty()) return fail("needs TEXT");
    return {};
}

}  // namespace

std::vector<WidgetScript::Entry> WidgetScript::collect(SceneTree& tree) { return walk_tree(tree).entries; }

JsonValue WidgetScript::dump(SceneTree& tree) {
    JsonValue list = JsonValue::array();
    for (const Entry& e : collect(tree)) {
        if (!e.visible) continue;
        JsonValue row = JsonValue::object();
        row["kind"] = e.kind;
        row["text"] = e.text;
        row["rect"] = {std::lround(e.rect.x), std::lround(e.rect.y), std::lround(e.rect.w), std::lround(e.rect.h)};
        row["enabled"] = e.enabled;
        // The two flags below are written only when they apply, so a missing key means the normal
        // case.
        if (e.covered) row["covered"] = true;
        if (!e.fits) row["overflows"] = true;
        list.push_back(std::move(row));
    }
    JsonValue doc = JsonValue::object();
    doc["controls"] = std::move(list);
    return doc;
}

// Takes the first button that passes every test, and writes found only then. The flags record how
// far any match got, so the error names the last hurdle: with one hidden and one disabled match it
// says "disabled".
Status WidgetScript::find_button(SceneTree& tree, std::string_view caption, Entry& found) {
    bool any = false, shown = false, enabled = false;
    for (const Entry& e : collect(tree)) {
        if (e.kind != "button" || e.text != caption) continue;
        any = true;
        if (!e.visible) continue;
        shown = true;
        if (!e.enabled) continue;
        enabled = true;
        if (e.covered) continue;
        found = e;
        return {};
    }
    if (!any) return fail("no button shows " + quoted(caption));
    if (!shown) return fail("button " + quoted(caption) + " is hidden");
    if (!enabled) return fail("button " + quoted(caption) + " is disabled");
    return fail("button " + quoted(caption) + " is covered by a modal layer");
}

void WidgetScript::add_commands(ScriptRunner& runner, std::function<SceneTree*()> tree_of) {
    // Shared by the command handlers, which ask for the tree on each run and so follow a change of
    // scene.
    auto tree = std::make_shared<std::function<SceneTree*()>>(std::move(tree_of));
    runner.add_command("press", {need_text, [tree](std::string_view args, ScriptFrame& frame) -> Status {
                                     SceneTree* t = (*tree)();
                                     if (!t) return fail("no scene is running");
                                     Entry b;
                                     if (Status found = find_button(*t, args, b); !found) return found;
                                     // Aims at the middle of the visible part: a rectangle at (10,
                                     // 20) sized 100 by 40 is touched at (60, 40).
                                     Vec2 at{b.rect.x + b.rect.w * 0.5f, b.rect.y + b.rect.h * 0.5f};
                                     // Down comes before up with the same finger and place, so
                                     // together they form one tap.
                                     for (auto type : {InputEvent::Type::TouchDown, InputEvent::Type::TouchUp}) {
                                         InputEvent e;
                                         e.type = type;
                                         e.finger = 0;
                                         e.pos = at;
                                         frame.events.push_back(std::move(e));
                                     }
                                     return {};
                                 }});
    auto shows = [tree](std::string_view args, ScriptFrame&) -> Status {
        SceneTree* t = (*tree)();
        if (!t) return fail("no scene is running");
        for (const Entry& e : collect(*t)) {
            // The whole text must match. Covered widgets count as shown, while text typed into a
            // line edit does not.
            if (e.visible && e.kind != "line_edit" && e.text == args) return {};
        }
        return fail("nothing on screen shows " + quoted(args));
    };
    runner.add_command("expect", {need_text, shows});
    runner.add_command("await", {need_text, shows, true});
    runner.add_command("dump", {[](std::string_view args) -> Status {
                                    // ".json" has five characters, so six demands at least one
                                    // character of name before it.
                                    if (args.size() < 6 || !args.ends_with(".json"))
                                        return fail(quoted(args) + " is not a .json file");
                                    return {};
                                },
                                [tree](std::string_view args, ScriptFrame&) -> Status {
                                    SceneTree* t = (*tree)();
                                    if (!t) return fail("no scene is running");
                                    if (!Files::write_atomic(std::string(args), Json::dump(dump(*t), 2) + "\n")) {
                                        return fail("cannot write " + std::string(args));
                                    }
                                    return {};
                                }});
}

}  // namespace quill
