// bassline-save: encrypts, decrypts and inspects save containers, and prints the file name a save
// asset is stored under. The pass phrase comes from $BASSLINE_SAVE_PASSPHRASE or the content
// settings and is never printed.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/content_directory.h"
#include "engine/platform/file_io.h"
#include "game/persistence/crypto_help_exception.h"
#include "game/persistence/encryption.h"
#include "game/persistence/save_settings.h"
#include "game/persistence/text_encryption.h"

namespace {

namespace fs = std::filesystem;
using namespace bassline;

// Command-line front end over the game's own save encryption code. Arguments pass from main, which
// strips the options, to Run, which checks the command and its operand count before it loads the
// pass phrase and does any work. Failures inside Run travel as exceptions to main, which prints
// them to stderr and exits with 1, while misuse of the command line exits with 2.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: bassline-save [--content DIR] COMMAND\n"
    "  encrypt IN OUT      write the save container of IN to OUT\n"
    "  decrypt IN OUT      check the save container IN and write its payload to OUT\n"
    "  filename NAME       print the file name the save asset NAME is stored under\n"
    "  show FILE           print the 32-bit integer a resource or level save holds\n"
    "The pass phrase is $BASSLINE_SAVE_PASSPHRASE, else \"savePassPhrase\" of DIR/settings.json\n"
    "(DIR defaults to the build's content folder).\n";

// Returns the exit code as well as printing, so a caller can report and leave in one statement.
int Usage(const std::string& problem) {
    std::cerr << "bassline-save: " << problem << "\n" << kUsageText;
    return kUsage;
}

// Compares the files themselves, not the spelling of the paths, so a link to IN counts as the same
// file. An error, such as OUT not existing yet, yields false and lets the command go on.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

// Decrypts into memory, so an exception from Decrypt leaves before anything reaches stdout.
int Show(const fs::path& file, const std::string& passPhrase) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) throw std::system_error(errno, std::generic_category(), "cannot open " + file.string());
    std::ostringstream payload(std::ios::binary);
    Encryption::Decrypt(in, payload, passPhrase);
    const std::string record = payload.str();
    if (record.size() != 4) {
        std::cerr << "bassline-save: " << file.string() << ": expected a 4-byte record, found " << record.size()
                  << " bytes\n";
        return kFailed;
    }
    std::uint32_t bits = 0;
    // Lowest byte first: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300, and FF FF FF FF prints as -1.
    // The cast through unsigned char stops bytes of 0x80 and up from being sign-extended over the
    // higher bits.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(record[static_cast<std::size_t>(i)])) << (8 * i);
    std::cout << static_cast<std::int32_t>(bits) << "\n";
    return 0;
}

int Run(const std::vector<std::string>& args, const fs::path& contentDir) {
    const std::string& command = args[0];
    const std::size_t operands = command == "encrypt" || command == "decrypt" ? 2
                                 : command == "filename" || command == "show" ? 1
                                                                              : 0;
    if (operands == 0) return Usage("unknown command \"" + command + "\"");
    if (args.size() != operands + 1) return Usage(command + " takes " + std::to_string(operands) + " argument(s)");

    const std::string passPhrase = SaveSettings::LoadPassPhrase(contentDir);
    if (command == "filename") {
        std::cout << TextEncryption::Encrypt(args[1], passPhrase) << "\n";
        return 0;
    }
    if (command == "show") return Show(args[1], passPhrase);

    const fs::path in = args[1];
    const fs::path out = args[2];
    if (SameFile(in, out)) return Usage("IN and OUT must be different files");
    // Made whole in memory (a save is a few dozen bytes) and written only once every check has
    // passed, as the game writes its outputs: a regular OUT is replaced through a temporary, so
    // a failed check or a full disk leaves an OUT that was there as it was; standard output, a
    // FIFO or a device is written in place and never replaced by a file.
    std::ifstream input(in, std::ios::binary);
    if (!input.is_open()) throw std::system_error(errno, std::generic_category(), "cannot open " + in.string());
    std::ostringstream output(std::ios::binary);
    if (command == "encrypt")
        Encryption::Encrypt(input, static_cast<std::int64_t>(fs::file_size(in)), output, passPhrase);
    else
        Encryption::Decrypt(input, output, passPhrase);
    std::string why;
    if (!WriteOutputFile(out, output.str(), &why)) {
        std::cerr << "bassline-save: cannot write " << out.string() << ": " << why << "\n";
        return kFailed;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path contentDir = bassline::DefaultContentDirectory();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsageText;
            return 0;
        }
        if (arg == "--content") {
            if (i + 1 == argc) return Usage("--content needs a folder");
            contentDir = argv[++i];
        } else {
            args.push_back(arg);
        }
    }
    if (args.empty()) return Usage("no command given");

    try {
        return Run(args, contentDir);
    } catch (const std::exception& error) {
        std::cerr << "bassline-save: " << error.what() << "\n";
        return kFailed;
    }
}
