#include "seqdata/frame_layout.h"

#include <cstring>

namespace {

const LONG MaxSide = 16384;
const DWORD FileHeaderSize = sizeof(BITMAPFILEHEADER);
const DWORD CoreHeaderSize = sizeof(BITMAPCOREHEADER);
const DWORD InfoHeaderSize = sizeof(BITMAPINFOHEADER);
const DWORD MaskBytes = 3 * 4;  // the bit-field masks after a 40-byte header
const BYTE PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const BITMAPFILEHEADER& fileHeader) {
    return std::memcmp(&fileHeader, PngSignature, sizeof PngSignature) == 0;
}

// The bytes of uncompressed rows: each row padded to whole 32-bit words.
uint64_t RowBytes(LONG width, LONG rows, WORD depth) {
    uint64_t stride = (static_cast<uint64_t>(width) * depth + 31) / 32 * 4;
    return stride * static_cast<uint64_t>(rows);
}

bool RowsFit(LONG width, LONG rows, WORD depth, DWORD offset, DWORD size) {
    return RowBytes(width, rows, depth) <= size - offset;
}

// An OS/2 1.x (Windows 2) bitmap: a 12-byte header with 16-bit sides, and a
// full colour table of 3-byte entries before the bits.
FrameVerdict LayOutCore(const BYTE* start, DWORD size, FrameLayout& layout) {
    BITMAPCOREHEADER core;
    std::memcpy(&core, start, sizeof core);
    WORD depth = core.bcBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return FrameDepth;
    if (core.bcWidth == 0 || core.bcWidth > MaxSide) return FrameWidth;
    if (core.bcHeight == 0 || core.bcHeight > MaxSide) return FrameHeight;
    DWORD table = depth == 24 ? 0 : 3u << depth;
    layout.BitsOffset = CoreHeaderSize + table;
    layout.Width = core.bcWidth;
    layout.Height = core.bcHeight;
    if (layout.BitsOffset >= size) return FrameNoBits;
    layout.RowBytes = RowBytes(layout.Width, layout.Height, depth);
    return RowsFit(layout.Width, layout.Height, depth, layout.BitsOffset, size) ? FrameLaidOut
                                                                                : FrameRowsShort;
}

// A bitmap with a BITMAPINFOHEADER or a longer one.
FrameVerdict LayOutInfo(const BITMAPFILEHEADER& file, BITMAPINFOHEADER* header, DWORD size,
                        FrameLayout& layout) {
    BITMAPINFOHEADER info;
    std::memcpy(&info, header, sizeof info);
    if (info.biSize < InfoHeaderSize) return FrameHeaderSize;
    if (info.biSize > size) return FrameSizeTooSmall;
    WORD depth = info.biBitCount;
    bool direct = depth == 16 || depth == 32;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && !direct) return FrameDepth;
    if (info.biWidth <= 0 || info.biWidth > MaxSide) return FrameWidth;
    if (info.biHeight == 0 || info.biHeight < -MaxSide || info.biHeight > MaxSide)
        return FrameHeight;
    DWORD full = depth > 8 ? 0 : 1u << depth;
    DWORD offset = info.biSize + full * 4;
    int tableEntries = static_cast<int>(full);
    if (direct) {
        // 16- and 32-bit files are new to this reader: their bits are where
        // bfOffBits says, after the header and any masks.
        if (info.biCompression != BI_RGB && info.biCompression != BI_BITFIELDS)
            return FrameCompression;
        DWORD masks =
            info.biCompression == BI_BITFIELDS && info.biSize == InfoHeaderSize ? MaskBytes : 0;
        // One writer marks 40-byte headers as bit fields without storing
        // the masks (the bits start right after the header): without them,
        // the pixels are read with the masks of uncompressed bits.
        if (masks != 0 && file.bfOffBits < FileHeaderSize + info.biSize + masks) {
            header->biCompression = BI_RGB;
            info.biCompression = BI_RGB;
            masks = 0;
        }
        if (file.bfOffBits < FileHeaderSize + info.biSize + masks) return FrameBitsInHeaders;
        offset = file.bfOffBits - FileHeaderSize;
    } else if (info.biClrUsed > 0 && info.biClrUsed < full &&
               file.bfOffBits == FileHeaderSize + info.biSize + 4 * info.biClrUsed) {
        // Most of today's writers store a short colour table (biClrUsed
        // entries) and point bfOffBits right after it; reading a full table
        // there would take colours for pixels. Only that exact layout moves
        // the bits.
        tableEntries = static_cast<int>(info.biClrUsed);
        offset = info.biSize + 4 * info.biClrUsed;
    }
    LONG rows = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    if (depth == 24 && info.biClrUsed > 0 && info.biClrUsed <= size / 4 &&
        file.bfOffBits == FileHeaderSize + info.biSize + 4 * info.biClrUsed &&
        info.biCompression == BI_RGB && offset + 4 * info.biClrUsed < size &&
        RowsFit(info.biWidth, rows, depth, offset + 4 * info.biClrUsed, size)) {
        // A 24-bit file may carry a colour table as a hint for palette
        // devices; with bfOffBits right after it, and the rows there, the
        // bits follow it.
        offset = info.biSize + 4 * info.biClrUsed;
    }
    layout.BitsOffset = offset;
    layout.Width = info.biWidth;
    // A top-down file reports its real height.
    layout.Height = rows;
    layout.TableEntries = tableEntries;
    layout.MayHavePalette = true;
    if (offset >= size) return FrameNoBits;
    if (info.biCompression == BI_RGB || (direct && info.biCompression == BI_BITFIELDS)) {
        layout.RowBytes = RowBytes(info.biWidth, rows, depth);
        if (!RowsFit(info.biWidth, rows, depth, offset, size)) return FrameRowsShort;
    } else if (!(info.biCompression == BI_RLE8 && depth == 8) &&
               !(info.biCompression == BI_RLE4 && depth == 4)) {
        return FrameCompression;
    }
    return FrameLaidOut;
}

DWORD BigEndian(const BYTE* p) {
    return static_cast<DWORD>(p[0]) << 24 | static_cast<DWORD>(p[1]) << 16 |
           static_cast<DWORD>(p[2]) << 8 | p[3];
}

// A PNG file, whose bytes follow room for an info header in the block: the
// header is filled in from the image header chunk (its width and height,
// after the signature and the chunk's length and type), and the bits are
// the whole file, which the platform decodes.
FrameVerdict LayOutPng(BYTE* start, DWORD size, FrameLayout& layout) {
    const BYTE* png = start + InfoHeaderSize;
    DWORD pngSize = size - InfoHeaderSize;
    if (pngSize < 24) return FramePngShort;
    DWORD width = BigEndian(png + 16);
    DWORD height = BigEndian(png + 20);
    if (width == 0 || width > MaxSide) return FrameWidth;
    if (height == 0 || height > MaxSide) return FrameHeight;
    BITMAPINFOHEADER info = {};
    info.biSize = InfoHeaderSize;
    info.biWidth = static_cast<LONG>(width);
    info.biHeight = static_cast<LONG>(height);
    info.biPlanes = 1;
    info.biBitCount = 0;
    info.biCompression = BI_PNG;
    info.biSizeImage = pngSize;
    std::memcpy(start, &info, sizeof info);
    layout.BitsOffset = InfoHeaderSize;
    layout.Width = info.biWidth;
    layout.Height = info.biHeight;
    return FrameLaidOut;
}

}  // namespace

FrameVerdict FrameBlockFor(const BITMAPFILEHEADER& fileHeader, DWORD fileSize, DWORD& size,
                           DWORD& from, DWORD& at) {
    if (IsPng(fileHeader)) {
        from = 0;
        at = InfoHeaderSize;
        size = fileSize + InfoHeaderSize;
        return FrameLaidOut;
    }
    // A file shorter than its bfSize says, or too short for the headers it
    // must hold, is not read at all.
    if (fileHeader.bfSize > fileSize) return FrameCutShort;
    if (fileHeader.bfSize < FileHeaderSize + CoreHeaderSize) return FrameSizeTooSmall;
    from = FileHeaderSize;
    at = 0;
    size = fileHeader.bfSize - FileHeaderSize;
    return FrameLaidOut;
}

FrameVerdict LayOutFrame(const BITMAPFILEHEADER& fileHeader, BYTE* start, DWORD size,
                         FrameLayout& layout) {
    layout = FrameLayout{};
    layout.BlockSize = size;
    if (IsPng(fileHeader)) return LayOutPng(start, size, layout);
    DWORD headerSize = 0;
    std::memcpy(&headerSize, start, sizeof headerSize);
    if (headerSize == CoreHeaderSize) return LayOutCore(start, size, layout);
    if (size < InfoHeaderSize) return FrameSizeTooSmall;
    return LayOutInfo(fileHeader, reinterpret_cast<BITMAPINFOHEADER*>(start), size, layout);
}
