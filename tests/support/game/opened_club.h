#pragma once
// Kept progress for the club in which every table and the dance floor are bought: a test that
// plays the club from its first scene writes it into the data directory first.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace bassline::test {

inline void WriteOpenedClub(const std::filesystem::path& dataDir) {
    nlohmann::json bought;
    for (const char* part : {"Club/Tables/UnlockTable1", "Club/Tables/UnlockTable2", "Club/Tables/UnlockTable3",
                             "Club/UnlockDanceFloor"})
        bought[part]["Unlockable"]["attachedUnlockType"] = "Unlocked";
    std::ofstream(dataDir / "kept_fields.json") << nlohmann::json{{"version", 1}, {"slots", {{"level-1", bought}}}}.dump();
}

}  // namespace bassline::test
