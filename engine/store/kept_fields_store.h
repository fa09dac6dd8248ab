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
// Each write also stamps the scene's slot with the wall clock (WallClock) under
// "writtenAt": {"<slot>": seconds since 1970}; unload, quit and hiding write even when nothing
// changed, so the stamp of a slot tells when its level was last seen running, and kept values
// and the stamp always go out in the same write.
// A second list, "keptFieldsAllLevels" (same shape), keeps its fields in one slot shared by every
// scene, "*" (a flag the player earns once, such as having finished the tutorial); a field may be
// in only one of the two lists.
// Only plain values (numbers, bools, strings, enums, vectors, colours) can be kept; references
// cannot. The file is read only when it is a regular file of at most kMaxFileBytes (a club's is
// a few kilobytes: larger is damage, and would stall the frame at every write); any other thing
// at its path (a FIFO, a link to a device) is set aside like a damaged file. A game whose slots
// are left behind for good (levels passed) drops them with ForgetSlots.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/engine_core.h"

namespace bassline {

class Component;
class ComponentRegistry;
class Content;
class SceneManager;
struct ContentType;

class KeptFieldsStore : public EngineSystem {
public:
    static constexpr const char* FileName = "kept_fields.json";
    static constexpr int Version = 1;
    // The slot of the fields kept once for every level.
    static constexpr const char* AllLevelsSlot = "*";

    // Reads the list from settings.json; a malformed list throws ContentError naming it.
    explicit KeptFieldsStore(EngineCore& engine);
    ~KeptFieldsStore() override;

    // While kept values keep changing, the store is written at most once per this many seconds
    // of unscaled time.
    static constexpr double kWriteInterval = 1.0;
    // The largest file read back: about 100 times what a club keeps (2.3 KB a level, the passed
    // levels forgotten), so even a write of the largest stays a few milliseconds of the frame. A
    // write that would go over it (a file grown with slots of no use) keeps only the current and
    // all-levels slots.
    static constexpr size_t kMaxFileBytes = size_t{256} << 10;

    // The wall-clock stamp of a slot's last write, as the file held it.
    struct WrittenAt {
        enum class Kind { None, NotANumber, Seconds };
        Kind kind = Kind::None;
        double seconds = 0;
    };
    // The stamp the current scene's slot had when the scene loaded: when the level was last seen
    // in an earlier run (or before a restart), whatever this run has written since.
    const WrittenAt& slotWrittenAtLoad() const { return writtenAtLoad_; }

    const std::filesystem::path& file() const { return file_; }
    // Writes the store now if a kept value changed since the last write.
    void Flush();
    // Deletes the file and forgets every kept value, the current scene's too: nothing is
    // written back before the next scene loads, which starts from its designer values.
    // False when the file could not be deleted.
    bool DeleteAll();
    int writeCount() const { return writes_; }
    // Drops the kept values of every slot `stale` picks (never the current scene's slot, never
    // the all-levels slot), so that a file kept across many levels holds only what can still
    // be read; the file loses them at its next write. Returns how many slots went.
    size_t ForgetSlots(const std::function<bool(const std::string& slot)>& stale);

    void OnPhase(FramePhase phase) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    void OnHidden() override;
    void OnQuit() override;

private:
    struct Tracked;  // a kept component, with its values as last written

    using FieldLists = std::map<std::string, std::set<std::string>>;
    void LoadSettings();
    void LoadList(const char* key, FieldLists& lists);
    void CheckList(const FieldLists& lists);
    void LoadStore();
    void Track(Scene& scene);
    void Restore(Tracked& tracked, const nlohmann::json& slot);
    nlohmann::json Snapshot(Tracked& tracked);
    void CheckListOnce();
    void NoteChanges();
    bool Write();
    // Unload, quit, hiding: the slot's stamp goes out even when no value changed.
    void WriteStamped();
    bool HasSlotObjects() const;

    EngineCore& engine_;
    Content& content_;
    ComponentRegistry& registry_;
    SceneManager& scenes_;
    std::filesystem::path file_;
    FieldLists keptByTypeName_;
    FieldLists keptForAllLevels_;
    bool storeLoaded_ = false;
    std::unique_ptr<nlohmann::json> store_;  // the whole file as last read or written
    const Scene* scene_ = nullptr;
    std::string slot_;
    std::vector<Tracked> tracked_;
    bool dirty_ = false;
    bool writeFailed_ = false;
    bool listChecked_ = false;
    double lastWrite_ = -1e300;  // unscaled time of the last write attempt
    int writes_ = 0;
    WrittenAt writtenAtLoad_;
};

// Adds the wall clock and the kept-fields store to a new engine.
void AddKeptFields(EngineCore& engine);

}  // namespace bassline
