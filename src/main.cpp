#include "ui/main.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "ai/rival.h"
#include "core/assets.h"
#include "core/game_data.h"
#include "core/rules.h"
#include "core/sfx.h"
#include "engine/app_options.h"
#include "engine/audio_mixer.h"
#include "engine/files.h"
#include "engine/game_log.h"
#include "engine/launch_options.h"
#include "engine/rng.h"
#include "engine/scene_registry.h"
#include "engine/sdl/mpg123_decoder.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sdl/sdl_clipboard.h"
#include "engine/widget_script.h"
#include "importer/importer.h"
#include "lang/lang.h"
#include "ui/bench_run.h"
#include "ui/boot.h"
#include "ui/match_script.h"
#include "ui/mp_scene.h"
#include "ui/rivals_screen.h"
#include "ui/save_rival_rows.h"
#include "ui/title_menu.h"
#include "ui/widgets_demo.h"
#include "ui/wizard_script.h"

int main(int argc, char** argv) {
    using namespace quill;
    Result<AppOptions> options = AppOptions::parse(argc, argv);
    if (!options) {
        std::cerr << "quillmarsh: " << options.error() << "\n" << AppOptions::usage();
        return SdlApp::EXIT_USAGE;
    }
    if (options->help) {
        std::cout << AppOptions::usage();
        return SdlApp::EXIT_OK;
    }
    if (!options->home.empty()) Files::set_private_root(options->home);
    LaunchOptions::set(*options);
    // A fixed seed makes the whole run repeatable, the app's own draws too
    // (wild animals, soldiers' scan phases), not only the map.
    if (options->seed) Rng::global().seed(0x51A7E5EEDull ^ *options->seed);
    // The importer sits below the store locator, so the app tells it whom to
    // notify when the store appears or is erased.
    Importer::set_rescan_hook([] { GameData::rescan(); });

    // The session log first, so it sees every later line; it also records how
    // the previous run ended.
    const char* log_env = std::getenv("QUILLMARSH_LOG");
    GameLog game_log({.root = Files::private_root(),
                      .headless = options->headless,
                      .force = options->log || (log_env && std::string_view(log_env) == "1"),
                      .screen = "(" + std::to_string(options->size.x) + ", " + std::to_string(options->size.y) + ")",
                      .crash_handler = true});
    GameLog::set_current(&game_log);
    SdlClipboard clipboard;
    Clipboard::set_current(&clipboard);

    // The app-wide services, before the first scene. The mixer outlives the
    // app, which plays it on the sound output while it runs.
    Mpg123Decoder::install();
    AudioMixer mixer(AudioMixer::DEFAULT_RATE, Sfx::PLAYERS);
    AudioMixer::set_current(&mixer);
    Lang::instance().start();
    Rules::instance().load_rules();
    Assets::instance().load_all();
    Sfx::instance().start(mixer);

    // The computer players, of a new game and of a saved one.
    Main::make_rival = [](GameMap& map, int, int civ) { return std::make_unique<Rival>(map, civ); };
    Rival::script_maker = &Rival::load_scripts;
    RivalsScreen::script_lists = &RivalsScreen::rule_lists;
    SaveRivalRows::hooks().make = [](GameMap& map, const JsonValue& record, int seat) -> MapActor* {
        return Rival::remake(map, record, seat);
    };

    // Scenes by name; "boot" is the first unless --scene names another.
    SceneRegistry scenes;
    Boot::register_scene(scenes);
    Main::register_scene(scenes);
    BenchRun::register_scene(scenes);
    TitleMenu::register_scene(scenes);
    WidgetsDemo::register_scene(scenes);
    MpScene::register_scene(scenes);

    SdlApp app(*options, scenes);
    WidgetScript::add_commands(app.script(), [&app] { return app.tree(); });
    MatchScript::add_commands(app.script(), [&app] { return app.tree(); });
    WizardScript::add_commands(app.script(), [&app] { return app.tree(); });
    const int status = app.run();
    Clipboard::set_current(nullptr);
    game_log.finish();
    GameLog::set_current(nullptr);
    return status;
}
