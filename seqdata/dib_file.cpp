#include "seqdata/dib_file.h"

#include <cstring>

#include "anim/state/sequence_state.h"

namespace {

const DWORD PieceSize = 32768;
const DWORD FileHeaderSize = sizeof(BITMAPFILEHEADER);

// Reads size bytes into dest in pieces of at most 32768 bytes.
bool ReadPieces(HFILE file, BYTE* dest, DWORD size) {
    while (size > PieceSize) {
        if (_lread(file, dest, PieceSize) != PieceSize) return false;
        dest += PieceSize;
        size -= PieceSize;
    }
    return _lread(file, dest, size) == size;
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

// The device bitmap of a frame whose file was read into block (at start,
// as LayOutFrame laid it out); frees the block.
HBITMAP FrameFromBlock(HGLOBAL block, BYTE* start, const FrameLayout& layout, HWND window,
                       HPALETTE& palette, LONG& width, LONG& height, bool makePalette) {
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

// Reads the frame file at path into a memory block and lays it out. With
// FrameLaidOut the block (locked at start) is the caller's to free; with any
// other verdict nothing is left.
FrameVerdict ReadFrameFile(const Text& path, HGLOBAL& block, BYTE*& start, FrameLayout& layout) {
    // Opened for reading only, and with the whole path: frame files installed
    // read-only, or under a long folder, must still load.
    char hostName[3 * MaxTextLength + 1];
    AnsiToOem(path.Chars, hostName);
    HFILE file = _lopen(hostName, OF_READ);
    if (file == HFILE_ERROR) return FrameNotOpened;

    BITMAPFILEHEADER fileHeader;
    LONG fileSize = _llseek(file, 0, 2);
    FrameVerdict verdict = FrameLaidOut;
    DWORD size = 0;
    DWORD from = 0;
    DWORD at = 0;
    if (fileSize < static_cast<LONG>(sizeof fileHeader))
        verdict = fileSize < 0 ? FrameNotRead : FrameNoFileHeader;
    else if (_llseek(file, 0, 0) != 0 ||
             _lread(file, &fileHeader, sizeof fileHeader) != sizeof fileHeader)
        verdict = FrameNotRead;
    else
        verdict = FrameBlockFor(fileHeader, static_cast<DWORD>(fileSize), size, from, at);
    if (verdict != FrameLaidOut) {
        _lclose(file);
        return verdict;
    }
    block = GlobalAlloc(GMEM_MOVEABLE, size);
    start = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    bool complete = start &&
                    (from == FileHeaderSize ||
                     _llseek(file, static_cast<LONG>(from), 0) == static_cast<LONG>(from)) &&
                    ReadPieces(file, start + at, size - at);
    _lclose(file);
    if (!start)
        verdict = FrameNoMemory;
    else if (!complete)
        verdict = FrameNotRead;
    else
        verdict = LayOutFrame(fileHeader, start, size, layout);
    if (verdict != FrameLaidOut) {
        FreeBlock(block, start);
        block = 0;
        start = nullptr;
    }
    return verdict;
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
    HGLOBAL block = 0;
    BYTE* start = nullptr;
    FrameLayout layout;
    if (ReadFrameFile(path, block, start, layout) != FrameLaidOut) return 0;
    return FrameFromBlock(block, start, layout, window, palette, width, height, makePalette);
}

FrameVerdict FrameFileVerdict(const Text& path, FrameLayout& layout) {
    HGLOBAL block = 0;
    BYTE* start = nullptr;
    FrameVerdict verdict = ReadFrameFile(path, block, start, layout);
    if (verdict == FrameLaidOut) FreeBlock(block, start);
    return verdict;
}

HBITMAP LoadDIBImage(const BYTE* image, DWORD imageSize, HWND window, HPALETTE& palette,
                     LONG& width, LONG& height, bool makePalette) {
    if (imageSize < FileHeaderSize) return 0;
    BITMAPFILEHEADER fileHeader;
    std::memcpy(&fileHeader, image, sizeof fileHeader);
    DWORD size = 0;
    DWORD from = 0;
    DWORD at = 0;
    if (FrameBlockFor(fileHeader, imageSize, size, from, at) != FrameLaidOut) return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    BYTE* start = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    FrameLayout layout;
    if (!start) {
        FreeBlock(block, start);
        return 0;
    }
    std::memcpy(start + at, image + from, size - at);
    if (LayOutFrame(fileHeader, start, size, layout) != FrameLaidOut) {
        FreeBlock(block, start);
        return 0;
    }
    return FrameFromBlock(block, start, layout, window, palette, width, height, makePalette);
}
