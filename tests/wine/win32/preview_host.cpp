// Stands in for the desktop's screen-saver settings in the preview test: a
// window like the settings' little monitor (white, 152 x 112, at 40, 40),
// and "SAVER /p HWND" started for it. It prints "preview WxH" once a window
// of the class "Tovik" is its child, with that child's size, and "saver
// ended" should the saver end while its window is still there. Once the file
// CLOSE_FILE appears the window goes; the host then waits up to 15 s for
// the saver to end and exits with the saver's exit code (3 when it did not
// end).
//   preview_host.exe SAVER CLOSE_FILE
#include <windows.h>

#include <cstdio>

namespace {

const UINT_PTR CloseCheck = 1;
const char* CloseFile = nullptr;

bool PreviewSeen = false;
HANDLE Saver = nullptr;
bool SaverEnded = false;

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == CloseCheck && !SaverEnded &&
        WaitForSingleObject(Saver, 0) == WAIT_OBJECT_0) {
        SaverEnded = true;
        std::printf("saver ended\n");
        std::fflush(stdout);
    }
    if (message == WM_TIMER && wParam == CloseCheck && !PreviewSeen) {
        HWND preview = FindWindowExA(window, nullptr, "Tovik", nullptr);
        RECT area = {0, 0, 0, 0};
        if (preview != nullptr && GetClientRect(preview, &area)) {
            PreviewSeen = true;
            std::printf("preview %ldx%ld\n", static_cast<long>(area.right),
                        static_cast<long>(area.bottom));
            std::fflush(stdout);
        }
    }
    if (message == WM_TIMER && wParam == CloseCheck &&
        GetFileAttributesA(CloseFile) != INVALID_FILE_ATTRIBUTES) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview_host.exe SAVER CLOSE_FILE\n");
        return 2;
    }
    CloseFile = argv[2];
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA hostClass = {};
    hostClass.lpfnWndProc = HostProcedure;
    hostClass.hInstance = instance;
    hostClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    hostClass.lpszClassName = "PreviewHost";
    RegisterClassA(&hostClass);
    HWND host =
        CreateWindowExA(0, "PreviewHost", "Preview host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                        40, 40, 152, 112, nullptr, nullptr, instance, nullptr);
    if (host == nullptr) {
        std::fprintf(stderr, "preview_host: no window\n");
        return 2;
    }
    char command[1024];
    std::snprintf(command, sizeof command, "\"%s\" /p %llu", argv[1],
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(host)));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION saver = {};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &saver)) {
        std::fprintf(stderr, "preview_host: cannot start %s\n", command);
        return 2;
    }
    Saver = saver.hProcess;
    SetTimer(host, CloseCheck, 100, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    DWORD code = 3;
    if (WaitForSingleObject(saver.hProcess, 15000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(saver.hProcess, &code);
    } else {
        TerminateProcess(saver.hProcess, 3);
    }
    std::printf("saver exit %lu\n", static_cast<unsigned long>(code));
    return static_cast<int>(code);
}
