/*
 * Keeps factories in an ordered map, so names() comes out sorted and make() runs the factory anew
 * at each call.
 */
#include "engine/scene_registry.h"

namespace quill {

bool SceneRegistry::register_scene(std::string name, Factory factory) {
    auto [it, inserted] = _factories.insert_or_assign(std::move(name), std::move(factory));
    (void)it;
    return inserted;
}

bool SceneRegistry::has(std::string_view name) const { return _factories.find(name) != _factories.end(); }

std::unique_ptr<Node> SceneRegistry::make(std::string_view name) const {
    auto it = _factories.find(name);
    // Calling an empty std::function would throw, so it gives null here, though has() still finds
    // the name.
    if (it == _factories.end() || !it->second) return nullptr;
    return it->second();
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(_factories.size());
    for (const auto& [name, f] : _factories) out.push_back(name);
    return out;
}

}  // namespace quill
