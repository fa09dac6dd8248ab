/*
 * Keeps chosen component fields across runs in one JSON file. The constructor reads the field
 * lists from the settings. A scene load then finds the matching components, reads the file if this
 * run has not done so yet, restores the stored values and takes a snapshot of each component. At
 * each frame end fresh snapshots are compared with the old ones, and a difference sets dirty_,
 * which a successful write clears. A write merges the snapshots into store_, the whole file in
 * memory, and replaces the file from it. Restoring must come before the first snapshot, and a
 * scene's last write before its components are let go.
 */
#include "engine/store/kept_fields_store.h"

#include <nlohmann/json.hpp>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/field_reader.h"
#include "engine/content/field_writer.h"
#include "engine/content/json_depth.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/file_io.h"
#include "engine/platform/wall_clock.h"
#include "engine/scene/scene_manager.h"

namespace bassline {

using nlohmann::json;

namespace {

// Optional in the file: CheckShape does not look at it, so the code that uses the stamps tests
// first that they are an object.
constexpr const char* kWrittenAt = "writtenAt";

json EmptyStore() { return json{{"version", KeptFieldsStore::Version}, {"slots", json::object()}}; }

// Throws std::runtime_error naming what does not have the store's shape.
void CheckShape(const json& store) {
    if (!store.is_object()) throw std::runtime_error("expected an object");
    if (!store.contains("version") || store["version"] != KeptFieldsStore::Version)
        throw std::runtime_error("expected \"version\": " + std::to_string(KeptFieldsStore::Version));
    if (!store.contains("slots") || !store["slots"].is_object()) throw std::runtime_error("expected an object \"slots\"");
    // Write indexes into these levels with [], which throws on a number or an array, so a file
    // with a wrong level is refused here, before it becomes the store.
    for (const auto& [slot, objects] : store["slots"].items()) {
        if (!objects.is_object()) throw std::runtime_error("slot \"" + slot + "\" is not an object");
        for (const auto& [path, types] : objects.items()) {
            if (!types.is_object()) throw std::runtime_error("object \"" + path + "\" is not an object");
            for (const auto& [type, fields] : types.items())
                if (!fields.is_object()) throw std::runtime_error("\"" + path + "\" " + type + " is not an object");
        }
    }
}

// The stamp a write gives `slot`: the clock in whole seconds, or the slot's stamp when that is
// later, so a clock set back and then right again never counts the time it was back as time
// away. A stamp further ahead than the clock can be moved (kMaxOffsetSeconds) came from no clock
// the game read: the clock's reading replaces it. Nothing when the clock reads a number no
// stamp holds (the stamp stays as it was).
std::optional<int64_t> NextStamp(const json& stamps, const std::string& slot, double now) {
    constexpr double kLargest = 9.0e15;  // whole seconds a double holds exactly, with room
    // Written as a negated less-than so that NaN, which fails every such comparison, gives no
    // stamp either.
    if (!(std::fabs(now) < kLargest)) return std::nullopt;
    double stamp = std::floor(now);
    if (const auto old = stamps.find(slot); old != stamps.end() && old->is_number()) {
        const double before = old->get<double>();
        // With an old stamp of 1000 and the clock at 900.7, the new reading is 900 and the gap
        // 100: as long as the limit is at least 100, the stamp stays 1000. With the clock at
        // 1050.2 the old stamp is not later, and the result is 1050.
        if (std::isfinite(before) && before > stamp && before - stamp <= WallClock::kMaxOffsetSeconds) stamp = std::floor(before);
    }
    return static_cast<int64_t>(stamp);
}

// Depth first, a parent before its children. Track numbers objects of the same path in this order,
// so another order would give stored values to different objects.
void CollectObjects(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform()->children()) CollectObjects(child->gameObject(), out);
}

}  // namespace

// One component under one of the two lists; a type in both lists gives two of these for the same
// component. `last` is what NoteChanges compares with and what Write stores. It moves on as soon
// as a change is seen, so after a refused write it is already newer than the file, and dirty_ is
// what remembers that.
struct KeptFieldsStore::Tracked {
    // A component can be destroyed while it is tracked, so this is tested before each later
    // snapshot.
    Ref<Component> component;
    const ContentType* type = nullptr;
    // Points into the store's own lists, which are filled in the constructor and left alone
    // afterwards, so the address stays good.
    const std::set<std::string>* fields = nullptr;
    std::string objectKey;
    std::string typeKey;
    bool allLevels = false;  // kept in AllLevelsSlot rather than the scene's slot
    json last;               // the values as last written (or restored)
};

// The systems looked up here must be in the engine already. The file itself is not touched yet: it
// is read when a scene first has something to restore, or when slots are to be forgotten.
KeptFieldsStore::KeptFieldsStore(EngineCore& engine)
    : engine_(engine),
      content_(EngineCore::RequireSystem<Content>()),
      registry_(EngineCore::RequireSystem<ComponentRegistry>()),
      scenes_(EngineCore::RequireSystem<SceneManager>()),
      file_(EngineCore::RequireSystem<DataFolder>().path / FileName), store_(std::make_unique<json>()) {
    LoadSettings();
}

// Defined here because the header only declares Tracked and the JSON type, and destroying the
// members needs both complete.
KeptFieldsStore::~KeptFieldsStore() = default;

void KeptFieldsStore::LoadSettings() {
    LoadList("keptFields", keptByTypeName_);
    LoadList("keptFieldsAllLevels", keptForAllLevels_);
    const std::string display = content_.DisplayPath("settings.json");
    for (const auto& [typeName, fields] : keptForAllLevels_) {
        // The same field in both lists would have two stored values, one in the scene's slot and
        // one in the shared slot, with no rule for which one wins. The same type in both lists is
        // fine as long as the fields differ.
        const auto perLevel = keptByTypeName_.find(typeName);
        if (perLevel == keptByTypeName_.end()) continue;
        for (const std::string& field : fields)
            if (perLevel->second.count(field))
                throw ContentError(display, "", "keptFieldsAllLevels." + typeName,
                                   "\"" + field + "\" is also in keptFields; keep it in one list");
    }
}

void KeptFieldsStore::LoadList(const char* key, FieldLists& lists) {
    const json& settings = content_.settings();
    const std::string display = content_.DisplayPath("settings.json");
    // No list under this key means nothing is kept by it, which is not an error.
    if (!settings.contains(key)) return;
    const json& kept = settings[key];
    if (!kept.is_object())
        throw ContentError(display, "", key, "expected {\"TypeName\": [\"field\", ...]}");
    for (const auto& [typeName, fields] : kept.items()) {
        const std::string where = std::string(key) + "." + typeName;
        if (!fields.is_array()) throw ContentError(display, "", where, "expected an array of field names");
        // An empty array still makes an entry for the type, so the lists count as non-empty; Track
        // skips such an entry. A field named twice is held once.
        std::set<std::string>& names = lists[typeName];
        for (size_t i = 0; i < fields.size(); ++i) {
            // The place in the error counts from 0: a bad second name of type T under keptFields
            // is reported as keptFields.T[1].
            if (!fields[i].is_string())
                throw ContentError(display, "", where + "[" + std::to_string(i) + "]", "expected a field name");
            names.insert(fields[i].get<std::string>());
        }
    }
}

void KeptFieldsStore::LoadStore() {
    if (storeLoaded_) return;
    // Set before the reading, so a damaged file is dealt with once and later calls keep the store
    // in memory, which may hold newer values than the file.
    storeLoaded_ = true;
    *store_ = EmptyStore();
    const KeptFileRead file = ReadKeptFile(file_, kMaxFileBytes);
    // Neither read nor refused: the run goes on with the empty store and no warning.
    if (!file.read() && !file.refused()) return;
    try {
        // Never a FIFO, a device or a huge file: reading it would wait or fill the memory.
        if (file.refused()) throw std::runtime_error(file.problem);
        // Writing a value back recurses once per level: refuse what could not be written.
        if (JsonDepth(file.bytes) > kMaxJsonDepth)
            throw std::runtime_error("nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
        json parsed = json::parse(file.bytes);
        // Checked on a separate value and moved into the store only when it passes, so a failure
        // at any step above leaves the empty store in place.
        CheckShape(parsed);
        *store_ = std::move(parsed);
    } catch (const std::exception& e) {
        // Moved out of the way before anything is written, since the next write goes to this same
        // path and would replace the damaged file.
        const std::filesystem::path moved = SetAside(file_);
        Debug::LogWarning("Kept-fields file " + file_.string() + " is damaged (" + e.what() + "); " +
                          (moved.empty() ? std::string("it could not be set aside") : "set aside as " + moved.string()) +
                          ". The scene starts from its designer values.");
    }
}

// Fills tracked_ with one entry for each match of a component and a listed type. The keys made
// here are the ones Restore looks up and Write stores under, so a change to how they are built
// loses the values of existing files.
void KeptFieldsStore::Track(Scene& scene) {
    // The listed types that exist in this build, by C++ type; a type may be in both lists.
    struct Listed {
        const ContentType* type;
        const std::set<std::string>* fields;
        bool allLevels;
    };
    std::unordered_multimap<std::type_index, Listed> kept;
    for (const bool allLevels : {false, true}) {
        for (const auto& [typeName, fields] : allLevels ? keptForAllLevels_ : keptByTypeName_) {
            const ContentType* type = registry_.Find(typeName);
            // Skipped without a word here; CheckList has already warned about types that cannot be
            // kept.
            if (!type || type->isAsset || type->isTransform || fields.empty()) continue;
            kept.emplace(type->type, Listed{type, &fields, allLevels});
        }
    }
    if (kept.empty()) return;

    std::vector<GameObject*> objects;
    for (GameObject* root : scene.rootObjects()) CollectObjects(root, objects);
    std::map<std::string, int> pathCount;
    for (GameObject* object : objects) {
        std::string objectKey = object->Path();
        // The first object of a path keeps the plain path and later ones get a number: three
        // objects at A/B become A/B, A/B#2 and A/B#3.
        if (const int n = ++pathCount[objectKey]; n > 1) objectKey.append("#").append(std::to_string(n));
        // Counted apart for each list, because the two lists write to different slots: a lone
        // component of a type in both lists has the plain type name in each, with no #2.
        std::map<std::pair<std::string, bool>, int> typeCount;
        for (const auto& component : object->components()) {
            // Matches the exact type of the component: an instance of a derived class is not found
            // under its listed base class.
            const auto [first, last] = kept.equal_range(std::type_index(typeid(*component)));
            for (auto it = first; it != last; ++it) {
                Tracked t;
                t.component = component.get();
                t.type = it->second.type;
                t.fields = it->second.fields;
                t.allLevels = it->second.allLevels;
                t.objectKey = objectKey;
                t.typeKey = t.type->name;
                if (const int n = ++typeCount[{t.typeKey, t.allLevels}]; n > 1)
                    t.typeKey.append("#").append(std::to_string(n));
                tracked_.push_back(std::move(t));
            }
        }
    }
}

// Reads the live component, so the reference must still be set: NoteChanges tests it before
// calling.
json KeptFieldsStore::Snapshot(Tracked& tracked) {
    json values = json::object();
    FieldWriter writer(values, tracked.fields);
    tracked.type->write(*tracked.component.get(), writer);
    return values;
}

// Runs at the first scene load that has any list, not in the constructor, because types may still
// be registered after the store is made. Later loads do not repeat the warnings.
void KeptFieldsStore::CheckListOnce() {
    if (listChecked_) return;
    listChecked_ = true;
    CheckList(keptByTypeName_);
    CheckList(keptForAllLevels_);
}

void KeptFieldsStore::CheckList(const FieldLists& lists) {
    for (const auto& [typeName, fields] : lists) {
        const ContentType* type = registry_.Find(typeName);
        if (!type) {
            Debug::LogWarning("keptFields in settings.json: no type \"" + typeName + "\" is registered; it is not kept");
            continue;
        }
        if (type->isAsset || type->isTransform || !type->create) {
            Debug::LogWarning("keptFields in settings.json: " + typeName + " is not a component; it is not kept");
            continue;
        }
        // The names the type visits, read from a throw-away instance outside any scene.
        const std::unique_ptr<Object> probe = type->create();
        json values = json::object();
        FieldWriter writer(values, &fields);
        type->write(*probe, writer);
        // The writer was given the listed names, so a name missing from its output is one the type
        // does not write.
        for (const std::string& field : fields)
            if (!values.contains(field))
                Debug::LogWarning("keptFields in settings.json: " + typeName + " has no field \"" + field +
                                  "\"; it is not kept");
    }
}

// Puts the stored values of one component back. An object or type with no entry in the slot keeps
// the values it has.
void KeptFieldsStore::Restore(Tracked& tracked, const json& slot) {
    Component& component = *tracked.component.get();
    // Taken before anything is read: the reader may have set some fields by the time a later one
    // throws, and this is what they are put back from.
    const json designer = Snapshot(tracked);
    const auto object = slot.find(tracked.objectKey);
    if (object == slot.end()) return;
    const auto values = object->find(tracked.typeKey);
    if (values == object->end()) return;
    ReadContext context{file_.string(), tracked.objectKey, nullptr, {}, {}};
    try {
        FieldReader reader(*values, context, tracked.typeKey + ".", tracked.fields);
        tracked.type->read(component, reader);
    } catch (const ContentError& e) {
        // A value that no longer fits its field (the game changed): this component keeps its
        // designer values, all of them.
        FieldReader undo(designer, context, "", tracked.fields);
        tracked.type->read(component, undo);
        Debug::LogWarning(std::string("Kept fields not restored: ") + e.what() + "; designer values are used");
    }
}

void KeptFieldsStore::OnSceneLoaded(Scene& scene) {
    tracked_.clear();
    writtenAtLoad_ = {};
    // dirty_ stays set when the last scene's values could not be written: they are in store_,
    // and go out with the next write.
    scene_ = &scene;
    slot_ = scenes_.currentSlot();
    if (keptByTypeName_.empty() && keptForAllLevels_.empty()) return;
    CheckListOnce();
    Track(scene);
    if (tracked_.empty()) return;
    LoadStore();
    writtenAtLoad_ = {};
    // Read now, before this run writes the slot again, so the value stays that of the earlier
    // visit. A missing stamp leaves the kind at None, which callers can tell from a stamp that is
    // not a finite number.
    if (const auto stamps = store_->find(kWrittenAt); stamps != store_->end() && stamps->is_object()) {
        if (const auto stamp = stamps->find(slot_); stamp != stamps->end()) {
            if (stamp->is_number() && std::isfinite(stamp->get<double>()))
                writtenAtLoad_ = {WrittenAt::Kind::Seconds, stamp->get<double>()};
            else
                writtenAtLoad_ = {WrittenAt::Kind::NotANumber, 0};
        }
    }
    const json& slots = (*store_)["slots"];
    const auto slot = slots.find(slot_);
    const auto shared = slots.find(AllLevelsSlot);
    for (Tracked& t : tracked_) {
        const auto from = t.allLevels ? shared : slot;
        if (from != slots.end()) Restore(t, *from);
        // Taken after the restore, so restored values do not count as a change at the first frame
        // end. It is needed for components without stored values too, as Write stores all of them.
        t.last = Snapshot(t);
    }
}

void KeptFieldsStore::NoteChanges() {
    for (Tracked& t : tracked_) {
        if (!t.component) continue;  // destroyed: its last values stay in the store
        json now = Snapshot(t);
        if (now != t.last) {
            t.last = std::move(now);
            dirty_ = true;
        }
    }
}

// Looks for changes itself, so values set since the last frame end go out too, and it does not
// wait for the write interval.
void KeptFieldsStore::Flush() {
    NoteChanges();
    if (dirty_ && Write()) dirty_ = false;
}

bool KeptFieldsStore::Write() {
    // Set before the outcome is known, so a refused write also waits out the interval before
    // OnPhase tries again.
    lastWrite_ = engine_.time().unscaledTime;
    ++writes_;
    for (const Tracked& t : tracked_) {
        json& slot = (*store_)["slots"][t.allLevels ? std::string(AllLevelsSlot) : slot_];
        if (!slot.is_object()) slot = json::object();
        // Replaces the whole entry of the component, so fields no longer listed drop out, while
        // entries of objects that are not tracked now stay. A destroyed component is stored with
        // its last seen values.
        slot[t.objectKey][t.typeKey] = t.last;
    }
    // A scene with nothing in its own slot gets no stamp; fields shared by all levels do not count
    // as a visit to it.
    if (HasSlotObjects()) {
        json& stamps = (*store_)[kWrittenAt];
        if (!stamps.is_object()) stamps = json::object();
        const WallClock* clock = WallClock::Current();
        const WallClock fallback(0);
        if (const std::optional<int64_t> stamp = NextStamp(stamps, slot_, (clock ? *clock : fallback).Now()))
            stamps[slot_] = *stamp;
    }
    std::string text = store_->dump(1) + "\n";
    if (text.size() > kMaxFileBytes) {
        // Read back it would be refused as damaged: what a later run can use is kept.
        const size_t dropped = ForgetSlots([](const std::string&) { return true; });
        Debug::LogWarning("The kept-fields file " + file_.string() + " would be larger than " + std::to_string(kMaxFileBytes) +
                          " bytes; the " + std::to_string(dropped) + " slots of other levels are dropped");
        text = store_->dump(1) + "\n";
    }
    if (!WriteFileAtomic(file_, text)) {
        if (!writeFailed_) Debug::LogWarning("Could not write the kept-fields file " + file_.string() + "; will try again");
        writeFailed_ = true;
        return false;
    }
    if (writeFailed_) Debug::Log("The kept-fields file " + file_.string() + " is written again");
    writeFailed_ = false;
    return true;
}

size_t KeptFieldsStore::ForgetSlots(const std::function<bool(const std::string& slot)>& stale) {
    LoadStore();
    json& slots = (*store_)["slots"];
    std::vector<std::string> gone;
    // The names are gathered first and erased afterwards, because erasing inside the loop would
    // break the iteration.
    for (const auto& [slot, objects] : slots.items())
        if (slot != slot_ && slot != AllLevelsSlot && stale(slot)) gone.push_back(slot);
    json& stamps = (*store_)[kWrittenAt];
    for (const std::string& slot : gone) {
        slots.erase(slot);
        if (stamps.is_object()) stamps.erase(slot);
    }
    // The [] above adds a null entry when the file had no stamps; it is taken out again so that it
    // does not reach the file.
    if (stamps.is_null()) store_->erase(kWrittenAt);
    if (!gone.empty()) dirty_ = true;
    return gone.size();
}

bool KeptFieldsStore::DeleteAll() {
    // With nothing tracked and dirty_ cleared, neither a frame end nor the unload of the current
    // scene writes the old values back.
    tracked_.clear();
    dirty_ = false;
    *store_ = EmptyStore();
    // Counts as loaded even if the deletion below fails, so the old file is not read again in this
    // run.
    storeLoaded_ = true;
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    // A file that was not there is no error, so deleting twice still returns true.
    if (ec) Debug::LogWarning("Could not delete the kept-fields file " + file_.string() + ": " + ec.message());
    return !ec;
}

void KeptFieldsStore::OnPhase(FramePhase phase) {
    if (phase != FramePhase::FrameEnd) return;
    // Runs on every frame end, also inside the interval. With the last write at 9.4 and a change
    // at 10.0, dirty_ is set at 10.0 and the write goes out at the first frame end from 10.4 on.
    // The small tolerance keeps rounding in the time from costing a further frame.
    NoteChanges();
    // A change after a quiet second is written at once; changes that keep coming are gathered
    // into one write a second (the whole store is rewritten and flushed each time).
    if (dirty_ && engine_.time().unscaledTime - lastWrite_ >= kWriteInterval - 1e-9 && Write()) dirty_ = false;
}

bool KeptFieldsStore::HasSlotObjects() const {
    for (const Tracked& t : tracked_)
        if (!t.allLevels) return true;
    return false;
}

void KeptFieldsStore::WriteStamped() {
    // Marks the store as changed so that Flush writes the new stamp; with nothing in the scene's
    // own slot, only real changes are written.
    if (HasSlotObjects()) dirty_ = true;
    Flush();
}

void KeptFieldsStore::OnSceneUnloading(Scene& scene) {
    if (&scene != scene_) return;
    // Must come before the clearing: both the values and the choice to stamp are taken from
    // tracked_. If the write is refused, the values are already in store_ and dirty_ carries them
    // over to the next scene.
    WriteStamped();
    tracked_.clear();
    scene_ = nullptr;
}

void KeptFieldsStore::OnHidden() { WriteStamped(); }

void KeptFieldsStore::OnQuit() {
    WriteStamped();
    // The last chance in this run: say what is lost.
    if (dirty_)
        Debug::LogWarning("The kept-fields file " + file_.string() +
                          " could not be written; the progress since its last write is not kept");
}

void AddKeptFields(EngineCore& engine) {
    // A clock added earlier, for example by a test, is left in place.
    if (!EngineCore::GetSystem<WallClock>()) engine.AddSystem<WallClock>();
    engine.AddSystem<KeptFieldsStore>(engine);
}

}  // namespace bassline
