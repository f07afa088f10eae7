#include "seqdata/dib_file.h"

#include <cstring>

#include "anim/state/sequence_state.h"

namespace {

const DWORD PieceSize = 32768;
const LONG MaxSide = 16384;

// Reads size bytes into dest in pieces of at most 32768 bytes.
bool ReadPieces(HFILE file, BYTE* dest, DWORD size) {
    while (size > PieceSize) {
        if (_lread(file, dest, PieceSize) != PieceSize) return false;
        dest += PieceSize;
        size -= PieceSize;
    }
    return _lread(file, dest, size) == size;
}

// Where the pixel rows start, counted from the info header, or 0 when the
// headers do not describe a bitmap this reader can hand on whole.
DWORD BitsOffset(const BITMAPFILEHEADER& file, const BITMAPINFOHEADER& info, DWORD size,
                 int& tableEntries) {
    if (info.biSize < sizeof(BITMAPINFOHEADER) || info.biSize > size) return 0;
    WORD depth = info.biBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return 0;
    if (info.biWidth <= 0 || info.biWidth > MaxSide) return 0;
    if (info.biHeight == 0 || info.biHeight < -MaxSide || info.biHeight > MaxSide) return 0;
    DWORD full = depth == 24 ? 0 : 1u << depth;
    tableEntries = static_cast<int>(full);
    DWORD offset = info.biSize + full * 4;
    // Most of today's writers store a short colour table (biClrUsed entries)
    // and point bfOffBits right after it; reading a full table there would
    // take colours for pixels. Only that exact layout moves the bits.
    if (info.biClrUsed > 0 && info.biClrUsed < full &&
        file.bfOffBits == sizeof(BITMAPFILEHEADER) + info.biSize + 4 * info.biClrUsed) {
        tableEntries = static_cast<int>(info.biClrUsed);
        offset = info.biSize + 4 * info.biClrUsed;
    }
    if (offset >= size) return 0;
    if (info.biCompression == BI_RGB) {
        uint64_t stride = (static_cast<uint64_t>(info.biWidth) * depth + 31) / 32 * 4;
        uint64_t rows = static_cast<uint64_t>(
            info.biHeight < 0 ? -static_cast<int64_t>(info.biHeight) : info.biHeight);
        if (stride * rows > size - offset) return 0;
    } else if (!(info.biCompression == BI_RLE8 && depth == 8) &&
               !(info.biCompression == BI_RLE4 && depth == 4)) {
        return 0;
    }
    return offset;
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

}  // namespace

HPALETTE CreateDIBPalette(const BITMAPINFOHEADER* header, int tableEntries) {
    if (header->biBitCount >= 24) return 0;
    int count = 1 << header->biBitCount;
    if (count != 16 && count != 256) return 0;
    DWORD size = sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<DWORD>(count);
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
    // A file shorter than its bfSize says, or too short for the headers it
    // must hold, is not read at all.
    if (!readable || fileHeader.bfSize < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) ||
        fileHeader.bfSize > static_cast<DWORD>(fileSize)) {
        _lclose(file);
        return 0;
    }
    DWORD size = fileHeader.bfSize - static_cast<DWORD>(sizeof fileHeader);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    BYTE* start = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    bool complete = start && ReadPieces(file, start, size);
    _lclose(file);

    BITMAPINFOHEADER info;
    int tableEntries = 0;
    DWORD offset = 0;
    if (complete) {
        std::memcpy(&info, start, sizeof info);
        offset = BitsOffset(fileHeader, info, size, tableEntries);
    }
    if (offset == 0) {
        if (start) GlobalUnlock(block);
        if (block) GlobalFree(block);
        return 0;
    }
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(start);
    const BYTE* bits = start + offset;

    HDC context = GetDC(window);
    HPALETTE newPalette = makePalette ? CreateDIBPalette(header, tableEntries) : palette;
    HPALETTE displaced = 0;
    bool savedOld = OldPalette == 0;
    if (newPalette != 0) {
        displaced = SelectFramePalette(context, newPalette);
        RealizePalette(context);
    }
    HBITMAP bitmap = CreateDIBitmap(context, header, CBM_INIT, bits,
                                    reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
    if (bitmap == 0) {
        // Bits the platform refuses (a broken compressed stream): put the
        // context back as it was, so that a broken file changes nothing.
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
        width = info.biWidth;
        // A top-down file reports its real height.
        height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    }
    ReleaseDC(window, context);
    GlobalUnlock(block);
    GlobalFree(block);
    return bitmap;
}
