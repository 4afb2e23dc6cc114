#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/rect2.h"
#include "engine/result.h"

namespace quill {

class Button;
class Control;
class SceneTree;
class ScriptRunner;

// The script commands that work through the interface's widgets:
//   press TEXT     taps the visible, enabled button whose shown caption is
//                  TEXT; fails naming it when it is missing, hidden,
//                  disabled or covered by a modal layer
//   expect TEXT    fails unless a visible label or button shows TEXT
//   await SECONDS TEXT  as expect, but waits up to SECONDS for TEXT to show
//   dump FILE.json writes every visible label, button and text field with
//                  its shown text, screen rectangle and whether it is enabled
// "Visible" means shown, not fully transparent, and at least partly on
// screen inside its clipping ancestors.
class WidgetScript {
public:
    struct Entry {
        std::string kind;  // "label", "button" or "line_edit"
        std::string text;
        Rect2 rect;  // the visible part, screen pixels
        bool enabled = true;
        bool visible = false;
        bool covered = false;  // under a modal layer that is not its own
        bool fits = true;      // the shown text is no wider than the control
        const Control* control = nullptr;
    };

    // Registers the three commands; `tree` gives the running scene tree.
    static void add_commands(ScriptRunner& runner, std::function<SceneTree*()> tree);

    // Every label, button and text field in the tree, in tree order, after
    // laying out what is pending.
    static std::vector<Entry> collect(SceneTree& tree);
    static JsonValue dump(SceneTree& tree);
    // Empty when pressable, else why not.
    static Status find_button(SceneTree& tree, std::string_view caption, Entry& found);
};

}  // namespace quill
