// What the fuzz targets share: a fresh headless platform for every input,
// the saver's own window, and the checks that end a run. A failed check
// prints what went wrong and aborts, which libFuzzer reports as a crash and
// keeps the input.
#ifndef TOVIK_FUZZ_FUZZ_TARGET_H
#define TOVIK_FUZZ_FUZZ_TARGET_H

#include <windows.h>

#include <string>

#include "fuzz/fuzz_files.h"

namespace tovik_fuzz {

// Back to a fresh platform whose program folder is the memory folder.
void StartRun();
// The saver's window, made as a saver run makes it but without loading an
// effect; its destruction releases frames and palettes as the saver's does.
HWND OpenFrameWindow();
// The bitmap's pixels are width x |height|.
void ExpectBitmapSize(HBITMAP bitmap, LONG width, LONG height);
// No object, memory block, file or window is left, and no rule was broken.
void ExpectNothingLeft(const char* target);
[[noreturn]] void Fail(const std::string& what);

}  // namespace tovik_fuzz

#endif
