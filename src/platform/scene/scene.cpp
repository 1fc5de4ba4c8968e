/*
 * Free functions through which game code reaches the current scene. Templates are found by path
 * prefix in the scene's map, and instantiating one adds an empty child to the parent and lets the
 * template fill it.
 */
#include "platform/scene/scene.h"

#include "platform/base/log.h"
#include "platform/scene/scene_runner.h"

namespace scene {

Object& Root() {
    return Scene::Current().root();
}

void Reload() {
    Scene::Current().RequestReload();
}

void AddTemplates(std::string prefix, std::function<Template(std::string_view rest)> maker) {
    Scene::Current().templates[std::move(prefix)] = std::move(maker);
}

Template FindTemplate(std::string_view path) {
    for (const auto& [prefix, maker] : Scene::Current().templates) {
        // Prefixes come in sorted order, so "ui/" is asked before "ui/shop/"; an empty answer
        // passes the path on to the next match.
        if (!path.starts_with(prefix)) continue;
        if (Template found = maker(path.substr(prefix.size()))) return found;
    }
    return {};
}

}  // namespace scene

Object& Instantiate(const Template& from, Object& parent) {
    Object& object = parent.AddChild();
    from(object);
    return object;
}

Object* Instantiate(std::string_view path, Object& parent) {
    if (const Template found = scene::FindTemplate(path)) return &Instantiate(found, parent);
    LogError("there is no template '{}'", path);
    return nullptr;
}
