/*
 * Finds the save pass phrase by trying the environment first and the settings file second, and
 * throws a separate error for a file that cannot be opened, parsed or used.
 */
#include "game/persistence/save_settings.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bassline {

std::string SaveSettings::LoadPassPhrase(const std::filesystem::path& contentDir) {
    // The view is copied into a string because getenv needs a null-terminated name. A variable set
    // to nothing counts as unset.
    if (const char* fromEnvironment = std::getenv(std::string(PassPhraseVariable).c_str());
        fromEnvironment && *fromEnvironment)
        return fromEnvironment;

    const std::filesystem::path file = contentDir / SettingsFileName;
    std::ifstream in(file);
    if (!in.is_open())
        throw std::runtime_error("no save pass phrase: " + std::string(PassPhraseVariable) + " is not set and " +
                                 file.string() + " cannot be opened");
    // The false turns parse exceptions off; bad JSON gives a discarded value instead, tested next.
    const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_discarded()) throw std::runtime_error(file.string() + " is not valid JSON");
    const auto entry = settings.is_object() ? settings.find(std::string(PassPhraseKey)) : settings.end();
    // The type test must come before get_ref, which throws on a value that is not a string.
    if (entry == settings.end() || !entry->is_string() || entry->get_ref<const std::string&>().empty())
        throw std::runtime_error(file.string() + " has no non-empty string \"" + std::string(PassPhraseKey) + "\"");
    return entry->get<std::string>();
}

}  // namespace bassline
