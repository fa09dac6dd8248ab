#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bassline {

// RGBA pixels, rows from the top, as the bytes of a PNG file; empty when they make no picture.
// The caller writes them where they go (WriteOutputFile), so a full disk is seen there.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace bassline
