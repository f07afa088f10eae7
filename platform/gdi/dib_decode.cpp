// Uncompressed device-independent bits: 1, 4 and 8 bits per pixel through the
// colour table, 24 bits as blue, green, red bytes.
#include "platform/gdi/dib_decode.h"

#include "platform/gdi/pixel.h"

namespace platform::gdi {

uint64_t DibStride(int width, int bitCount) {
    uint64_t bits = static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount);
    return (bits + 31) / 32 * 4;
}

namespace {

void DecodeRow(const uint8_t* src, int bitCount, int width, const ColourTable& colours,
               uint32_t* dst) {
    switch (bitCount) {
        case 1:
            for (int x = 0; x < width; ++x) dst[x] = colours[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            // The left pixel of each byte is in its high nibble.
            for (int x = 0; x < width; ++x) {
                uint8_t pair = src[x >> 1];
                dst[x] = colours[(x & 1) ? (pair & 0x0F) : (pair >> 4)];
            }
            break;
        case 8:
            for (int x = 0; x < width; ++x) dst[x] = colours[src[x]];
            break;
        default:  // 24
            for (int x = 0; x < width; ++x, src += 3) dst[x] = RgbPixel(src[2], src[1], src[0]);
            break;
    }
}

}  // namespace

void DecodeRgb(const DibFormat& format, const ColourTable& colours, std::span<const std::byte> bits,
               Surface& out) {
    const auto* base = reinterpret_cast<const uint8_t*>(bits.data());
    size_t stride = static_cast<size_t>(DibStride(format.width, format.bitCount));
    for (int row = 0; row < format.height; ++row) {
        // Bottom-up bits start with the bottom row.
        int y = format.topDown ? row : format.height - 1 - row;
        DecodeRow(base + static_cast<size_t>(row) * stride, format.bitCount, format.width, colours,
                  out.Row(y));
    }
}

}  // namespace platform::gdi
