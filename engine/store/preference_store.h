#pragma once
// Integers by key that live across runs: one small JSON file in the data directory, written
// atomically on every change. A damaged file is set aside and the defaults are used.
#include <filesystem>
#include <map>
#include <string>

namespace bassline {

class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file);

    int GetInt(const std::string& key, int defaultValue = 0);
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    const std::filesystem::path& file() const { return file_; }

private:
    void Load();
    void Save();

    std::filesystem::path file_;
    bool loaded_ = false;
    std::map<std::string, int> values_;
};

// The engine's store under the names game code uses.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace bassline
