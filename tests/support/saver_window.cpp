/*
 * Registers the saver's window class and creates its window.
 */
#include "support/saver_window.h"

#include "anim/state/sequence_state.h"
#include "app/saver_window.h"
#include "platform/kernel/startup.h"

namespace tovik_test {

HWND OpenSaverWindow() {
    HInstance = platform::ThisTask();
    RegisterSaverClass(WndProc);
    return CreateSaverWindow();
}

void CloseSaverWindow(HWND window) {
    // Skips a handle whose window is already gone.
    if (IsWindow(window)) DestroyWindow(window);
}

}  // namespace tovik_test
