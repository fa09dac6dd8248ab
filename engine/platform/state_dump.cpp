/*
 * Builds a JSON snapshot of the engine: its time, the active scene and a flat list of objects.
 * DumpState starts from the roots of the active scene, then those of the persistent one, and
 * DumpObject recurses through the transforms, appending each parent before its children. The
 * hierarchy survives only in the slash-joined paths, which repeat when siblings share a name.
 */
#include "engine/platform/state_dump.h"

#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/field_writer.h"
#include "engine/core/scene.h"
#include "engine/platform/engine.h"
#include "engine/scene/scene_manager.h"

namespace bassline {
namespace {

void DumpObject(ComponentRegistry& registry, GameObject* object, const std::string& parentPath, nlohmann::json& out) {
    const std::string path = parentPath.empty() ? object->name : parentPath + "/" + object->name;
    nlohmann::json entry;
    entry["path"] = path;
    entry["active"] = object->activeSelf();
    FieldWriter::Write(entry["position"], object->transform()->position());
    nlohmann::json components = nlohmann::json::object();
    for (const auto& c : object->components()) {
        if (c.get() == object->transform()) continue;
        const ContentType* type = registry.FindFor(*c);
        // A component whose type the registry does not know is left out of the dump without a
        // word.
        if (!type) continue;
        nlohmann::json fields = nlohmann::json::object();
        FieldWriter writer(fields);
        type->write(*c, writer);
        std::string key = type->name;
        // Two components of one type must not share a key, or the later would replace the earlier:
        // the second becomes "Name#2", the third "Name#3".
        for (int n = 2; components.contains(key); ++n) key = type->name + "#" + std::to_string(n);
        components[key] = std::move(fields);
    }
    entry["components"] = std::move(components);
    out.push_back(std::move(entry));
    for (Transform* child : object->transform()->children()) DumpObject(registry, child->gameObject(), path, out);
}

}  // namespace

nlohmann::json DumpState(Engine& engine) {
    nlohmann::json state;
    state["time"] = engine.time().time;
    state["frame"] = engine.time().frameCount;
    Scene& active = engine.scenes().activeScene();
    state["scene"] = {{"index", active.buildIndex()}, {"name", active.name()}};
    nlohmann::json objects = nlohmann::json::array();
    for (Scene* scene : {&active, &engine.scenes().persistentScene()})
        for (GameObject* root : scene->rootObjects()) DumpObject(engine.registry(), root, "", objects);
    state["objects"] = std::move(objects);
    return state;
}

}  // namespace bassline
