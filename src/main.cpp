#include <iostream>
#include <string>

#include "core/game_data.h"
#include "engine/app_options.h"
#include "engine/files.h"
#include "engine/launch_options.h"
#include "engine/scene_registry.h"
#include "engine/sdl/sdl_app.h"
#include "importer/importer.h"

int main(int argc, char** argv) {
    using namespace quill;
    std::string error;
    auto options = AppOptions::parse(argc, argv, error);
    if (!options) {
        std::cerr << "quillmarsh: " << error << "\n" << AppOptions::usage();
        return SdlApp::EXIT_USAGE;
    }
    if (options->help) {
        std::cout << AppOptions::usage();
        return SdlApp::EXIT_OK;
    }
    if (!options->home.empty()) Files::set_private_root(options->home);
    LaunchOptions::set(*options);
    // The importer sits below the store locator, so the app tells it whom to
    // notify when the store appears or is erased.
    Importer::set_rescan_hook([] { GameData::rescan(); });

    // Scenes join here as the modules that build them land; an unregistered
    // "boot" runs an empty root.
    SceneRegistry scenes;

    SdlApp app(*options, scenes);
    return app.run();
}
