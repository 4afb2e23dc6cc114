#pragma once
#include <functional>

#include "engine/json.h"
#include "engine/result.h"
#include "engine/vec2.h"

namespace quill {

class GameMap;
class Main;
class SceneTree;
class ScriptRunner;

// The script commands that need a running match:
//   tapcell X Y        taps the screen point of map position X, Y (cells,
//                      reals allowed) under the match camera; fails when the
//                      point is off screen
//   snapshot FILE.json writes the match's saved-game document to FILE; no
//                      save slot is touched. Online it adds "online": the
//                      terrain's digest and the other side's ghosts (units
//                      with whether each carries that seat's colour)
//   load FILE.json     loads a saved-game document as the load page does
//                      (the match opens on it next frame); fails, saying
//                      why, when it is refused
class MatchScript {
public:
    static void add_commands(ScriptRunner& runner, std::function<SceneTree*()> tree);

    // Where map position `tile` is on screen now; a failure when it is off screen.
    static Result<Vec2> tile_to_screen(const Main& match, Vec2 tile);
    // The match's saved-game document.
    static JsonValue document(const Main& match);
    // What an online match's snapshot adds.
    static JsonValue online_part(const GameMap& map);
};

}  // namespace quill
