#pragma once
// A data asset that keeps its values in an encrypted save file of its own. The file
// name is the asset's name under the file-name cipher; the record is written to and read from a
// plain temporary file beside it, which is encrypted into (or decrypted from) the save file.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/content/data_asset.h"
#include "game/persistence/binary_reader.h"
#include "game/persistence/binary_writer.h"

namespace bassline {

class Saveable : public DataAsset {
public:
    using WriteAction = std::function<void(BinaryWriter&)>;
    using ReadAction = std::function<void(BinaryReader&)>;

    // Names the save file after `s` and takes the pass phrase from the build's settings
    // (SaveSettings::LoadPassPhrase). Without a pass phrase the asset stays uninitialised (an
    // error is logged) and saves and loads do nothing.
    void Initialize(std::string_view s);
    // Writes the record through `writeAction` (may be empty) into the temporary file, then
    // encrypts it over the save file. The previous save stays whole until the new container is
    // complete. Errors of the write step or the encryption are passed on.
    void Save(const WriteAction& writeAction);
    // Decrypts the save file and reads it through `readAction` (may be empty). A container that
    // fails to open is deleted with a warning and the asset keeps its values; a record that ends
    // early is a warning too. Other errors of the read step are passed on.
    void Load(const ReadAction& readAction);
    // Deletes the save file; the values in memory stay.
    void RemoveStoredFile();

    const std::filesystem::path& filePath() const { return _filePath; }
    const std::filesystem::path& tempFilePath() const { return _tempFilePath; }
    bool isInitialized() const { return !_filePath.empty() && !_tempFilePath.empty(); }

protected:
    // The name the warnings use: the asset's own name, else the one given to Initialize.
    std::string SaveName() const;

private:
    std::filesystem::path _filePath;
    std::filesystem::path _tempFilePath;
    std::string initializedName_;
    std::string password_;  // never logged
};

}  // namespace bassline
