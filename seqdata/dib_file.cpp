#include "seqdata/dib_file.h"

#include <cstring>

#include "anim/state/sequence_state.h"

namespace {

const DWORD PieceSize = 32768;
const LONG MaxSide = 16384;
const DWORD FileHeaderSize = sizeof(BITMAPFILEHEADER);
const DWORD CoreHeaderSize = sizeof(BITMAPCOREHEADER);
const DWORD InfoHeaderSize = sizeof(BITMAPINFOHEADER);
const DWORD MaskBytes = 3 * 4;  // the bit-field masks after a 40-byte header
const BYTE PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// What the reader found in a frame file: where the bitmap's bits start in
// the memory block (which starts with the info header), its size, and
// whether it may get a palette.
struct FrameLayout {
    DWORD BitsOffset;
    LONG Width;
    LONG Height;
    int TableEntries;
    bool MayHavePalette;
};

// Reads size bytes into dest in pieces of at most 32768 bytes.
bool ReadPieces(HFILE file, BYTE* dest, DWORD size) {
    while (size > PieceSize) {
        if (_lread(file, dest, PieceSize) != PieceSize) return false;
        dest += PieceSize;
        size -= PieceSize;
    }
    return _lread(file, dest, size) == size;
}

bool IsPng(const BITMAPFILEHEADER& fileHeader) {
    return std::memcmp(&fileHeader, PngSignature, sizeof PngSignature) == 0;
}

// How a frame file goes into memory: a block of the size returned, holding
// the file's bytes from offset `from` on, put at offset `at` of the block;
// 0 when the file cannot be read. A bitmap file gives the bytes after its
// 14-byte header as far as its bfSize says, a PNG file all its bytes after
// room for the info header that will describe it.
DWORD BlockFor(const BITMAPFILEHEADER& fileHeader, DWORD fileSize, DWORD& from, DWORD& at) {
    if (IsPng(fileHeader)) {
        from = 0;
        at = InfoHeaderSize;
        return fileSize + InfoHeaderSize;
    }
    // A file shorter than its bfSize says, or too short for the headers it
    // must hold, is not read at all.
    if (fileHeader.bfSize < FileHeaderSize + CoreHeaderSize || fileHeader.bfSize > fileSize)
        return 0;
    from = FileHeaderSize;
    at = 0;
    return fileHeader.bfSize - FileHeaderSize;
}

bool RowsFit(LONG width, LONG rows, WORD depth, DWORD offset, DWORD size) {
    uint64_t stride = (static_cast<uint64_t>(width) * depth + 31) / 32 * 4;
    return stride * static_cast<uint64_t>(rows) <= size - offset;
}

// An OS/2 1.x (Windows 2) bitmap: a 12-byte header with 16-bit sides, and a
// full colour table of 3-byte entries before the bits.
bool LayOutCore(const BYTE* start, DWORD size, FrameLayout& layout) {
    BITMAPCOREHEADER core;
    std::memcpy(&core, start, sizeof core);
    WORD depth = core.bcBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return false;
    if (core.bcWidth == 0 || core.bcWidth > MaxSide) return false;
    if (core.bcHeight == 0 || core.bcHeight > MaxSide) return false;
    DWORD table = depth == 24 ? 0 : 3u << depth;
    layout.BitsOffset = CoreHeaderSize + table;
    if (layout.BitsOffset >= size) return false;
    layout.Width = core.bcWidth;
    layout.Height = core.bcHeight;
    layout.TableEntries = 0;
    layout.MayHavePalette = false;
    return RowsFit(layout.Width, layout.Height, depth, layout.BitsOffset, size);
}

// A bitmap with a BITMAPINFOHEADER or a longer one.
bool LayOutInfo(const BITMAPFILEHEADER& file, BITMAPINFOHEADER* header, DWORD size,
                FrameLayout& layout) {
    BITMAPINFOHEADER info;
    std::memcpy(&info, header, sizeof info);
    if (info.biSize < InfoHeaderSize || info.biSize > size) return false;
    WORD depth = info.biBitCount;
    bool direct = depth == 16 || depth == 32;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && !direct) return false;
    if (info.biWidth <= 0 || info.biWidth > MaxSide) return false;
    if (info.biHeight == 0 || info.biHeight < -MaxSide || info.biHeight > MaxSide) return false;
    DWORD full = depth > 8 ? 0 : 1u << depth;
    DWORD offset = info.biSize + full * 4;
    int tableEntries = static_cast<int>(full);
    if (direct) {
        // 16- and 32-bit files are new to this reader: their bits are where
        // bfOffBits says, after the header and any masks.
        if (info.biCompression != BI_RGB && info.biCompression != BI_BITFIELDS) return false;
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
        if (file.bfOffBits < FileHeaderSize + info.biSize + masks) return false;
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
    if (offset >= size) return false;
    if (info.biCompression == BI_RGB || (direct && info.biCompression == BI_BITFIELDS)) {
        if (!RowsFit(info.biWidth, rows, depth, offset, size)) return false;
    } else if (!(info.biCompression == BI_RLE8 && depth == 8) &&
               !(info.biCompression == BI_RLE4 && depth == 4)) {
        return false;
    }
    layout.BitsOffset = offset;
    layout.Width = info.biWidth;
    // A top-down file reports its real height.
    layout.Height = rows;
    layout.TableEntries = tableEntries;
    layout.MayHavePalette = true;
    return true;
}

DWORD BigEndian(const BYTE* p) {
    return static_cast<DWORD>(p[0]) << 24 | static_cast<DWORD>(p[1]) << 16 |
           static_cast<DWORD>(p[2]) << 8 | p[3];
}

// A PNG file, whose bytes follow room for an info header in the block: the
// header is filled in from the image header chunk (its width and height,
// after the signature and the chunk's length and type), and the bits are
// the whole file, which the platform decodes.
bool LayOutPng(BYTE* start, DWORD size, FrameLayout& layout) {
    const BYTE* png = start + InfoHeaderSize;
    DWORD pngSize = size - InfoHeaderSize;
    if (pngSize < 24) return false;
    DWORD width = BigEndian(png + 16);
    DWORD height = BigEndian(png + 20);
    if (width == 0 || width > MaxSide || height == 0 || height > MaxSide) return false;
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
    layout.TableEntries = 0;
    layout.MayHavePalette = false;
    return true;
}

bool LayOut(const BITMAPFILEHEADER& fileHeader, BYTE* start, DWORD size, FrameLayout& layout) {
    if (IsPng(fileHeader)) return LayOutPng(start, size, layout);
    DWORD headerSize = 0;
    std::memcpy(&headerSize, start, sizeof headerSize);
    if (headerSize == CoreHeaderSize) return LayOutCore(start, size, layout);
    if (size < InfoHeaderSize) return false;
    return LayOutInfo(fileHeader, reinterpret_cast<BITMAPINFOHEADER*>(start), size, layout);
}

// Makes palette the one selected in context (the first time saving the
// context's initial palette in OldPalette) and returns what it displaced.
HPALETTE SelectFramePalette(HDC context, HPALETTE palette) {
    HPALETTE previous = SelectPalette(context, palette, FALSE);
    if (OldPalette == 0) {
        OldPalette = previous;
        return 0;
    }
    return previous;
}

void FreeBlock(HGLOBAL block, BYTE* start) {
    if (start) GlobalUnlock(block);
    if (block) GlobalFree(block);
}

// The device bitmap of a frame whose file was read into block (size bytes
// at start, as BlockFor lays them out); frees the block.
HBITMAP FrameFromBlock(HGLOBAL block, BYTE* start, DWORD size, const BITMAPFILEHEADER& fileHeader,
                       HWND window, HPALETTE& palette, LONG& width, LONG& height,
                       bool makePalette) {
    FrameLayout layout;
    if (!LayOut(fileHeader, start, size, layout)) {
        FreeBlock(block, start);
        return 0;
    }
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(start);
    const BYTE* bits = start + layout.BitsOffset;

    HDC context = GetDC(window);
    HPALETTE newPalette = palette;
    if (makePalette)
        newPalette = layout.MayHavePalette ? CreateDIBPalette(header, layout.TableEntries) : 0;
    HPALETTE displaced = 0;
    bool savedOld = OldPalette == 0;
    if (newPalette != 0) {
        displaced = SelectFramePalette(context, newPalette);
        RealizePalette(context);
    }
    HBITMAP bitmap = CreateDIBitmap(context, header, CBM_INIT, bits,
                                    reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
    if (bitmap == 0) {
        // Bits the platform refuses (a broken compressed stream, a bitmap
        // past the memory budget): put the context back as it was, so that
        // a broken file changes nothing.
        if (newPalette != 0) {
            SelectPalette(context, savedOld ? OldPalette : displaced, FALSE);
            if (savedOld) OldPalette = 0;
            if (makePalette) DeleteObject(newPalette);
        }
    } else {
        // The palette of the frame before goes once the new one displaced it.
        if (displaced != 0 && displaced != OldPalette && displaced != newPalette)
            DeleteObject(displaced);
        palette = newPalette;
        width = layout.Width;
        height = layout.Height;
    }
    ReleaseDC(window, context);
    FreeBlock(block, start);
    return bitmap;
}

}  // namespace

HPALETTE CreateDIBPalette(const BITMAPINFOHEADER* header, int tableEntries) {
    if (header->biBitCount >= 24) return 0;
    int count = 1 << header->biBitCount;
    if (count != 16 && count != 256) return 0;
    DWORD size = static_cast<DWORD>(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block) return 0;
    LOGPALETTE* description = static_cast<LOGPALETTE*>(GlobalLock(block));
    description->palVersion = 0x0300;
    description->palNumEntries = static_cast<WORD>(count);
    const BYTE* table = reinterpret_cast<const BYTE*>(header) + header->biSize;
    for (int i = 0; i < count; ++i) {
        PALETTEENTRY entry = {0, 0, 0, 0};
        if (i < tableEntries) {
            RGBQUAD quad;
            std::memcpy(&quad, table + 4 * i, sizeof quad);
            entry.peRed = quad.rgbRed;
            entry.peGreen = quad.rgbGreen;
            entry.peBlue = quad.rgbBlue;
        }
        description->palPalEntry[i] = entry;
    }
    HPALETTE palette = CreatePalette(description);
    GlobalUnlock(block);
    GlobalFree(block);
    return palette;
}

HBITMAP LoadDIBFile(const Text& path, HWND window, HPALETTE& palette, LONG& width, LONG& height,
                    bool makePalette) {
    // Opened for reading only, and with the whole path: frame files installed
    // read-only, or under a long folder, must still load.
    char hostName[3 * MaxTextLength + 1];
    AnsiToOem(path.Chars, hostName);
    HFILE file = _lopen(hostName, OF_READ);
    if (file == HFILE_ERROR) return 0;

    BITMAPFILEHEADER fileHeader;
    LONG fileSize = _llseek(file, 0, 2);
    bool readable = fileSize >= static_cast<LONG>(sizeof fileHeader) && _llseek(file, 0, 0) == 0 &&
                    _lread(file, &fileHeader, sizeof fileHeader) == sizeof fileHeader;
    DWORD from = 0;
    DWORD at = 0;
    DWORD size = readable ? BlockFor(fileHeader, static_cast<DWORD>(fileSize), from, at) : 0;
    if (size == 0) {
        _lclose(file);
        return 0;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    BYTE* start = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    bool complete = start &&
                    (from == FileHeaderSize ||
                     _llseek(file, static_cast<LONG>(from), 0) == static_cast<LONG>(from)) &&
                    ReadPieces(file, start + at, size - at);
    _lclose(file);
    if (!complete) {
        FreeBlock(block, start);
        return 0;
    }
    return FrameFromBlock(block, start, size, fileHeader, window, palette, width, height,
                          makePalette);
}

HBITMAP LoadDIBImage(const BYTE* image, DWORD imageSize, HWND window, HPALETTE& palette,
                     LONG& width, LONG& height, bool makePalette) {
    if (imageSize < FileHeaderSize) return 0;
    BITMAPFILEHEADER fileHeader;
    std::memcpy(&fileHeader, image, sizeof fileHeader);
    DWORD from = 0;
    DWORD at = 0;
    DWORD size = BlockFor(fileHeader, imageSize, from, at);
    if (size == 0) return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    BYTE* start = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!start) {
        FreeBlock(block, start);
        return 0;
    }
    std::memcpy(start + at, image + from, size - at);
    return FrameFromBlock(block, start, size, fileHeader, window, palette, width, height,
                          makePalette);
}
