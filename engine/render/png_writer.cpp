/*
 * Compiles the stb_image_write implementation into this file, its warnings silenced, and wraps it
 * in one size-checked call.
 */
#include "engine/render/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_UNUSED
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace bassline {

bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Multiplying as size_t keeps large dimensions from overflowing int. A longer buffer is
    // accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace bassline
