/*
 * Chooses the scene the app starts with. With a complete data store enter_tree changes scene at
 * once; otherwise it adds the setup wizard as a child and waits for its finished signal, on which
 * after_import reloads the data and moves on to the title.
 */
#include "ui/boot.h"

#include <memory>
#include <string>

#include "core/assets.h"
#include "core/game_data.h"
#include "core/graphics.h"
#include "core/rules.h"
#include "core/sfx.h"
#include "engine/log_sink.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "ui/bench_run.h"
#include "ui/main.h"
#include "ui/setup_wizard.h"

namespace quill {

void Boot::register_scene(SceneRegistry& registry) {
    registry.register_scene(std::string(SCENE), [] { return std::make_unique<Boot>(); });
}

std::string_view Boot::next_scene() { return Main::TITLE; }

Boot::Boot() : Node("Boot") {}

Boot::~Boot() = default;

void Boot::enter_tree() {
    // A second entry into the tree must not change scene again or add another wizard.
    if (_routed) return;
    _routed = true;
    Graphics::apply();
    if (GameData::ready()) {
        // A benchmark asked for runs instead of the title, once.
        if (tree()) tree()->change_scene(BenchRun::requested() ? BenchRun::SCENE : next_scene());
        return;
    }
    log_info("[boot] no complete data store: the setup wizard imports one");
    show_wizard();
}

void Boot::show_wizard() {
    _wizard = emplace_child<SetupWizard>();
    own(_wizard->finished.connect([this] { after_import(); }));
}

void Boot::after_import() {
    // The rescan comes first, because the three reloads after it are to read the data just
    // imported.
    GameData::rescan();
    Rules::instance().reload();
    Assets::instance().load_all();
    Sfx::instance().reload_data();
    log_info("[boot] the import finished; the game data was read again");
    // An import leads to the title even if a benchmark was requested.
    if (tree()) tree()->change_scene(next_scene());
}

}  // namespace quill
