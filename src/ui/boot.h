#pragma once
#include <string_view>

#include "engine/node.h"

namespace quill {

class SceneRegistry;
class SetupWizard;

// The first scene of the app. Entering the tree it applies the graphics
// settings and asks the data store whether it is complete: a complete store
// opens the title menu; without one the setup wizard imports
// one, and when it has finished the store is searched again, the rules,
// pictures and sounds are read afresh and that same scene opens.
class Boot : public Node {
public:
    static constexpr std::string_view SCENE = "boot";
    // Where a complete store leads.
    static std::string_view next_scene();

    static void register_scene(SceneRegistry& registry);

    Boot();
    ~Boot() override;

    void enter_tree() override;

    // The import wizard; null while the store is complete.
    SetupWizard* wizard() const { return _wizard; }

private:
    void show_wizard();
    void after_import();

    bool _routed = false;
    SetupWizard* _wizard = nullptr;
};

}  // namespace quill
