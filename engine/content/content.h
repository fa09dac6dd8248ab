#pragma once
// The content folder: settings, templates, data assets, and the building of object trees
// from scene and template files.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/content/template.h"
#include "engine/core/math.h"

namespace bassline {

class ComponentRegistry;
class GameObject;
class Scene;
class Transform;
struct PendingReference;
struct ReadContext;
struct TemplateData;  // a template file as read: its name, display path and JSON

class Content {
public:
    // Objects nest at most this deep in one build, templates placed in templates included; far
    // above any real scene, low enough that building never runs out of stack.
    static constexpr int kMaxObjectDepth = 200;
    // Copies made while a copy is being created (its creation steps instantiating again) nest
    // at most this deep: deeper, a template almost surely creates itself.
    static constexpr int kMaxInstantiateDepth = 32;

    explicit Content(std::filesystem::path directory);
    ~Content();

    const std::filesystem::path& directory() const { return directory_; }
    ComponentRegistry& registry() { return *registry_; }

    // content/settings.json, read once; {} when the file is absent. A content folder that does
    // not exist throws ContentError naming it.
    const nlohmann::json& settings();
    // Scene names of the build list, in build order. Each is a name (IsSceneName), never a path.
    std::vector<std::string> buildList();
    // Letters, digits, "_" and "-", at least one: a scene's name, its file scenes/NAME.json
    // inside the content folder (settings.json's "scenes" and --scene take the same names).
    static bool IsSceneName(std::string_view name);

    // Loaded and checked on first use; a bad file throws ContentError.
    const TemplateData* GetTemplate(const std::string& name);
    DataAsset* GetAsset(const std::string& name);
    template <class T>
    T* GetAsset(const std::string& name) {
        return dynamic_cast<T*>(GetAsset(name));
    }
    void ShutdownAssets();

    // Parses a scene file and builds its objects into `scene`, life cycle not yet begun.
    static nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& displayName);
    std::vector<GameObject*> BuildScene(const nlohmann::json& sceneJson, const std::string& displayName, Scene& scene);
    // A copy of a template: under `parent` (or at the active scene's root), created and activated.
    GameObject* Instantiate(const Template& t, Transform* parent, const Vector3* position, const Quaternion* rotation);

    std::string DisplayPath(const std::string& relative) const;

private:
    struct Scope;
    class BuildingTemplate;
    GameObject* BuildObject(const nlohmann::json& j, Scene* scene, Transform* parent, const std::string& parentPath,
                            Scope& scope, bool topLevel = false);
    void ApplyTransform(const nlohmann::json& j, GameObject* object, const std::string& path, Scope& scope);
    void ApplyComponents(const nlohmann::json& j, GameObject* object, const std::string& path, Scope& scope,
                         bool overrideExisting);
    void Resolve(Scope& scope);
    ReadContext Context(const std::string& file, const std::string& objectPath,
                        std::vector<PendingReference>* references);
    void Validate(const TemplateData& data);

    std::filesystem::path directory_;
    std::unique_ptr<ComponentRegistry> registry_;
    bool settingsLoaded_ = false;
    std::unique_ptr<nlohmann::json> settings_;
    std::map<std::string, std::unique_ptr<TemplateData>> templates_;
    std::map<std::string, std::unique_ptr<DataAsset>> assets_;
    std::vector<DataAsset*> assetOrder_;
    std::vector<std::string> templateStack_;  // templates whose copies are being built
    int buildDepth_ = 0;        // BuildObject calls in progress
    int instantiateDepth_ = 0;  // Instantiate calls in progress
};

GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace bassline
