/*
 * Turns the live object tree into one JSON value. DumpState joins the roots of both scenes into
 * one list, DumpPaths walks the trees below them and fixes a path for each object, and DumpObject
 * then writes one entry per object in the order of that walk. All paths are settled before the
 * first entry is written, since a field may refer to an object that comes later; the namer given
 * to each FieldWriter looks such references up in the same table.
 */
#include "engine/store/state_dump.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/field_writer.h"
#include "engine/core/engine_core.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_manager.h"

namespace bassline {
namespace {

// Every object's path in the dump, unique among all objects: its parent's path and its name.
// Among siblings (or the roots of both scenes) the first with a name keeps it and each later one
// gets the first free "#2", "#3", ..., so an object whose name is unique keeps its scene path.
class DumpPaths {
public:
    explicit DumpPaths(const std::vector<GameObject*>& roots) { Name(roots, ""); }

    const std::vector<std::pair<GameObject*, std::string>>& inOrder() const { return order_; }

    // Objects outside the dump (none that a live reference reaches, in practice) keep their path.
    std::string Of(const GameObject& object) const {
        const auto it = byObject_.find(&object);
        return it == byObject_.end() ? object.Path() : it->second;
    }

private:
    void Name(const std::vector<GameObject*>& siblings, const std::string& parentPath) {
        // Holds the siblings' own names before any suffix is made up, so a suffixed name can't
        // take one that a later sibling has. For "A", "A", "A#2" the second object skips "A#2" and
        // becomes "A#3", and the third keeps "A#2".
        std::unordered_set<std::string> plain;
        for (GameObject* object : siblings) plain.insert(object->name);
        std::unordered_set<std::string> taken;
        for (GameObject* object : siblings) {
            std::string name = object->name;
            // An object's own name is in `plain` too, so that set is asked only about suffixed
            // names; otherwise even a unique name would get a suffix.
            for (int n = 2; taken.contains(name) || (name != object->name && plain.contains(name)); ++n)
                name = object->name + "#" + std::to_string(n);
            taken.insert(name);
            const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
            byObject_.emplace(object, path);
            order_.emplace_back(object, path);
            std::vector<GameObject*> children;
            for (Transform* child : object->transform()->children()) children.push_back(child->gameObject());
            Name(children, path);
        }
    }

    std::unordered_map<const GameObject*, std::string> byObject_;
    std::vector<std::pair<GameObject*, std::string>> order_;  // parents before children
};

nlohmann::json DumpObject(ComponentRegistry& registry, GameObject* object, const std::string& path,
                          const FieldWriter::ObjectNamer& namer) {
    nlohmann::json entry;
    entry["path"] = path;
    entry["active"] = object->activeSelf();
    FieldWriter::Write(entry["position"], object->transform()->position());
    // Starts as an empty object, so that an entry without components shows {} and not null.
    nlohmann::json components = nlohmann::json::object();
    for (const auto& c : object->components()) {
        if (c.get() == object->transform()) continue;
        const ContentType* type = registry.FindFor(*c);
        // A component whose type isn't registered is left out of the entry.
        if (!type) continue;
        nlohmann::json fields = nlohmann::json::object();
        FieldWriter writer(fields, nullptr, &namer);
        type->write(*c, writer);
        std::string key = type->name;
        // A second component of one type gets "#2" after its key instead of overwriting the first.
        for (int n = 2; components.contains(key); ++n) key = type->name + "#" + std::to_string(n);
        components[key] = std::move(fields);
    }
    entry["components"] = std::move(components);
    return entry;
}

}  // namespace

nlohmann::json DumpState(EngineCore& engine) {
    SceneManager& scenes = EngineCore::RequireSystem<SceneManager>();
    ComponentRegistry& registry = EngineCore::RequireSystem<ComponentRegistry>();
    nlohmann::json state;
    state["time"] = engine.time().time;
    state["frame"] = engine.time().frameCount;
    Scene& active = scenes.activeScene();
    state["scene"] = {{"index", active.buildIndex()}, {"name", active.name()}};
    std::vector<GameObject*> roots;
    // The active scene goes first, so when a root in each scene has the same name, the persistent
    // one gets the suffix.
    for (Scene* scene : {&active, &scenes.persistentScene()})
        roots.insert(roots.end(), scene->rootObjects().begin(), scene->rootObjects().end());
    const DumpPaths paths(roots);
    const FieldWriter::ObjectNamer namer = [&paths](const GameObject& object) { return paths.Of(object); };
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& [object, path] : paths.inOrder()) objects.push_back(DumpObject(registry, object, path, namer));
    state["objects"] = std::move(objects);
    return state;
}

}  // namespace bassline
