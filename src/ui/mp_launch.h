#pragma once
#include "engine/json.h"

namespace quill {

class MpApi;

// Starting an online match from the lobby or a resume: the session moves to
// the root of the app so it outlives the title scene, and the match scene
// opens on the room's seed.
class MpLaunch {
public:
    static constexpr const char* SESSION_NAME = "MpSession";

    // False when the room cannot be played (no seed) or the session is in no tree.
    static bool launch(MpApi& api, const JsonValue& room, const JsonValue& resume = JsonValue());
};

}  // namespace quill
