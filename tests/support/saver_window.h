// Opens the saver's own window the way a saver run does (class "Tovik",
// WndProc, so WM_CREATE loads the first effect), without running the loop.
#ifndef TOVIK_TESTS_SUPPORT_SAVER_WINDOW_H
#define TOVIK_TESTS_SUPPORT_SAVER_WINDOW_H

#include <windows.h>

namespace tovik_test {

HWND OpenSaverWindow();
// Destroys it: WM_DESTROY releases the frames and palettes.
void CloseSaverWindow(HWND window);

}  // namespace tovik_test

#endif
