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

// How the bits are laid out, as checked from the bitmap's header.
struct DibFormat {
    int width = 0;
    int height = 0;        // number of rows, always positive
    bool topDown = false;  // the first row of the bits is the top one
    int bitCount = 0;      // 1, 4, 8 or 24
    DWORD compression = BI_RGB;
};

// The pixel for each colour index of a 1-, 4- or 8-bit bitmap; an index past
// the bitmap's colour table reads as black.
using ColourTable = std::array<uint32_t, 256>;

// Bytes in one row of uncompressed bits: rows are padded to 4 bytes.
uint64_t DibStride(int width, int bitCount);

// Uncompressed bits: `bits` holds at least DibStride * height bytes (the
// caller checks); `out` is width x height.
void DecodeRgb(const DibFormat& format, const ColourTable& colours, std::span<const std::byte> bits,
               Surface& out);

// An RLE8 or RLE4 stream onto `out` (width x height, black). False when the
// stream is malformed.
bool DecodeRle(const DibFormat& format, const ColourTable& colours,
               std::span<const std::byte> stream, Surface& out);

}  // namespace platform::gdi

#endif
