#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/json.h"
#include "engine/node.h"
#include "engine/result.h"
#include "engine/vec2.h"
#include "ui/mp_match_view.h"

namespace quill {

class BottomBar;
class Controller;
class GameMap;
class GameMenu;
class Hud;
class MapActor;
class MatchDialogs;
class MenuStack;
class MpMatch;
class Building;
class PlacementBar;
class RtsCamera;
class SceneRegistry;
class SceneTree;

// The root of the match scene. Its class-level fields carry a match's
// inputs in from whoever opens the scene (a saved game, a replayed seed, an
// online match, a benchmark's overrides); entering the tree it builds the
// match from them in a fixed order, before the first frame, and then runs
// the real-time status line and the automatic save. A new match is always a new Main: nothing of
// one survives into the next but these class-level fields.
class Main : public Node {
public:
    static constexpr std::string_view SCENE = "main";
    static constexpr std::string_view TITLE = "menu";
    static constexpr double STATUS_EVERY = 30.0;  // real seconds
    static constexpr double AUTOSAVE_EVERY = 120.0;
    static constexpr double TIMER_SLACK = 1e-6;
    static constexpr int ONLINE_SIZE = 144;
    // The camera's first zoom: 1.9 at a view 1840 pixels high, within limits.
    static constexpr double START_ZOOM = 1.9;
    static constexpr double START_ZOOM_HEIGHT = 1840.0;
    static constexpr double START_ZOOM_MIN = 0.7;
    static constexpr double START_ZOOM_MAX = 2.2;
    // The menu pages' layer, above the display.
    static constexpr int PAGES_LAYER = 20;

    // Inputs, set before the scene opens.
    static inline JsonValue pending;          // a saved game to restore
    static inline int64_t restart_seed = -1;  // a match to replay; reset by every assembly
    // What a replay keeps of the match it replays; taken with restart_seed.
    struct Replay {
        int size = 0;
        int civ = 0;
        std::string difficulty;
    };
    static inline std::optional<Replay> restart_setup;
    static inline JsonValue mp_params;      // an online match; taken by the assembly
    static inline int64_t fixed_seed = -1;  // the benchmark's (or --seed's); never reset
    static inline std::string opponent;     // overrides the settings when not empty
    static inline std::string reveal;
    // Makes the computer players of a new game; the app sets it, none in a
    // bare assembly.
    static inline std::function<std::unique_ptr<MapActor>(GameMap&, int seat, int civ)> make_rival;

    // Registers the scene under SCENE; --seed becomes the fixed seed.
    static void register_scene(SceneRegistry& registry);
    // Reads and checks a saved game; a good one becomes `pending` and the
    // match scene opens on it at the end of the frame. A refused one changes
    // nothing and says why.
    static Status load_save(SceneTree& tree, const std::filesystem::path& slot);

    Main();
    ~Main() override;

    GameMap* map = nullptr;
    RtsCamera* cam = nullptr;
    Controller* ctl = nullptr;
    Hud* hud = nullptr;
    // The online match link; none offline.
    MpMatch* mp = nullptr;
    // The display's bars, made again at each of its builds.
    BottomBar* bottom_bar = nullptr;
    PlacementBar* placement_bar = nullptr;
    // The pages behind the display's Menu button.
    MenuStack* pages = nullptr;
    // The display's market and confirmation dialogs.
    MatchDialogs* dialogs() const { return _dialogs.get(); }
    // An online match's link as the display and its pages see it; the
    // assembly fills it when it makes the link.
    MpMatchView mp_view;

    void enter_tree() override;
    void process(double real_dt) override;

    // The offline start at cell `centre` of the freshly generated map, with
    // this run's overrides.
    void new_game(Vec2i centre);
    // The "[status]" line as it would be written now.
    std::string status_line() const;
    // Writes the automatic save of an offline match that is not finished;
    // false when there is none to write or it could not be written.
    bool autosave();
    // The ways out: the same map again, and the title after the automatic save.
    void restart();
    void to_title();

private:
    void assemble();
    // The saved game to load, checked; null when the match starts anew.
    std::optional<JsonValue> take_pending();
    void make_camera(Vec2i start);
    void make_controller();
    // The display with the controller's bars in it, and its menu pages.
    void make_display();
    void make_pages();
    // The debug page, in offline matches.
    bool open_debug();
    // The camera's gestures to the controller and the display's loop overlay.
    void wire_gestures();
    void make_link(const JsonValue& mp, int slot, const JsonValue* resume, std::pair<Building*, Building*> tcs);
    int64_t pick_seed(bool online, const JsonValue& mp) const;
    int count_nodes(const Node& node) const;

    std::unique_ptr<GameMenu> _game_menu;
    std::unique_ptr<MatchDialogs> _dialogs;
    bool _assembled = false;
    double _status_t = 0.0;  // the first line goes out on the first frame
    double _autosave_t = AUTOSAVE_EVERY;
    double _fps_t = 0.0;
    int _fps_frames = 0;
    int _fps = 0;
};

}  // namespace quill
