#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace bassline {

// RGBA pixels, rows from the top, to a PNG file. Returns false when the file cannot be written.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace bassline
