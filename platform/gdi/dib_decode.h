// Decoding the bits of a device-independent bitmap into a device bitmap's
// surface (0x00RRGGBB, rows top-down).
#ifndef TOVIK_PLATFORM_GDI_DIB_DECODE_H
#define TOVIK_PLATFORM_GDI_DIB_DECODE_H

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/backend/surface.h"

namespace platform::gdi {

// Where red, green, blue and alpha lie in a 16- or 32-bit pixel; an alpha
// mask of 0 means an opaque bitmap.
struct ChannelMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    uint32_t alpha = 0;
};

// How the bits are laid out, as checked from the bitmap's header.
struct DibFormat {
    int width = 0;
    int height = 0;        // number of rows, always positive
    bool topDown = false;  // the first row of the bits is the top one
    int bitCount = 0;      // 1, 4, 8, 16, 24 or 32; 0 for a PNG stream
    DWORD compression = BI_RGB;
    ChannelMasks masks;  // 16 and 32 bits
    // 32-bit BI_RGB: the high byte is alpha unless it is 0 in every pixel,
    // as writers that know no alpha leave it.
    bool alphaUnlessAllZero = false;
};

// The pixel for each colour index of a 1-, 4- or 8-bit bitmap; an index past
// the bitmap's colour table reads as black.
using ColourTable = std::array<uint32_t, 256>;

// Bytes in one row of uncompressed bits: rows are padded to 4 bytes.
uint64_t DibStride(int width, int bitCount);

// Uncompressed bits: `bits` holds at least DibStride * height bytes (the
// caller checks); `out` is width x height. Pixels with alpha are composited
// onto black, the colour the saver draws on. `aroundCache`: the 24- and
// 32-bit rows, as large as their pixels, are written around the processor's
// cache, for a bitmap whose memory is unlikely to be in it (writing through
// the cache first reads every line that is then overwritten).
void DecodeRgb(const DibFormat& format, const ColourTable& colours, std::span<const std::byte> bits,
               Surface& out, bool aroundCache = false);

// An RLE8 or RLE4 stream onto `out` (width x height, black). False when the
// stream is malformed.
bool DecodeRle(const DibFormat& format, const ColourTable& colours,
               std::span<const std::byte> stream, Surface& out);

// Whether a stream of `bytes` bytes can paint a bitmap of `pixels` pixels:
// a run paints at most 255 pixels for its 2 bytes.
bool RleCanFill(uint64_t pixels, size_t bytes);

// A PNG file's bytes onto `out` (width x height), every colour type, depth
// and interlacing, with transparency composited onto black. False when the
// stream is broken, is not format.width x format.height, or cannot fill
// its pixels; `budget` is the most bytes the surface and any scratch
// buffer may take together.
bool DecodePng(const DibFormat& format, std::span<const std::byte> stream, uint64_t budget,
               Surface& out);

// Colour channel value c (0..255) over black with alpha a (0..255):
// c * a / 255, rounded to nearest, without a division.
constexpr uint32_t OverBlack(uint32_t c, uint32_t a) {
    uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

// A pixel of 8-bit channels, alpha in the top byte and then red, green and
// blue, over black: 0x00RRGGBB.
constexpr uint32_t PixelOverBlack(uint32_t p) {
    const uint32_t a = p >> 24;
    return OverBlack((p >> 16) & 0xFF, a) << 16 | OverBlack((p >> 8) & 0xFF, a) << 8 |
           OverBlack(p & 0xFF, a);
}

}  // namespace platform::gdi

#endif
