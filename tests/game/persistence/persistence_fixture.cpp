/*
 * Helpers behind the persistence tests: they put encrypted saves where the engine looks for them
 * and read back what it wrote. Planting and opening both go through a plain file in the scratch
 * directory and find the save by the same computed name. The environment variable is cleared for
 * the lifetime of a guard object.
 */
#include "persistence_fixture.h"

#include <cstdlib>

#include "game/persistence/encryption.h"
#include "game/persistence/text_encryption.h"

namespace bassline::test {
namespace {
constexpr const char* kVariable = "BASSLINE_SAVE_PASSPHRASE";
}

NoPassPhraseVariable::NoPassPhraseVariable() {
    // The value is copied before unsetenv, because the pointer from getenv may not outlive the
    // change.
    if (const char* old = std::getenv(kVariable)) saved_ = old;
    unsetenv(kVariable);
}

NoPassPhraseVariable::~NoPassPhraseVariable() {
    // A variable that wasn't set before stays unset.
    if (saved_) setenv(kVariable, saved_->c_str(), 1);
}

std::filesystem::path PersistenceTest::SaveFileOf(const std::string& name) const {
    // The file name is the encrypted asset name, so the encryption must give the same text for the
    // same name each time.
    return engine.dataDir() / TextEncryption::Encrypt(name, kTestPassPhrase);
}

void PersistenceTest::PlantSave(const std::string& name, const std::vector<std::uint8_t>& payload,
                                std::string_view passPhrase) {
    WriteBytes(scratch / "plant", payload);
    Encryption::EncryptFile(scratch / "plant", SaveFileOf(name), passPhrase);
}

std::vector<std::uint8_t> PersistenceTest::OpenSave(const std::string& name) {
    Encryption::DecryptFile(SaveFileOf(name), scratch / "opened", kTestPassPhrase);
    return ReadBytes(scratch / "opened");
}

std::set<std::string> PersistenceTest::DataFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(engine.dataDir()))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<std::uint8_t> Int32Bytes(std::int32_t value) {
    // Low byte first, as the binary writer does it: 10 becomes 0A 00 00 00.
    const auto u = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

}  // namespace bassline::test
