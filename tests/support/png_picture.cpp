/*
 * Decodes a PNG through libpng's simplified API in two steps, header first and pixels second, then
 * packs the bytes into one integer a pixel.
 */
#include "support/png_picture.h"

#include <png.h>

namespace tovik_test {

Picture ReadPng(const std::filesystem::path& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // Must precede PNG_IMAGE_SIZE, which sizes the buffer from this format.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, bytes.data(), 0, nullptr)) return picture;
    // Set only once both reads succeed, so failures return 0x0.
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        picture.pixels.push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 |
                                 bytes[i + 2]);
    return picture;
}

}  // namespace tovik_test
