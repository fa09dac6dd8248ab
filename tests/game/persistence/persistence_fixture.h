#pragma once
// A real engine on tests/fixtures/persistence (pass phrase kTestPassPhrase, assets Coins 0..10,
// Gems with the default bounds, Stars 2..20 at 5, Level at 1) and helpers to plant save files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "save_test_files.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline::test {

// Clears $BASSLINE_SAVE_PASSPHRASE for one test so the fixture's settings give the pass phrase.
class NoPassPhraseVariable {
public:
    NoPassPhraseVariable();
    ~NoPassPhraseVariable();

private:
    std::optional<std::string> saved_;
};

class PersistenceTest : public ::testing::Test {
protected:
    NoPassPhraseVariable noVariable;
    TestEngine engine{{.contentDir = FixtureContent("persistence")}};
    ScratchDir scratch;

    template <class T>
    T& Asset(const std::string& name) {
        T* asset = engine->content().GetAsset<T>(name);
        if (!asset) throw std::runtime_error("no asset " + name);
        return *asset;
    }
    // Where the save file of the asset `name` lives.
    std::filesystem::path SaveFileOf(const std::string& name) const;
    // Writes a container of `payload` as the save file of `name`.
    void PlantSave(const std::string& name, const std::vector<std::uint8_t>& payload,
                   std::string_view passPhrase = kTestPassPhrase);
    // The payload of the save file of `name`.
    std::vector<std::uint8_t> OpenSave(const std::string& name);
    // The names of the files in the data directory.
    std::set<std::string> DataFiles() const;
};

std::vector<std::uint8_t> Int32Bytes(std::int32_t value);

}  // namespace bassline::test
