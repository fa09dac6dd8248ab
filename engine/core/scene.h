#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace bassline {

// A loaded scene: its root objects in order. The persistent set (objects kept across scene
// loads) is a scene of its own, marked as such. A scene loaded from a file outside the build
// list has build index -1 and is an ordinary scene.
class Scene {
public:
    enum class Kind { Loaded, Persistent };
    Scene(int buildIndex, std::string name, std::string file = {}, Kind kind = Kind::Loaded)
        : buildIndex_(buildIndex), name_(std::move(name)), file_(std::move(file)), kind_(kind) {}

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    // The file it was loaded from, as content errors name it; empty for scenes built in code.
    const std::string& file() const { return file_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    bool isPersistent() const { return kind_ == Kind::Persistent; }

    // "Club/BarRed/TakePoint": a root by name, then children by name.
    GameObject* FindByPath(std::string_view path) const;

    // Every loaded scene is searched: the active one, then the persistent set.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (Scene* scene : LoadedScenes())
            for (GameObject* root : scene->roots_)
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* scene : LoadedScenes())
            for (GameObject* root : scene->roots_) {
                auto found = root->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), found.begin(), found.end());
            }
        return out;
    }
    static std::vector<Scene*> LoadedScenes();

private:
    friend class GameObject;
    friend class Transform;
    friend class World;
    friend class SceneManager;
    void AddRoot(GameObject* object) { roots_.push_back(object); }
    void RemoveRoot(GameObject* object);

    int buildIndex_;
    std::string name_;
    std::string file_;
    Kind kind_;
    std::vector<GameObject*> roots_;
};

}  // namespace bassline
