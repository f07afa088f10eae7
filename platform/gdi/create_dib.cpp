// CreateDIBitmap: a device bitmap in the screen's format from a
// device-independent bitmap held in global memory.
//
// The header, colour table and bits are read only inside the global memory
// block that holds each of them, so a short or lying bitmap file can never
// make this read past what was loaded. Everything is checked before the
// device bitmap is allocated, so an absurd size allocates nothing.
#include <cstring>

#include "platform/gdi/dib_decode.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/pixel.h"
#include "platform/kernel/kernel.h"

namespace platform::gdi {

namespace {

constexpr int64_t kMostPixelsOnASide = 16384;
constexpr uint64_t kMostBytes = uint64_t{256} << 20;

// The header at p, when p lies in a block that holds all of it.
bool ReadHeader(const void* p, BITMAPINFOHEADER& header) {
    std::span<const std::byte> block = BlockFrom(p);
    if (block.size() < sizeof header) return false;
    std::memcpy(&header, block.data(), sizeof header);
    return header.biSize >= sizeof header;
}

// The size of the device bitmap a header asks for: false for an empty or
// absurd one. Only one plane is meaningful; 0 is refused as a broken header.
bool DeviceSize(const BITMAPINFOHEADER& header, int& width, int& height) {
    if (header.biPlanes != 1) return false;
    int64_t columns = header.biWidth;
    int64_t rows = header.biHeight < 0 ? -int64_t{header.biHeight} : int64_t{header.biHeight};
    if (columns <= 0 || rows <= 0) return false;
    if (columns > kMostPixelsOnASide || rows > kMostPixelsOnASide) return false;
    if (static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows) * 4 > kMostBytes) return false;
    width = static_cast<int>(columns);
    height = static_cast<int>(rows);
    return true;
}

// Bit counts 16 and 32 (and their bit-field masks) are not supported; RLE8
// goes with 8 bits, RLE4 with 4, and only uncompressed rows may run top-down.
bool ReadFormat(const BITMAPINFOHEADER& header, DibFormat& format) {
    if (!DeviceSize(header, format.width, format.height)) return false;
    format.bitCount = header.biBitCount;
    format.compression = header.biCompression;
    format.topDown = header.biHeight < 0;
    switch (format.bitCount) {
        case 1:
        case 4:
        case 8:
        case 24:
            break;
        default:
            return false;
    }
    switch (format.compression) {
        case BI_RGB:
            return true;
        case BI_RLE8:
            return format.bitCount == 8 && !format.topDown;
        case BI_RLE4:
            return format.bitCount == 4 && !format.topDown;
        default:
            return false;
    }
}

// The colour table follows the header's biSize bytes and must lie in the
// same block. It holds biClrUsed entries when that is a possible count,
// else one for each index.
bool ReadColourTable(const void* info, const BITMAPINFOHEADER& header, ColourTable& colours) {
    colours.fill(0);
    if (header.biBitCount > 8) return true;
    uint32_t indices = 1u << header.biBitCount;
    uint32_t count =
        header.biClrUsed > 0 && header.biClrUsed <= indices ? header.biClrUsed : indices;
    std::span<const std::byte> block = BlockFrom(info);
    if (block.size() < uint64_t{header.biSize} + uint64_t{count} * sizeof(RGBQUAD)) return false;
    const auto* quads = reinterpret_cast<const uint8_t*>(block.data()) + header.biSize;
    for (uint32_t i = 0; i < count; ++i, quads += sizeof(RGBQUAD))
        colours[i] = RgbPixel(quads[2], quads[1], quads[0]);
    return true;
}

// The bytes of the bits: every row for uncompressed bits; for a stream, what
// is left of the block, or biSizeImage bytes when that is given and less.
std::span<const std::byte> BitsOf(const void* bits, const DibFormat& format, DWORD sizeImage) {
    std::span<const std::byte> block = BlockFrom(bits);
    if (format.compression == BI_RGB) {
        uint64_t need = DibStride(format.width, format.bitCount) * uint64_t(format.height);
        if (block.size() < need) return {};
        return block.first(static_cast<size_t>(need));
    }
    if (sizeImage != 0 && sizeImage < block.size()) return block.first(sizeImage);
    return block;
}

bool Decode(const BITMAPINFO* info, const void* bits, int width, int height, Surface& out) {
    BITMAPINFOHEADER header;
    DibFormat format;
    ColourTable colours;
    // The bits must describe the bitmap being made, not some other size.
    if (!ReadHeader(info, header) || !ReadFormat(header, format)) return false;
    if (format.width != width || format.height != height) return false;
    if (!ReadColourTable(info, header, colours)) return false;
    std::span<const std::byte> data = BitsOf(bits, format, header.biSizeImage);
    if (data.empty()) return false;
    out.Resize(width, height);
    if (format.compression == BI_RGB) {
        DecodeRgb(format, colours, data, out);
        return true;
    }
    return DecodeRle(format, colours, data, out);
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit,
                              const void* pjBits, const BITMAPINFO* pbmi, UINT iUsage) {
    if (hdc && !LookupAs<DcData>(hdc, "CreateDIBitmap")) return nullptr;
    BITMAPINFOHEADER header;
    int width = 0;
    int height = 0;
    if (!ReadHeader(pbmih, header) || !DeviceSize(header, width, height)) return nullptr;
    BitmapData bitmap;
    if (flInit & CBM_INIT) {
        // Colour tables of palette indices would need a palette device.
        if (iUsage != DIB_RGB_COLORS) return nullptr;
        if (!Decode(pbmi, pjBits, width, height, bitmap.surface)) return nullptr;
    } else {
        bitmap.surface.Resize(width, height);
    }
    return static_cast<HBITMAP>(TheTable().Add(Object{false, std::move(bitmap)}));
}
