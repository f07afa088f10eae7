// Frame bitmap files: reading one into a device bitmap, and the logical
// palette its colour table asks for.
#ifndef TOVIK_SEQDATA_DIB_FILE_H
#define TOVIK_SEQDATA_DIB_FILE_H

#include <windows.h>

#include "seqdata/frame_layout.h"
#include "seqdata/text.h"

// Reads the bitmap file at path into a device bitmap, selecting and
// realising its palette in the window's own context. Returns 0, and leaves
// palette, width and height untouched, when the file cannot be opened or
// cannot be read as a bitmap. Frames are BMP files (1, 4, 8, 16, 24 and 32
// bits; Windows and OS/2 headers) or PNG files, told apart by their first
// bytes whatever their name; only 4- and 8-bit BMP files have a palette.
HBITMAP LoadDIBFile(const Text& path, HWND window, HPALETTE& palette, LONG& width, LONG& height,
                    bool makePalette);
// The same for a whole file's bytes already in memory.
HBITMAP LoadDIBImage(const BYTE* image, DWORD imageSize, HWND window, HPALETTE& palette,
                     LONG& width, LONG& height, bool makePalette);
// What LoadDIBFile decides of the frame file at path before the platform is
// given its bits, reading the file as it does, and how it lays the file out:
// FrameLaidOut, or why it makes no bitmap of it. Makes no bitmap itself.
FrameVerdict FrameFileVerdict(const Text& path, FrameLayout& layout);
// A 16- or 256-entry logical palette from the colour table after header, of
// which tableEntries entries are really present (the rest are black); 0 for
// bitmaps of other depths.
HPALETTE CreateDIBPalette(const BITMAPINFOHEADER* header, int tableEntries);

#endif
