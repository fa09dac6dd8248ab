/*
 * Looks up objects by path and lists the scenes that searches cover, the active one ahead of the
 * persistent one.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine_core.h"
#include "engine/core/world.h"

namespace bassline {

void Scene::RemoveRoot(GameObject* object) { roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end()); }

GameObject* Scene::FindByPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // Root names may repeat, so a root that lacks the rest of the path does not end the search.
    // With two roots named "Club", "Club/BarRed" is found under the second if the first has no
    // BarRed.
    for (GameObject* root : roots_) {
        if (root->name != rootName) continue;
        if (slash == std::string_view::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        if (t) return t->gameObject();
    }
    return nullptr;
}

std::vector<Scene*> Scene::LoadedScenes() {
    World& world = EngineCore::Get().world();
    return {&world.activeScene(), &world.persistentScene()};
}

}  // namespace bassline
