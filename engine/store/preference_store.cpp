/*
 * Holds integer preferences in memory and mirrors them to a small JSON file. The first access
 * loads the file; after that reads come from values_, and each real change rewrites the whole file
 * at once. pending_ is set before a write and cleared when it succeeds, so a refused write leaves
 * it set for RetryWrite or Flush to try again. used_ gathers the keys asked for or set, which
 * decides what survives when the file would grow too large. PlayerPrefs passes its calls on to the
 * engine's store.
 */
#include "engine/store/preference_store.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/json_excerpt.h"
#include "engine/core/debug.h"
#include "engine/core/engine_core.h"
#include "engine/platform/file_io.h"

namespace bassline {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

void PreferenceStore::Load() {
    if (loaded_) return;
    // Set first, so a missing or damaged file is looked at once and the values in memory are not
    // replaced later.
    loaded_ = true;
    const KeptFileRead file = ReadKeptFile(file_, kMaxFileBytes);
    if (!file.read() && !file.refused()) return;
    try {
        if (file.refused()) throw std::runtime_error(file.problem);
        const nlohmann::json j = nlohmann::json::parse(file.bytes);
        if (!j.is_object()) throw std::runtime_error("expected an object");
        // Filled apart from values_ and moved over at the end, so an error on the way leaves no
        // half-read set. Skipped keys are not in it and so leave the file at the next write.
        std::map<std::string, int> values;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // One bad value costs that key only: the others (the level reached) are kept.
            if (!it.value().is_number_integer()) {
                Debug::LogWarning("Preference \"" + it.key() + "\" in " + file_.string() + " is not an integer (" +
                                  JsonExcerpt(it.value()) + "); its default is used");
                continue;
            }
            // A value an int cannot hold would be cut to another one: it reads as absent.
            const bool fits = it.value().is_number_unsigned()
                                  ? it.value().get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                  : it.value().get<int64_t>() >= std::numeric_limits<int>::min() &&
                                        it.value().get<int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                Debug::LogWarning("Preference \"" + it.key() + "\" in " + file_.string() + " is out of range (" +
                                  JsonExcerpt(it.value()) + "); its default is used");
                continue;
            }
            values[it.key()] = it.value().get<int>();
        }
        values_ = std::move(values);
    } catch (const std::exception& e) {
        const auto moved = SetAside(file_);
        Debug::LogWarning("Preference file " + file_.string() + " is damaged (" + e.what() + "); " +
                          (moved.empty() ? std::string("it could not be set aside") : "set aside as " + moved.string()) +
                          ", using defaults");
        values_.clear();
    }
}

void PreferenceStore::Save() {
    // Set before the attempt, so a refusal needs no further step to be remembered.
    pending_ = true;
    Write();
}

void PreferenceStore::Write() {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) j[k] = v;
    std::string text = j.dump(2) + "\n";
    if (text.size() > kMaxFileBytes) {
        // Read back it would be refused as damaged, the level reached with the rest.
        std::erase_if(values_, [this](const auto& entry) { return !used_.count(entry.first); });
        j = nlohmann::json::object();
        for (const auto& [k, v] : values_) j[k] = v;
        text = j.dump(2) + "\n";
        Debug::LogWarning("Preference file " + file_.string() + " would be larger than " + std::to_string(kMaxFileBytes) +
                          " bytes; only the preferences the game uses are kept");
    }
    // Remembered from the previous try, so that a warning comes at the first refusal and a message
    // at the first success after it, with nothing in between.
    const bool failedBefore = failed_;
    failed_ = !WriteFileAtomic(file_, text);
    if (failed_) {
        // Once for a stretch of refusals; the values stay in memory and go out with a later try.
        if (!failedBefore) Debug::LogWarning("Could not write preference file " + file_.string() + "; will try again");
        return;
    }
    pending_ = false;
    if (failedBefore) Debug::Log("The preference file " + file_.string() + " is written again");
}

void PreferenceStore::RetryWrite(double now) {
    if (!pending_) {
        // Moves along while nothing waits, so the wait starts near the refusal: with a frame end
        // at 5.0 and a write refused at 5.3, the next try comes at the first frame end from 6.0
        // on.
        lastTry_ = now;
        return;
    }
    if (now - lastTry_ < kRetryInterval - 1e-9) return;
    lastTry_ = now;
    Write();
}

bool PreferenceStore::Flush() {
    if (pending_) Write();
    return !pending_;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    Load();
    used_.insert(key);
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    Load();
    used_.insert(key);
    auto it = values_.find(key);
    // An unchanged value costs no write. A key that is absent is stored even when the value equals
    // a caller's default, and HasKey is true from then on.
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    Save();
}

bool PreferenceStore::HasKey(const std::string& key) {
    Load();
    used_.insert(key);
    return values_.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    Load();
    // Deleting an absent key does not touch the file.
    if (values_.erase(key)) Save();
}

void PreferenceStore::DeleteAll() {
    Load();
    // The file is not removed but rewritten as an empty object, even when there was nothing to
    // clear.
    values_.clear();
    Save();
}

// These need a PreferenceStore in the running engine; they hold no values of their own.
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return EngineCore::RequireSystem<PreferenceStore>().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) { EngineCore::RequireSystem<PreferenceStore>().SetInt(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return EngineCore::RequireSystem<PreferenceStore>().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { EngineCore::RequireSystem<PreferenceStore>().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { EngineCore::RequireSystem<PreferenceStore>().DeleteAll(); }

}  // namespace bassline
