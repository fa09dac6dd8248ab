/*
 * Reads and writes whole files in binary mode, so no line ending is translated, and throws with
 * the path on failure.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bassline::test {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) throw std::runtime_error("cannot open " + file.string());
    // Stream buffer iterators skip no whitespace; an empty file gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace bassline::test
