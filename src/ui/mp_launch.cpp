/*
 * Checks that a match can start, moves the session node to the tree's root, fills Main::mp_params
 * and changes the scene.
 */
#include "ui/mp_launch.h"

#include "engine/log_sink.h"
#include "engine/scene_tree.h"
#include "net/mp_api.h"
#include "ui/main.h"

namespace quill {

bool MpLaunch::launch(MpApi& api, const JsonValue& room, const JsonValue& resume) {
    SceneTree* tree = api.tree();
    int64_t seed = Json::get_int(room, "seed", 0);
    // Tested before anything is changed, so a refused launch leaves the session as it was.
    if (!tree || seed <= 0) return false;
    api.stop_chat();
    api.set_beat_interval(MpApi::PING_EVERY);
    api.keep_alive = true;
    if (Node* parent = api.get_parent(); parent && parent != &tree->root()) {
        std::unique_ptr<Node> owned = parent->remove_child(&api);
        owned->set_name(SESSION_NAME);
        tree->root().add_child(std::move(owned));
    }
    JsonValue mp = JsonValue::object();
    mp["api"] = SESSION_NAME;
    // "host", or no "you" at all, gives slot 0; any other value gives slot 1.
    mp["slot"] = Json::get_string(room, "you", "host") == "host" ? 0 : 1;
    mp["seed"] = seed;
    mp["room"] = room;
    if (!resume.is_null()) mp["resume"] = resume;
    // Set before the scene change, so the new scene finds its parameters.
    Main::mp_params = mp;
    LogSink::instance().write(LogLevel::Info, "[mp] match launched, seed " + std::to_string(seed));
    tree->change_scene(Main::SCENE);
    return true;
}

}  // namespace quill
