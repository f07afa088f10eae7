// Frame bitmap files: reading one into a device bitmap, and the logical
// palette its colour table asks for.
#ifndef TOVIK_SEQDATA_DIB_FILE_H
#define TOVIK_SEQDATA_DIB_FILE_H

#include <windows.h>

#include "seqdata/text.h"

// Reads the bitmap file at path into a device bitmap, selecting and
// realising its palette in the window's own context. Returns 0, and leaves
// palette, width and height untouched, when the file cannot be opened or
// cannot be read as a bitmap.
HBITMAP LoadDIBFile(const Text& path, HWND window, HPALETTE& palette, LONG& width, LONG& height,
                    bool makePalette);
// A 16- or 256-entry logical palette from the colour table after header, of
// which tableEntries entries are really present (the rest are black); 0 for
// bitmaps of other depths.
HPALETTE CreateDIBPalette(const BITMAPINFOHEADER* header, int tableEntries);

#endif
