/*
 * Adds one command to a script runner as a pair of callbacks: the first sees only the argument
 * text and checks the duration, the second finds the wizard and hands it the wait. Both use the
 * same duration parser, so a bad number gives the same message in either. The tree is asked for
 * anew each time the second callback runs.
 */
#include "ui/wizard_script.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/ascii.h"
#include "engine/real_number.h"
#include "engine/scene_tree.h"
#include "engine/script_runner.h"
#include "ui/setup_wizard.h"

namespace quill {

namespace {

// Depth first, a node before its children, so the first match in child order wins; null when the
// subtree holds none.
SetupWizard* find_wizard(Node& node) {
    if (auto* w = dynamic_cast<SetupWizard*>(&node)) return w;
    for (const std::unique_ptr<Node>& child : node.children()) {
        if (SetupWizard* w = find_wizard(*child)) return w;
    }
    return nullptr;
}

// Zero is refused, exactly MAX_SECONDS is accepted.
Result<double> seconds_of(std::string_view args) {
    const std::optional<double> s = RealNumber::parse(Ascii::trim(args));
    if (!s || *s <= 0.0 || *s > ScriptRunner::MAX_SECONDS) return fail("bad duration '" + std::string(args) + "'");
    return *s;
}

}  // namespace

void WizardScript::add_commands(ScriptRunner& runner, std::function<SceneTree*()> tree_of) {
    // The callback outlives this call, so it shares ownership of the callable.
    auto tree = std::make_shared<std::function<SceneTree*()>>(std::move(tree_of));
    runner.add_command("await_import", {[](std::string_view args) -> Status {
                                            Result<double> s = seconds_of(args);
                                            if (!s) return s.failure();
                                            return {};
                                        },
                                        [tree](std::string_view args, ScriptFrame&) -> Status {
                                            SceneTree* t = (*tree)();
                                            SetupWizard* wizard = t ? find_wizard(t->root()) : nullptr;
                                            if (!wizard) return fail("no setup wizard is showing");
                                            Result<double> s = seconds_of(args);
                                            if (!s) return s.failure();
                                            return wizard->wait_for_import(*s);
                                        }});
}

}  // namespace quill
