// What only tests and the test tools call: starting a part afresh, limits
// that make the platform fail on purpose, and a look inside a bitmap. The
// program never calls them. Each part defines its own; this header depends
// on nothing of the platform but the program-facing API.
#ifndef TOVIK_PLATFORM_TEST_SUPPORT_H
#define TOVIK_PLATFORM_TEST_SUPPORT_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct Surface;

// Destroys every window, forgets the classes and the queue.
void ResetUserForTest();
// Deletes every object, forgets the violations and the last bitmap refusal,
// and starts a fresh table.
void ResetGdiForTest();
// Closes every file, frees every global memory block and resets the
// profile engine.
void ResetKernelForTest();
// Back to normal profile writing (SetWriteFailureAfter(-1), the normal wait
// for a writer's lock), an empty profile cache and no failed write noted.
void ResetProfileForTest();

// GlobalAlloc fails once the live blocks would pass this many bytes in all
// (0: the normal limit).
void SetGlobalMemoryLimit(std::size_t bytes);
// File replacement stops after writing this many bytes of the new file and
// fails as a full disk would (negative: never).
void SetWriteFailureAfter(long bytes);
// How long a profile write waits for another writer's lock on its folder
// before it fails (0: the normal 5 s).
void SetReplaceLockWaitForTest(int waitMs);

// The bytes all live device bitmaps together may take (0: the normal budget,
// 64 times the screen's bytes and at least 256 MiB).
void SetBitmapBudgetForTest(std::uint64_t bytes);
// The normal budget on a screen of that size.
std::uint64_t BitmapBudgetOfScreen(int width, int height);

// Whether colour-table rows may be converted with the processor's vector
// instructions (true, the normal case) or only without them.
void SetVectorRowsForTest(bool allowed);

// Why the last CreateDIBitmap refused its bitmap, in words ("" when it did
// not, or said nothing).
std::string LastBitmapRefusal();

// The pixels of a device bitmap; null for a handle that names no live
// bitmap.
const Surface* BitmapSurface(HBITMAP bitmap);

}  // namespace platform

#endif
