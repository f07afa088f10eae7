#include "support/saver_window.h"

#include "app/instance.h"
#include "app/saver_window.h"

namespace tovik_test {

HINSTANCE TestInstance() {
    return reinterpret_cast<HINSTANCE>(uintptr_t{1});
}

HWND OpenSaverWindow() {
    HInstance = TestInstance();
    WNDCLASS saverClass = {};
    saverClass.style = CS_OWNDC;
    saverClass.lpfnWndProc = WndProc;
    saverClass.hInstance = HInstance;
    saverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    saverClass.lpszClassName = "Tovik";
    RegisterClass(&saverClass);
    return CreateWindow("Tovik", nullptr, WS_POPUP | WS_VISIBLE | WS_MAXIMIZE, 0, 0, 0, 0, 0, 0,
                        HInstance, nullptr);
}

void CloseSaverWindow(HWND window) {
    if (IsWindow(window)) DestroyWindow(window);
}

}  // namespace tovik_test
