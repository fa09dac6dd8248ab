#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bassline {

// Where the save pass phrase comes from: the environment variable overrides the content
// setting. Errors name the source, never the value.
class SaveSettings {
public:
    static constexpr std::string_view PassPhraseVariable = "BASSLINE_SAVE_PASSPHRASE";
    static constexpr std::string_view PassPhraseKey = "savePassPhrase";
    static constexpr std::string_view SettingsFileName = "settings.json";

    // The pass phrase from $BASSLINE_SAVE_PASSPHRASE when set and not empty, else from the
    // "savePassPhrase" string of `contentDir`/settings.json. Throws std::runtime_error when
    // neither gives a non-empty text.
    static std::string LoadPassPhrase(const std::filesystem::path& contentDir);
};

}  // namespace bassline
