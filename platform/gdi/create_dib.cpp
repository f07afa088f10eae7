// CreateDIBitmap: a device bitmap in the screen's format from a
// device-independent bitmap held in global memory.
//
// The header, colour table, masks and bits are read only inside the global
// memory block that holds each of them, so a short or lying bitmap file can
// never make this read past what was loaded. Everything is checked before
// the device bitmap is allocated, so an absurd size allocates nothing, and a
// bitmap is made only while the budget of all bitmaps has room for it.
//
// Headers taken: BITMAPCOREHEADER (12 bytes, OS/2 1.x: colour entries of 3
// bytes) and BITMAPINFOHEADER or any longer header (V4, V5), at 1, 4, 8, 16,
// 24 and 32 bits, BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS, and BI_PNG (the
// bits are a whole PNG file).
#include <cstring>
#include <fstream>
#include <string>

#include "platform/gdi/bitmap_budget.h"
#include "platform/gdi/bitmap_refusal.h"
#include "platform/gdi/dib_decode.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/pixel.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/missing_data.h"

namespace platform::gdi {

namespace {

constexpr int64_t kMostPixelsOnASide = 16384;
constexpr DWORD kCoreHeaderSize = sizeof(BITMAPCOREHEADER);

// Where the bit-field masks of a BI_BITFIELDS bitmap lie from the header's
// start: in the colour table's place after a 40-byte header, at the same
// place inside the longer ones, which also hold an alpha mask from 56 bytes.
constexpr size_t kMasksAt = sizeof(BITMAPINFOHEADER);
constexpr DWORD kHeaderWithAlphaMask = 56;

// The header at p, when p lies in a block that holds all of it; a core
// header is read into the fields it shares with the longer one.
bool ReadHeader(const void* p, BITMAPINFOHEADER& header) {
    std::span<const std::byte> block = BlockFrom(p);
    DWORD size = 0;
    if (block.size() < sizeof size) return false;
    std::memcpy(&size, block.data(), sizeof size);
    if (size == kCoreHeaderSize) {
        BITMAPCOREHEADER core;
        if (block.size() < sizeof core) return Refuse("the header is cut short");
        std::memcpy(&core, block.data(), sizeof core);
        header = BITMAPINFOHEADER{};
        header.biSize = size;
        header.biWidth = core.bcWidth;
        header.biHeight = core.bcHeight;
        header.biPlanes = core.bcPlanes;
        header.biBitCount = core.bcBitCount;
        header.biCompression = BI_RGB;
        return true;
    }
    if (block.size() < sizeof header) return Refuse("the header is cut short");
    std::memcpy(&header, block.data(), sizeof header);
    if (header.biSize < sizeof header)
        return Refuse("biSize is " + std::to_string(header.biSize) +
                      ", no header the reader knows");
    return true;
}

// The size of the device bitmap a header asks for: false for an empty or
// absurd one. Only one plane is meaningful; 0 is refused as a broken header.
bool DeviceSize(const BITMAPINFOHEADER& header, int& width, int& height) {
    if (header.biPlanes != 1)
        return Refuse("biPlanes is " + std::to_string(header.biPlanes) + ", not 1");
    int64_t columns = header.biWidth;
    int64_t rows = header.biHeight < 0 ? -int64_t{header.biHeight} : int64_t{header.biHeight};
    const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
    if (columns <= 0 || rows <= 0) return Refuse("its size, " + size + ", holds no pixels");
    if (columns > kMostPixelsOnASide || rows > kMostPixelsOnASide)
        return Refuse("its size, " + size + ", is past the size guard of " +
                      std::to_string(kMostPixelsOnASide) + " pixels a side");
    if (static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows) * 4 > kMostBitmapBytes)
        return Refuse("its size, " + size + ", is past the size guard of " +
                      std::to_string(kMostBitmapBytes >> 20) + " MiB a bitmap");
    width = static_cast<int>(columns);
    height = static_cast<int>(rows);
    return true;
}

uint32_t MaskAt(std::span<const std::byte> block, size_t offset) {
    uint32_t mask = 0;
    std::memcpy(&mask, block.data() + offset, sizeof mask);
    return mask;
}

// The channel masks of a 16- or 32-bit bitmap: fixed for BI_RGB (5 bits
// each at 16, a byte each at 32), read for BI_BITFIELDS.
bool ReadMasks(const void* info, const BITMAPINFOHEADER& header, DibFormat& format) {
    if (format.compression == BI_RGB) {
        if (format.bitCount == 16) {
            format.masks = {0x7C00, 0x03E0, 0x001F, 0};
        } else {
            format.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
            format.alphaUnlessAllZero = true;
        }
        return true;
    }
    std::span<const std::byte> block = BlockFrom(info);
    if (block.size() < kMasksAt + 3 * sizeof(uint32_t)) return false;
    format.masks.red = MaskAt(block, kMasksAt);
    format.masks.green = MaskAt(block, kMasksAt + 4);
    format.masks.blue = MaskAt(block, kMasksAt + 8);
    if (header.biSize >= kHeaderWithAlphaMask) format.masks.alpha = MaskAt(block, kMasksAt + 12);
    return true;
}

bool KnownFormat(const void* info, const BITMAPINFOHEADER& header, DibFormat& format);

// RLE8 goes with 8 bits, RLE4 with 4, bit fields with 16 and 32, a PNG
// stream with a bit count of 0 (the stream has its own); only uncompressed
// rows may run top-down. A core header knows only uncompressed rows.
bool ReadFormat(const void* info, const BITMAPINFOHEADER& header, DibFormat& format) {
    if (!DeviceSize(header, format.width, format.height)) return false;
    if (!KnownFormat(info, header, format))
        return Refuse("biBitCount " + std::to_string(header.biBitCount) + " with biCompression " +
                      std::to_string(header.biCompression) +
                      (header.biHeight < 0 ? " and rows top-down" : "") +
                      " is no format the reader takes");
    return true;
}

bool KnownFormat(const void* info, const BITMAPINFOHEADER& header, DibFormat& format) {
    format.bitCount = header.biBitCount;
    format.compression = header.biCompression;
    format.topDown = header.biHeight < 0;
    const bool core = header.biSize == kCoreHeaderSize;
    switch (format.bitCount) {
        case 1:
        case 8:
        case 4:
        case 24:
            if (format.compression == BI_RGB) return true;
            if (format.compression == BI_RLE8) return format.bitCount == 8 && !format.topDown;
            if (format.compression == BI_RLE4) return format.bitCount == 4 && !format.topDown;
            return false;
        case 16:
        case 32:
            if (core) return false;
            if (format.compression != BI_RGB && format.compression != BI_BITFIELDS) return false;
            return ReadMasks(info, header, format);
        case 0:
            return format.compression == BI_PNG && !core;
        default:
            return false;
    }
}

// The colour table follows the header's biSize bytes and must lie in the
// same block. It holds biClrUsed entries when that is a possible count,
// else one for each index; a core header's holds one 3-byte entry for each
// index.
bool ReadColourTable(const void* info, const BITMAPINFOHEADER& header, ColourTable& colours) {
    colours.fill(0);
    if (header.biBitCount == 0 || header.biBitCount > 8) return true;
    uint32_t indices = 1u << header.biBitCount;
    uint32_t count =
        header.biClrUsed > 0 && header.biClrUsed <= indices ? header.biClrUsed : indices;
    const size_t entry = header.biSize == kCoreHeaderSize ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
    std::span<const std::byte> block = BlockFrom(info);
    if (block.size() < uint64_t{header.biSize} + uint64_t{count} * entry)
        return Refuse("its colour table of " + std::to_string(count) +
                      " entries runs past the end of the header block");
    const auto* entries = reinterpret_cast<const uint8_t*>(block.data()) + header.biSize;
    for (uint32_t i = 0; i < count; ++i, entries += entry)
        colours[i] = RgbPixel(entries[2], entries[1], entries[0]);
    return true;
}

// The bytes of the bits: every row for uncompressed bits; for a stream, what
// is left of the block, or biSizeImage bytes when that is given and less.
std::span<const std::byte> BitsOf(const void* bits, const DibFormat& format, DWORD sizeImage) {
    std::span<const std::byte> block = BlockFrom(bits);
    if (format.compression == BI_RGB || format.compression == BI_BITFIELDS) {
        uint64_t need = DibStride(format.width, format.bitCount) * uint64_t(format.height);
        if (block.size() < need) return {};
        return block.first(static_cast<size_t>(need));
    }
    if (sizeImage != 0 && sizeImage < block.size()) return block.first(sizeImage);
    return block;
}

uint64_t BytesOf(int width, int height) {
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * sizeof(uint32_t);
}

// The largest cache one core shares with its neighbours, as the system
// lists the first core's caches ("32768K"), or 8 MiB where it does not
// say. (The C library's figure for the last level adds up the caches of
// every group of cores on some processors, 384 MiB where one core can use
// 32.)
uint64_t CacheBytes() {
    static const uint64_t bytes = [] {
        uint64_t size = 0;
        std::ifstream file("/sys/devices/system/cpu/cpu0/cache/index3/size");
        char unit = 0;
        if (file >> size >> unit && unit == 'K') size <<= 10;
        if (unit == 'M') size <<= 20;
        return size > 0 ? size : uint64_t{8} << 20;
    }();
    return bytes;
}

// Whether a new bitmap of `bytes` is written around the cache: when the
// live bitmaps and it together pass the cache's size, as a sequence of
// large frames does, its memory is most likely a freed frame's that later
// frames have pushed out of the cache, and writing it through the cache
// would first read in every line it overwrites.
bool WriteAroundCache(uint64_t bytes) {
    return LiveBitmapBytes() + bytes > CacheBytes();
}

bool Decode(const BITMAPINFO* info, const void* bits, int width, int height, uint64_t budget,
            Surface& out) {
    BITMAPINFOHEADER header;
    DibFormat format;
    ColourTable colours;
    // The bits must describe the bitmap being made, not some other size.
    if (!ReadHeader(info, header) || !ReadFormat(info, header, format)) return false;
    if (format.width != width || format.height != height) return false;
    if (!ReadColourTable(info, header, colours)) return false;
    std::span<const std::byte> data = BitsOf(bits, format, header.biSizeImage);
    if (data.empty())
        return Refuse(format.compression == BI_RGB || format.compression == BI_BITFIELDS
                          ? "its pixel rows need " +
                                std::to_string(DibStride(format.width, format.bitCount) *
                                               uint64_t(format.height)) +
                                " bytes, only " + std::to_string(BlockFrom(bits).size()) +
                                " are there"
                          : "it holds no pixel data");
    switch (format.compression) {
        case BI_RGB:
        case BI_BITFIELDS:
            // Every pixel is written.
            out.ResizeForOverwrite(width, height);
            DecodeRgb(format, colours, data, out, WriteAroundCache(BytesOf(width, height)));
            return true;
        case BI_PNG:
            return DecodePng(format, data, budget, out);
        default:
            // A run-length stream far too short for its bitmap is refused
            // before the bitmap is made: its decoding costs the time of the
            // stream, not of the size its header claims.
            if (!RleCanFill(static_cast<uint64_t>(width) * static_cast<uint64_t>(height),
                            data.size()))
                return Refuse("its run-length stream of " + std::to_string(data.size()) +
                              " bytes cannot paint its " + std::to_string(width) + "x" +
                              std::to_string(height) + " pixels");
            out.Resize(width, height);
            return DecodeRle(format, colours, data, out) ||
                   Refuse("its run-length stream is broken");
    }
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

HBITMAP MakeDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                     const BITMAPINFO* pbmi, UINT iUsage) {
    if (hdc && !LookupAs<DcData>(hdc, "CreateDIBitmap")) return nullptr;
    BITMAPINFOHEADER header;
    int width = 0;
    int height = 0;
    if (!ReadHeader(pbmih, header) || !DeviceSize(header, width, height)) return nullptr;
    const uint64_t budget = std::min(BitmapBytesLeft(), kMostBitmapBytes);
    if (BytesOf(width, height) > budget) {
        Refuse("its " + std::to_string(width) + "x" + std::to_string(height) + " pixels take " +
               std::to_string(BytesOf(width, height)) +
               " bytes, more than the bitmaps' memory "
               "budget has left (" +
               std::to_string(budget) + ")");
        return nullptr;
    }
    BitmapData bitmap;
    if (flInit & CBM_INIT) {
        // Colour tables of palette indices would need a palette device.
        if (iUsage != DIB_RGB_COLORS) {
            Refuse("a colour table of palette indices needs a palette device");
            return nullptr;
        }
        if (!Decode(pbmi, pjBits, width, height, budget, bitmap.surface)) return nullptr;
    } else {
        bitmap.surface.Resize(width, height);
    }
    return static_cast<HBITMAP>(TheTable().Add(Object{false, std::move(bitmap)}));
}

}  // namespace

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit,
                              const void* pjBits, const BITMAPINFO* pbmi, UINT iUsage) {
    ClearBitmapRefusal();
    HBITMAP made = MakeDIBitmap(hdc, pbmih, flInit, pjBits, pbmi, iUsage);
    // The file the program read last is a frame, or is not, and why.
    if (made != nullptr)
        platform::NoteBitmapMade();
    else
        platform::NoteBitmapRefused(KeptBitmapRefusal());
    return made;
}
