#pragma once
// The kept-fields store: chosen fields of chosen behaviour types, kept across runs.
//
// content/settings.json lists them as "keptFields": {"TypeName": ["field", ...]}. When the first
// scene loads (every type is registered by then) each listed type that is not registered, and
// each listed field its type does not have, gets one warning and is not kept (a type a later
// part of the game will build shows as such). The values live in one JSON file in the data
// directory, keyed by save slot, object path
// (GameObject::Path(), "#2", "#3" for later objects of the same path) and type name:
//   {"version": 1, "slots": {"<slot>": {"<path>": {"<Type>": {"<field>": value}}}}}
// The slot is SceneManager::currentSlot(). A scene's objects get their kept values after they
// are created and activated, before any first frame; the objects the scene file built are the
// ones covered, active or not. Changes are looked for at the end of every frame; the file is
// rewritten (atomically, so flushed to disk) at most once a second while they go on, and always
// at scene unload, at quit and when the game is hidden: a kill loses at most the last second.
// A damaged file (or one nested too deeply to write back) is set aside with a warning and the
// scene starts from its designer values; a stored value that no longer fits its field (a wrapped
// integer, an infinite number) leaves that component at its designer values, with a warning.
// Only plain values (numbers, bools, strings, enums, vectors, colours) can be kept; references
// cannot.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/engine.h"

namespace bassline {

class Component;
struct ContentType;

class KeptFieldsStore : public EngineSystem {
public:
    static constexpr const char* FileName = "kept_fields.json";
    static constexpr int Version = 1;

    // Reads the list from settings.json; a malformed list throws ContentError naming it.
    explicit KeptFieldsStore(Engine& engine);

    // While kept values keep changing, the store is written at most once per this many seconds
    // of unscaled time.
    static constexpr double kWriteInterval = 1.0;

    const std::filesystem::path& file() const { return file_; }
    // Writes the store now if a kept value changed since the last write.
    void Flush();
    // Deletes the file and forgets every kept value, the current scene's too: nothing is
    // written back before the next scene loads, which starts from its designer values.
    // False when the file could not be deleted.
    bool DeleteAll();
    int writeCount() const { return writes_; }

    void OnPhase(FramePhase phase) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    void OnHidden() override;
    void OnQuit() override;

private:
    struct Tracked {
        Ref<Component> component;
        const ContentType* type = nullptr;
        const std::set<std::string>* fields = nullptr;
        std::string objectKey;
        std::string typeKey;
        nlohmann::json last;  // the values as last written (or restored)
    };

    void LoadSettings();
    void LoadStore();
    void Track(Scene& scene);
    void Restore(Tracked& tracked, const nlohmann::json& slot);
    nlohmann::json Snapshot(Tracked& tracked);
    void CheckListOnce();
    void NoteChanges();
    bool Write();

    Engine& engine_;
    std::filesystem::path file_;
    std::map<std::string, std::set<std::string>> keptByTypeName_;
    bool storeLoaded_ = false;
    nlohmann::json store_;
    const Scene* scene_ = nullptr;
    std::string slot_;
    std::vector<Tracked> tracked_;
    bool dirty_ = false;
    bool writeFailed_ = false;
    bool listChecked_ = false;
    double lastWrite_ = -1e300;  // unscaled time of the last write attempt
    int writes_ = 0;
};

// Adds the kept-fields store to a new engine.
void AddKeptFields(Engine& engine);

}  // namespace bassline
