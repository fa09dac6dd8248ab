#include "game/persistence/saveable.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/content/content.h"
#include "engine/core/debug.h"
#include "engine/platform/data_directory.h"
#include "engine/runtime/engine.h"
#include "engine/platform/file_io.h"
#include "game/persistence/encryption.h"
#include "game/persistence/save_settings.h"
#include "game/persistence/text_encryption.h"

namespace bassline {
namespace {

void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

void Saveable::Initialize(std::string_view s) {
    initializedName_ = std::string(s);
    _filePath.clear();
    _tempFilePath.clear();
    try {
        password_ = SaveSettings::LoadPassPhrase(Engine::Get().content().directory());
    } catch (const std::exception& e) {
        // The message names where the pass phrase was looked for, never a value.
        Debug::LogError("Saving is off for " + SaveName() + ": " + e.what());
        return;
    }
    const std::string encoded = TextEncryption::Encrypt(s, password_);
    const std::filesystem::path directory = PersistentDataPath();
    _filePath = directory / encoded;
    _tempFilePath = directory / ("temp" + encoded);
}

std::string Saveable::SaveName() const { return assetName().empty() ? initializedName_ : assetName(); }

void Saveable::Save(const WriteAction& writeAction) {
    if (!isInitialized()) return;
    {
        std::ofstream file(_tempFilePath, std::ios::binary | std::ios::trunc);
        if (!file.is_open())
            throw std::system_error(errno, std::generic_category(), "cannot create " + _tempFilePath.string());
        BinaryWriter writer(file);
        if (writeAction) writeAction(writer);  // the file closes on the way out either way
        writer.Flush();
    }
    Debug::Log("Saving..");
    // The container is written beside the save file and renamed over it when complete.
    Encryption::EncryptFile(_tempFilePath, _filePath, password_);
    RemoveQuietly(_tempFilePath);
}

void Saveable::Load(const ReadAction& readAction) {
    std::error_code ec;
    if (!isInitialized() || !std::filesystem::exists(_filePath, ec)) return;
    // Decrypted into memory, so that a valid save loads from a read-only data directory too.
    std::stringstream payload(std::ios::in | std::ios::out | std::ios::binary);
    try {
        // Only a regular file of a sane size is read: a FIFO or a device there would never end.
        KeptFileRead file = ReadKeptFile(_filePath);
        if (file.refused() && file.error != 0)
            throw std::system_error(file.error, std::generic_category(), "cannot open " + _filePath.string());
        if (file.refused()) throw std::runtime_error(_filePath.string() + " " + file.problem);
        std::istringstream in(std::move(file.bytes), std::ios::binary);
        Encryption::Decrypt(in, payload, password_);
    } catch (const std::system_error& e) {
        // The file system refused (no access): the save may be perfectly good, so it stays for
        // the next run.
        Debug::LogWarning("The saved file for " + SaveName() + " could not be read now; it is kept." + "\nError: " +
                          e.what());
        return;
    } catch (const std::exception& e) {
        // Nothing that failed the container's checks reaches the read step.
        RemoveQuietly(_filePath);
        Debug::LogWarning("An error occured while decrypting the saved file for: " + SaveName() + ". File is deleted." +
                          "\nError: " + e.what());
        return;
    }
    try {
        BinaryReader reader(payload);
        if (readAction) readAction(reader);
    } catch (const EndOfStreamException& e) {
        Debug::LogWarning("The saved data for " + SaveName() + " ended early; the values read so far are kept." +
                          "\nError: " + e.what());
        return;
    }
    Debug::Log("Loading...");
}

void Saveable::RemoveStoredFile() {
    std::error_code ec;
    if (!_filePath.empty() && std::filesystem::exists(_filePath, ec)) std::filesystem::remove(_filePath, ec);
}

}  // namespace bassline
