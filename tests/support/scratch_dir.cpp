/*
 * Creates the directory with mkdtemp, which writes the chosen name into the pattern, and removes
 * it in the destructor, where errors are dropped instead of thrown.
 */
#include "support/scratch_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace bassline::test {

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bassline-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch directory");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace bassline::test
