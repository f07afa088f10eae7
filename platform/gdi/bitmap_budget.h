// How much memory device bitmaps may take: one bitmap, and all of them
// together, so that no bitmap file, however it lies, can take the machine's
// memory.
#ifndef TOVIK_PLATFORM_GDI_BITMAP_BUDGET_H
#define TOVIK_PLATFORM_GDI_BITMAP_BUDGET_H

#include <cstdint>

namespace platform::gdi {

// The most bytes one device bitmap, and any scratch memory its decoding
// needs, may take.
constexpr uint64_t kMostBitmapBytes = uint64_t{256} << 20;

// Bytes the live device bitmaps hold together.
uint64_t LiveBitmapBytes();

// Bytes still free for new device bitmaps: the budget of all live bitmaps
// together (64 screens' worth, at least 256 MiB) less what they hold now.
uint64_t BitmapBytesLeft();

}  // namespace platform::gdi

#endif
