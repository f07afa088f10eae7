// Saves a surface as a PNG file through libpng.
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kernel/host_files.h"

namespace headless {

// Writes a surface to a PNG file as 8-bit RGB, one row at a time, and returns true only when
// libpng and the closing of the file both succeed. The overload without a surface saves the
// current headless screen. A failure after the file is created leaves it on disk, possibly
// incomplete.
bool SavePng(const platform::Surface& surface, const std::string& path) {
    if (surface.width <= 0 || surface.height <= 0) return false;
    // Created by the host's own call, which takes any name the host has.
    const int fd = platform::host::CreateDescriptor(path);
    FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        // Once fdopen succeeds the stream owns the descriptor; only when it fails must the
        // descriptor be closed here.
        if (fd >= 0) ::close(fd);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    std::vector<png_byte> row(static_cast<size_t>(surface.width) * 3);
    // libpng reports errors by jumping back here with a nonzero value, which skips the block and
    // leaves ok false. The row buffer is built before this point, so the jump bypasses no
    // destructor.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width),
                     static_cast<png_uint_32>(surface.height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < surface.height; ++y) {
            const uint32_t* src = surface.Row(y);
            for (int x = 0; x < surface.width; ++x) {
                // Pixels hold red in bits 16-23, green in 8-15 and blue in 0-7: 0x00FF8040 is
                // stored as FF, 80, 40.
                row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>((src[x] >> 16) & 0xFF);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>((src[x] >> 8) & 0xFF);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x] & 0xFF);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing flushes the buffered bytes, so a full disk may show up only here.
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

bool SavePng(const std::string& path) {
    return SavePng(Screen(), path);
}

}  // namespace headless
