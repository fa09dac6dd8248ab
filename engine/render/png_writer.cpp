/*
 * Turns RGBA pixels into PNG bytes held in memory, with stb's encoder writing through a callback
 * and no file touched.
 */
#include "engine/render/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace bassline {

namespace {
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    // The product is taken in size_t so a large picture cannot overflow int; a 2 x 2 one needs 16
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return {};
    std::string bytes;
    // Rows lie width * 4 bytes apart, without padding.
    if (stbi_write_png_to_func(AppendBytes, &bytes, width, height, 4, rgba.data(), width * 4) == 0) return {};
    return bytes;
}

}  // namespace bassline
