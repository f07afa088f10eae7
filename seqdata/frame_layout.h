// Where the loader finds a frame's bitmap in the bytes of its file, and why
// it turns a file away before the platform is given its bits. The loader
// decides with these checks alone; tovik-check asks the same checks why a
// frame is not shown.
#ifndef TOVIK_SEQDATA_FRAME_LAYOUT_H
#define TOVIK_SEQDATA_FRAME_LAYOUT_H

#include <windows.h>

#include <cstdint>

// What the loader decides of a frame file before any bitmap is made of it:
// FrameLaidOut, its bits go to the platform; else the first check that
// turned it away.
enum FrameVerdict {
    FrameLaidOut = 0,
    FrameNotOpened,      // the file cannot be opened
    FrameNoFileHeader,   // shorter than the 14-byte file header
    FrameCutShort,       // shorter than its bfSize says
    FrameSizeTooSmall,   // its bfSize is too small for the headers it holds
    FrameNoMemory,       // no memory block for the bytes its bfSize counts
    FrameNotRead,        // its bytes could not be read
    FrameHeaderSize,     // biSize below 40, and not the 12 of an OS/2 1.x header
    FrameDepth,          // a bit count the loader does not read
    FrameWidth,          // a width of 0, below 0 or past 16384
    FrameHeight,         // a height of 0, or past 16384 either way up
    FrameCompression,    // a compression the loader does not read at that depth
    FrameBitsInHeaders,  // a 16- or 32-bit file's bfOffBits inside its headers and masks
    FrameNoBits,         // its bits would start at or past the end of the bytes read
    FrameRowsShort,      // its rows need more bytes than follow where its bits start
    FramePngShort,       // a PNG file too short for its image header
};

// How the loader lays a frame file out in the memory block it reads the file
// into (the block starts with the info header): where the bits start, the
// bitmap's size, how many colour table entries it reads, and whether the
// bitmap may get a palette. As far as the checks went, for a refused file.
struct FrameLayout {
    DWORD BlockSize;   // the bytes of the block
    DWORD BitsOffset;  // where the bits start in the block
    LONG Width;
    LONG Height;  // rows, whichever way up they run
    int TableEntries;
    bool MayHavePalette;
    uint64_t RowBytes;  // the bytes uncompressed rows need from BitsOffset on
};

// The first check, on a frame file's first 14 bytes (its file header, or the
// start of a PNG's signature) and its size: how the file goes into memory, as
// a block of `size` bytes holding the file's bytes from offset `from` on, put
// at offset `at` of the block. A bitmap file gives the bytes after its 14-byte
// header as far as its bfSize says, a PNG file all its bytes after room for
// the info header that will describe it.
FrameVerdict FrameBlockFor(const BITMAPFILEHEADER& fileHeader, DWORD fileSize, DWORD& size,
                           DWORD& from, DWORD& at);

// The second, on the block once read: where the bitmap lies in it. It may
// mend the info header in the block (a PNG gets one; bit fields without
// their masks are read as uncompressed bits).
FrameVerdict LayOutFrame(const BITMAPFILEHEADER& fileHeader, BYTE* start, DWORD size,
                         FrameLayout& layout);

#endif
