/*
 * Removes and looks up a scene's root objects, and lists the active and persistent scenes.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"

namespace bassline {

void Scene::RemoveRoot(GameObject* object) { roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end()); }

// "A/B/C" looks for a root A, then "B/C" below it. Roots may share a name, so a miss under one
// goes on to the next; null when none has the path.
GameObject* Scene::FindByPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name != rootName) continue;
        if (slash == std::string_view::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        if (t) return t->gameObject();
    }
    return nullptr;
}

std::vector<Scene*> Scene::LoadedScenes() {
    SceneManager& m = Engine::Get().scenes();
    return {&m.activeScene(), &m.persistentScene()};
}

}  // namespace bassline
