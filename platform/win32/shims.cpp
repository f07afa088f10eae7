// The three entries of the real API that the port answers itself, where
// Win32 differs from what the program was written for. The program's calls
// reach them through the import slots defined here, which the linker then
// takes instead of the system's own; every other call goes to the system.
#include <cstring>

#include "platform/win32/port.h"

namespace {

// The system's own entry, for the port's answers to call on.
template <typename Function>
Function SystemEntry(const char* name) {
    static HMODULE user = LoadLibraryA("user32.dll");
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user, name)));
}

using GetSystemMetricsFunction = int(WINAPI*)(int);

// The program converts a frame's name to the OEM character set before
// opening it, as file names had to be. Win32 opens files by their ANSI
// names, so the name is passed on as it is: a folder named with letters
// outside ASCII must still be found.
BOOL WINAPI PortAnsiToOem(LPCSTR source, LPSTR destination) {
    if (source == nullptr || destination == nullptr) return FALSE;
    if (source != destination) std::memmove(destination, source, std::strlen(source) + 1);
    return TRUE;
}

// The saver's maximised pop-up is made with the size 0 x 0 and left to the
// platform to maximise; Win32 may leave it that small (1 x 1 under Wine),
// so the port gives it the whole screen. In a preview it becomes a child
// that fills the preview window.
HWND WINAPI PortCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x,
                                int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID parameter) {
    static const auto create = SystemEntry<win32::CreateWindowExFunction>("CreateWindowExA");
    static const auto metrics = SystemEntry<GetSystemMetricsFunction>("GetSystemMetrics");
    bool saverPopup = parent == nullptr && (style & WS_POPUP) != 0 && (style & WS_MAXIMIZE) != 0 &&
                      width == 0 && height == 0;
    if (saverPopup && win32::PreviewParent != nullptr)
        return win32::CreatePreviewWindow(create, exStyle, className, title, style, menu, instance,
                                          parameter);
    if (saverPopup) {
        x = 0;
        y = 0;
        width = metrics(SM_CXSCREEN);
        height = metrics(SM_CYSCREEN);
    }
    return create(exStyle, className, title, style, x, y, width, height, parent, menu, instance,
                  parameter);
}

// In a preview the screen the saver measures is the preview window.
int WINAPI PortGetSystemMetrics(int index) {
    static const auto metrics = SystemEntry<GetSystemMetricsFunction>("GetSystemMetrics");
    if (win32::PreviewParent != nullptr && (index == SM_CXSCREEN || index == SM_CYSCREEN)) {
        RECT area = {0, 0, 0, 0};
        GetClientRect(win32::PreviewParent, &area);
        return index == SM_CXSCREEN ? area.right : area.bottom;
    }
    return metrics(index);
}

}  // namespace

// The import slots, named as the linker knows them: plain on x86_64, with
// the callee-pops decoration (bytes of arguments) on i686.
#if defined(_WIN64)
#define IMPORT_SLOT(name, bytes) "__imp_" #name
#else
#define IMPORT_SLOT(name, bytes) "__imp__" #name "@" #bytes
#endif

extern const void* const CharToOemSlot __asm__(IMPORT_SLOT(CharToOemA, 8));
extern const void* const CreateWindowExSlot __asm__(IMPORT_SLOT(CreateWindowExA, 48));
extern const void* const GetSystemMetricsSlot __asm__(IMPORT_SLOT(GetSystemMetrics, 4));
const void* const CharToOemSlot = reinterpret_cast<const void*>(&PortAnsiToOem);
const void* const CreateWindowExSlot = reinterpret_cast<const void*>(&PortCreateWindowExA);
const void* const GetSystemMetricsSlot = reinterpret_cast<const void*>(&PortGetSystemMetrics);
