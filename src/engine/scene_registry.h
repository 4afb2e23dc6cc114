#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace quill {

// Scenes by name ("boot", "menu", "main", ...), so --scene and scene changes
// need no knowledge of the game's classes.
class SceneRegistry {
public:
    using Factory = std::function<std::unique_ptr<Node>()>;

    // Replaces an earlier factory of the same name; false when it did.
    bool register_scene(std::string name, Factory factory);
    bool has(std::string_view name) const;
    // Null for an unknown name or a factory that made nothing.
    std::unique_ptr<Node> make(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace quill
