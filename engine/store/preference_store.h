#pragma once
// Integers by key that live across runs: one small JSON file in the data directory, written
// atomically on every change. A damaged file is set aside and the defaults are used. A write
// the file system refuses (a full disk) keeps the values in memory and is tried again, as the
// kept fields are: at most once a second at the end of a frame, when the game is hidden and at
// quit. Until it succeeds, `IsWritten()` says the file is behind.
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace bassline {

class PreferenceStore {
public:
    // A file of a few integers: anything larger is set aside as damaged, so a huge file never
    // stalls the settings' taps with its writes. A write that would go over it (a file stuffed
    // with keys of no use) keeps only the keys this run has asked for or set.
    static constexpr size_t kMaxFileBytes = size_t{64} << 10;
    // Seconds of unscaled time between tries of a refused write.
    static constexpr double kRetryInterval = 1.0;

    explicit PreferenceStore(std::filesystem::path file);

    int GetInt(const std::string& key, int defaultValue = 0);
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    const std::filesystem::path& file() const { return file_; }

    // True when the file holds every value set so far (no write is waiting to be tried again).
    bool IsWritten() const { return !pending_; }
    // Tries a refused write again when the last try is `kRetryInterval` old; `now` is the
    // engine's unscaled time (called at the end of every frame).
    void RetryWrite(double now);
    // Tries a refused write again at once; true when the file is then up to date.
    bool Flush();

private:
    void Load();
    void Save();
    void Write();

    std::filesystem::path file_;
    bool loaded_ = false;
    std::map<std::string, int> values_;
    std::set<std::string> used_;  // keys this run has asked for or set
    bool pending_ = false;  // values set that the file does not hold yet
    bool failed_ = false;   // the last write was refused
    double lastTry_ = 0;    // unscaled time of the last write, as RetryWrite saw it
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
