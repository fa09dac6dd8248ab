#pragma once
// The recorder behind --report: it lives for the whole run, across the scene loads from the logo
// to the levels, listens to what the club tells the gameplay hub, samples the balance, what the
// player can afford and the music on the game's clock, and at quit writes the balance report,
// one self-contained HTML page.
#include <filesystem>

#include "engine/core/object.h"
#include "engine/runtime/engine.h"
#include "game/report/run_record.h"

namespace bassline {

class Unlockable;
class Upgradeable;

class BalanceRecorder : public EngineSystem {
public:
    // `file` empty: the record is kept and nothing is written.
    BalanceRecorder(Engine& engine, std::filesystem::path file);
    ~BalanceRecorder() override;
    BalanceRecorder(const BalanceRecorder&) = delete;
    BalanceRecorder& operator=(const BalanceRecorder&) = delete;

    void OnPhase(FramePhase phase) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    // Closes the level under way and writes the page; a file that cannot be written is named on
    // stderr and fails the run.
    void OnQuit() override;

    const RunRecord& record() const { return record_; }

private:
    double Now() const;
    bool InLevel() const { return levelOpen_; }
    size_t LevelIndex() const { return record_.levels.empty() ? 0 : record_.levels.size() - 1; }
    int32_t Balance() const;
    int32_t Affordable(int32_t balance) const;
    void Sample();
    void CloseLevel();
    void OnMoneyChanged(int32_t money);
    void OnUnlocked(const Unlockable& pad);
    void OnUpgraded(const Upgradeable& point);
    void Incident(RunRecord::Incident kind);
    void AwayStage(const std::string& after);

    Engine& engine_;
    std::filesystem::path file_;
    RunRecord record_;
    bool levelOpen_ = false;
    bool baselinePending_ = false;  // the next balance a new scene shows is where it starts, not a change
    int32_t lastBalance_ = 0;
    double nextSample_ = 0;
    double lastFrame_ = 0;
    bool listsTaken_ = false;
    std::vector<Ref<Unlockable>> pads_;
    std::vector<Ref<Upgradeable>> points_;
    bool finished_ = false;
};

// Adds the recorder that writes the report to `file` at quit. After RegisterGame: the game's
// registration clears the event hub.
void AddBalanceReport(Engine& engine, const std::filesystem::path& file);

}  // namespace bassline
