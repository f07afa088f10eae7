// PNG streams (the bits of a BI_PNG bitmap), decoded by libpng: every colour
// type (grey, grey with alpha, palette, RGB, RGBA), every depth (1 to 16
// bits a sample), interlaced or not, with tRNS transparency. Pixels with
// alpha are composited onto black: a sample c over black with alpha a is
// c * a / max, rounded. Gamma and colour-space chunks are not applied: the
// samples are taken as they are stored, as image editors show them.
//
// libpng reports errors by longjmp. The function that calls libpng holds no
// object with a destructor, and everything it needs lives in a context made
// by its caller, so the jump skips nothing that must be undone.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/bitmap_refusal.h"
#include "platform/gdi/dib_decode.h"

namespace platform::gdi {

namespace {

// A deflate stream expands at most 1032 times (a run of one byte); with a
// margin for the zlib and chunk framing of a small stream.
constexpr uint64_t kMostExpansion = 1032;
constexpr uint64_t kFramingMargin = 4096;

struct PngContext {
    std::span<const std::byte> stream;
    size_t position = 0;
    const DibFormat* format = nullptr;
    uint64_t budget = 0;
    Surface* out = nullptr;
    // Samples of 16 bits with alpha are composited before they are cut to
    // 8 bits, so they are read whole first; other images go straight into
    // the surface.
    std::vector<uint16_t>* wide = nullptr;
    std::vector<png_bytep>* rows = nullptr;
    bool alpha = false;  // the image has an alpha channel or tRNS
};

void ReadFromStream(png_structp png, png_bytep data, size_t length) {
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    if (context->stream.size() - context->position < length) png_error(png, "stream cut short");
    std::memcpy(data, context->stream.data() + context->position, length);
    context->position += length;
}

void Failed(png_structp png, png_const_charp message) {
    Refuse(std::string("its PNG stream is broken: ") + (message != nullptr ? message : "?"));
    png_longjmp(png, 1);
}

void Warned(png_structp, png_const_charp) {}

// 8-bit blue, green, red, alpha in each pixel of the surface: over black.
void CompositeNarrow(Surface& out, bool alpha) {
    if (!alpha) {
        for (uint32_t& p : out.pixels) p &= 0x00FFFFFF;
        return;
    }
    for (uint32_t& p : out.pixels) p = PixelOverBlack(p);
}

// 16-bit red, green, blue, alpha samples: over black at 16 bits, each
// rounded, then to 8 bits, rounded.
uint32_t WideOverBlack(uint32_t c, uint32_t a) {
    const uint32_t over = static_cast<uint32_t>((uint64_t{c} * a + 32767) / 65535);
    return (over + 128) / 257;
}

void CompositeWide(const std::vector<uint16_t>& wide, Surface& out) {
    const uint16_t* s = wide.data();
    for (uint32_t& p : out.pixels) {
        p = WideOverBlack(s[0], s[3]) << 16 | WideOverBlack(s[1], s[3]) << 8 |
            WideOverBlack(s[2], s[3]);
        s += 4;
    }
}

bool ReadPng(png_structp png, png_infop info, PngContext& c) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &c, ReadFromStream);
    png_set_user_limits(png, static_cast<png_uint_32>(c.format->width),
                        static_cast<png_uint_32>(c.format->height));
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colourType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    if (width != static_cast<png_uint_32>(c.format->width) ||
        height != static_cast<png_uint_32>(c.format->height))
        return Refuse("its PNG stream is not the size its header says");
    // The stream must be able to hold the rows it claims, before anything
    // the size of the image is allocated.
    const uint64_t raw = uint64_t{png_get_rowbytes(png, info)} * height;
    if (raw > uint64_t{c.stream.size()} * kMostExpansion + kFramingMargin)
        return Refuse("its PNG rows need " + std::to_string(raw) +
                      " bytes, more than its stream of " + std::to_string(c.stream.size()) +
                      " bytes can hold");

    c.alpha =
        (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool wide = depth == 16 && c.alpha;
    const uint64_t pixels = uint64_t{width} * height;
    if (pixels * 4 + (wide ? pixels * 8 : 0) > c.budget)
        return Refuse("its " + std::to_string(width) + "x" + std::to_string(height) +
                      " pixels take " + std::to_string(pixels * 4 + (wide ? pixels * 8 : 0)) +
                      " bytes to decode, more than the bitmaps' memory budget has left (" +
                      std::to_string(c.budget) + ")");

    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_gray_to_rgb(png);
    if (wide) {
        png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
        png_set_swap(png);  // host order
    } else {
        png_set_scale_16(png);
        png_set_bgr(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // Every row is read into the surface, or into the scratch buffer from
    // which every pixel is composited.
    c.out->ResizeForOverwrite(c.format->width, c.format->height);
    c.rows->resize(height);
    if (wide) {
        c.wide->resize(static_cast<size_t>(pixels) * 4);
        for (png_uint_32 y = 0; y < height; ++y)
            (*c.rows)[y] = reinterpret_cast<png_bytep>(c.wide->data() + size_t{y} * width * 4);
    } else {
        for (png_uint_32 y = 0; y < height; ++y)
            (*c.rows)[y] = reinterpret_cast<png_bytep>(c.out->Row(static_cast<int>(y)));
    }
    png_read_image(png, c.rows->data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool DecodePng(const DibFormat& format, std::span<const std::byte> stream, uint64_t budget,
               Surface& out) {
    if (stream.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(stream.data()), 0, 8))
        return Refuse("its PNG stream has no PNG signature");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Failed, Warned);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<uint16_t> wide;
    std::vector<png_bytep> rows;
    PngContext context{stream, 0, &format, budget, &out, &wide, &rows};
    bool read = info && ReadPng(png, info, context);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!read) return false;
    if (!wide.empty())
        CompositeWide(wide, out);
    else
        CompositeNarrow(out, context.alpha);
    return true;
}

}  // namespace platform::gdi
