#include "support/saver_window.h"

#include "app/instance.h"
#include "app/saver_window.h"

namespace tovik_test {

HINSTANCE TestInstance() {
    return reinterpret_cast<HINSTANCE>(uintptr_t{1});
}

HWND OpenSaverWindow() {
    HInstance = TestInstance();
    RegisterSaverClass(WndProc);
    return CreateSaverWindow();
}

void CloseSaverWindow(HWND window) {
    if (IsWindow(window)) DestroyWindow(window);
}

}  // namespace tovik_test
