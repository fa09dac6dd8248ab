#pragma once
// What one run of the game did, as the balance report shows it: plain facts stamped with the
// game clock (seconds since the program started, the logo included), in the order they happened.
// The recorder fills it; the page is drawn from it alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/events/gameplay_events.h"

namespace bassline {

struct RunRecord {
    // A pad of a level as the level found it on its first frame.
    struct Pad {
        std::string what;  // "Table1", "BarGreen"
        std::string path;
        std::string bar;  // the drink its bar pours, or empty
        int32_t price = 0;
        bool boughtBefore = false;  // bought when the level started
    };
    // A level scene from its load to its unloading or the run's end.
    struct Level {
        double start = 0;
        double end = 0;
        int32_t number = 0;  // the stored current level while it played
        std::string scene;
        int32_t startBalance = 0;
        int32_t endBalance = 0;
        std::optional<double> won;
        std::vector<Pad> pads;  // in the scene's order
    };
    // A pad paid off or an upgrade level bought.
    struct Purchase {
        double time = 0;
        size_t level = 0;  // index into levels
        bool upgrade = false;
        std::string what;  // "Table1", "BarGreen"; "red bar", "DJ booth", "player"
        std::string path;  // the pad's or the upgrade point's object path
        int32_t price = 0;  // the pad's designed price; the level's price
        int32_t upgradeLevel = 0;  // the level bought (upgrades)
        std::string bar;  // a pad whose thing is a bar: the drink it pours ("green"), else empty
        int32_t balanceAfter = 0;
    };
    struct Income {
        double time = 0;
        EIncomeSource source = EIncomeSource::EntryFee;
        int32_t amount = 0;
    };
    struct Pleased {
        double time = 0;
        bool dancer = false;
    };
    struct Lost {
        double time = 0;
        ELossReason reason = ELossReason::GaveUpWaiting;
    };
    enum class Incident : int32_t { Started, Vomit, CaughtByPlayer, CaughtByBodyguard, BrokeFree, ThrownOut };
    static constexpr int kIncidentKinds = 6;
    struct Mark {
        double time = 0;
        Incident kind = Incident::Started;
    };
    // Taken at the first frame of each game second of a level (and at its first frame).
    struct Sample {
        double time = 0;
        size_t level = 0;
        int32_t balance = 0;
        int32_t affordable = 0;  // pads for sale and upgrade points whose remaining price is at most the balance
    };
    // Game time inside a level during which the music flag stayed as it was.
    struct Span {
        double from = 0;
        double to = 0;
        bool music = false;
    };

    // What the club as it stood would earn while the game is closed, at a level's first frame and
    // after each pad bought: its rate and the amounts for 10 minutes, 1 hour and 3 hours away.
    struct AwayStage {
        double time = 0;
        size_t level = 0;
        std::string after;  // the pad just bought; empty at the level's start
        float ratePerMinute = 0;
        float capMinutes = 0;
        int32_t tenMinutes = 0;
        int32_t oneHour = 0;
        int32_t threeHours = 0;
    };

    uint32_t seed = 0;
    std::string build;
    double seconds = 0;  // the game clock at the end of the run

    std::vector<Level> levels;
    std::vector<Purchase> purchases;
    std::vector<Income> incomes;
    std::vector<double> admitted;
    std::vector<double> paymentsLost;
    std::vector<Pleased> pleased;
    std::vector<Lost> lost;
    std::vector<Mark> incidents;
    std::vector<double> recordsStarted;
    std::vector<double> musicRunOuts;
    std::optional<double> tutorialOver;
    std::vector<Sample> samples;
    std::vector<Span> spans;
    std::vector<AwayStage> awayStages;
    int64_t awayCollected = 0;  // money earned away and collected in this run

    // Every rise and every fall of the balance inside a level, as the money counter saw them.
    int64_t rises = 0;
    int64_t falls = 0;
};

}  // namespace bassline
