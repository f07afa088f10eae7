// PNG frames with an alpha channel, written with libpng: the kind of file
// today's painting programs save when a picture has transparency.
#include <png.h>

#include <stdexcept>
#include <string>

#include "bmp_writer.h"

namespace demo_art {

// The bitmap keeps colours and opacities in two lists, while libpng wants four bytes together per
// pixel, so they are interleaved as R, G, B, A first. One counter indexes both lists, so each must
// hold exactly width times height entries; a mismatch throws before the file is touched.
void write_png(const std::filesystem::path& path, const Bitmap& bitmap) {
    const std::size_t count =
        static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    if (!bitmap.png || bitmap.pixels.size() != count || bitmap.alpha.size() != count)
        throw std::invalid_argument("a PNG frame needs a colour and an opacity for each pixel");
    std::vector<png_byte> rgba;
    rgba.reserve(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        rgba.push_back(bitmap.pixels[i].r);
        rgba.push_back(bitmap.pixels[i].g);
        rgba.push_back(bitmap.pixels[i].b);
        rgba.push_back(bitmap.alpha[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means rows packed without gaps, top row first: 80 pixels across take 320
    // bytes.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + path.string() + ": " + image.message);
}

// The caller must supply width * height * 4 bytes, top row first.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes no picture and only reports in size how many bytes it
    // needs. The second call fills a buffer of that length and sets size to the bytes written, to
    // which the result is trimmed.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot encode a PNG picture: ") + image.message);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot encode a PNG picture: ") + image.message);
    out.resize(size);
    return out;
}

}  // namespace demo_art
