#pragma once
// Kept progress for a club bought in part or in whole: a test that plays the club from its first
// scene writes it into the data directory first.
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bassline::test {

// Marks the given unlockables as bought in the kept fields of `slot`, added to what the
// directory keeps already (the tutorial done, see PrepareDataDir).
inline void WriteBought(const std::filesystem::path& dataDir, const std::vector<std::string>& unlockables,
                        const std::string& slot = "level-1") {
    nlohmann::json bought;
    for (const std::string& path : unlockables) bought[path]["Unlockable"]["attachedUnlockType"] = "Unlocked";
    nlohmann::json store{{"version", 1}, {"slots", nlohmann::json::object()}};
    if (std::ifstream in(dataDir / "kept_fields.json"); in) store = nlohmann::json::parse(in);
    store["slots"][slot].update(bought);
    std::ofstream(dataDir / "kept_fields.json") << store.dump();
}

// Every table and the dance floor bought.
inline void WriteOpenedClub(const std::filesystem::path& dataDir) {
    WriteBought(dataDir, {"Club/Tables/UnlockTable1", "Club/Tables/UnlockTable2", "Club/Tables/UnlockTable3",
                          "Club/UnlockDanceFloor"});
}

// The paths of every object of a scene file that carries an Unlockable, in file order.
inline std::vector<std::string> UnlockablesOf(const std::filesystem::path& sceneFile) {
    std::vector<std::string> paths;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                             const std::string& parent) {
        const std::string path = parent.empty() ? o.at("name").get<std::string>() : parent + "/" + o.at("name").get<std::string>();
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "Unlockable") paths.push_back(path);
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child, path);
    };
    std::ifstream in(sceneFile);
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& root : scene.at("objects")) walk(root, "");
    return paths;
}

// The grown club: every pad of the scene bought (by default the first club, level 1).
inline void WriteGrownClub(const std::filesystem::path& dataDir,
                           const std::filesystem::path& sceneFile = std::filesystem::path(BASSLINE_SOURCE_DIR) /
                                                                    "content/scenes/club.json",
                           const std::string& slot = "level-1") {
    WriteBought(dataDir, UnlockablesOf(sceneFile), slot);
}

}  // namespace bassline::test
