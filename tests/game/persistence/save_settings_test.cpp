/*
 * Checks where SaveSettings::LoadPassPhrase looks: a non-empty environment variable wins, then
 * settings.json in the given content directory, and failing both it throws a std::runtime_error.
 * Tests write settings into a scratch directory and keep a PassPhraseVariable alive while they
 * call the loader, because the environment belongs to the whole process.
 */
#include "game/persistence/save_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "support/scratch_dir.h"

namespace bassline {
namespace {

// Sets or clears the pass-phrase variable for one test and puts back what was there.
class PassPhraseVariable {
public:
    explicit PassPhraseVariable(const char* value) {
        // Copied, because setenv may invalidate the pointer that getenv gave. The optional tells
        // an unset variable from an empty one.
        if (const char* old = std::getenv(kName)) saved_ = old;
        if (value) setenv(kName, value, 1);
        else unsetenv(kName);
    }
    ~PassPhraseVariable() {
        if (saved_) setenv(kName, saved_->c_str(), 1);
        else unsetenv(kName);
    }

private:
    static constexpr const char* kName = "BASSLINE_SAVE_PASSPHRASE";
    std::optional<std::string> saved_;
};

class SaveSettingsTest : public ::testing::Test {
protected:
    test::ScratchDir content;
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the loader reads it. Each call replaces the former text.
    void WriteSettings(const std::string& text) { std::ofstream(content / "settings.json") << text; }

    // The error LoadPassPhrase gives; fails the test if it gives none.
    std::string Failure() {
        try {
            SaveSettings::LoadPassPhrase(content.path());
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        ADD_FAILURE() << "no error";
        return {};
    }
};

TEST_F(SaveSettingsTest, EnvironmentOverridesTheSettingsFile) {
    WriteSettings(R"({"savePassPhrase": "from the file"})");
    {
        PassPhraseVariable set("from the environment");
        EXPECT_EQ(SaveSettings::LoadPassPhrase(content.path()), "from the environment");
    }
    // An empty variable counts as unset. The cast gives both list elements the type const char*,
    // which the loop needs.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        PassPhraseVariable cleared(unset);
        EXPECT_EQ(SaveSettings::LoadPassPhrase(content.path()), "from the file");
    }
}

TEST_F(SaveSettingsTest, UnusableSettingsNameTheFileButNotTheValue) {
    PassPhraseVariable cleared(nullptr);
    EXPECT_NE(Failure().find("settings.json"), std::string::npos);
    // Broken JSON, no object, no such key, an empty value and a value of the wrong type. Only the
    // last contains "secret", so it is the case that shows whether a message repeats the value.
    for (const char* text : {"{", "[]", R"({"other": 1})", R"({"savePassPhrase": ""})",
                             R"({"savePassPhrase": ["secret value"]})"}) {
        SCOPED_TRACE(text);
        WriteSettings(text);
        const std::string message = Failure();
        EXPECT_NE(message.find("settings.json"), std::string::npos) << message;
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
    }
}

TEST(SaveSettings, GameContentHoldsA44CharacterPassPhrase) {
    PassPhraseVariable cleared(nullptr);
    const std::string passPhrase = SaveSettings::LoadPassPhrase(BASSLINE_SOURCE_DIR "/content");
    EXPECT_EQ(passPhrase.size(), 44u);
    // The message leaves the character out, since printing it would put part of the pass phrase
    // into the test output.
    for (char c : passPhrase) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "a character outside printable ASCII";
}

}  // namespace
}  // namespace bassline
