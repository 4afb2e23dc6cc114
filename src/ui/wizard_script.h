#pragma once
#include <functional>

namespace quill {

class SceneTree;
class ScriptRunner;

// The script command that waits for the setup wizard's import:
//   await_import SECONDS   holds the script (and the frame) until the running
//                          import has ended, at most SECONDS of real time;
//                          fails when no import runs or it does not end
// The import runs on its own thread in real time, which a fixed-step script
// cannot otherwise wait for.
class WizardScript {
public:
    static void add_commands(ScriptRunner& runner, std::function<SceneTree*()> tree);
};

}  // namespace quill
