#pragma once
#include <string_view>

#include "engine/node.h"

namespace quill {

class SceneRegistry;
class TextItem;

// The first scene of the app. Entering the tree it applies the graphics
// settings and asks the data store whether it is complete: a complete store
// opens the title menu; without one there is
// nothing to play, so it says in the log and on screen how to import a copy
// from the command line and stays.
class Boot : public Node {
public:
    static constexpr std::string_view SCENE = "boot";
    static constexpr std::string_view NO_STORE =
        "No imported game data was found. Import your copy of the game with: tools/import_dat SOURCE";

    static void register_scene(SceneRegistry& registry);

    Boot();
    ~Boot() override;

    void enter_tree() override;

    // The on-screen notice; null while the store is complete.
    const TextItem* notice() const { return _notice; }

private:
    void show_notice();

    bool _routed = false;
    TextItem* _notice = nullptr;
};

}  // namespace quill
