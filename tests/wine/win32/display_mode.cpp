// Changes a monitor's mode as a game or the display settings would, for the
// saver running meanwhile to follow:
//   display_mode.exe N WIDTH HEIGHT   sets monitor N (\\.\DISPLAYN) to
//                                     WIDTH x HEIGHT and prints "changed"
//                                     and the virtual screen's width and
//                                     height, else "refused CODE"
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: display_mode.exe N WIDTH HEIGHT\n");
        return 2;
    }
    const std::string device = std::string("\\\\.\\DISPLAY") + argv[1];
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10));
    mode.dmPelsHeight = static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10));
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG result = ChangeDisplaySettingsExA(device.c_str(), &mode, nullptr, 0, nullptr);
    if (result != DISP_CHANGE_SUCCESSFUL) {
        std::printf("refused %ld\n", static_cast<long>(result));
        return 1;
    }
    std::printf("changed %d %d\n", GetSystemMetrics(SM_CXVIRTUALSCREEN),
                GetSystemMetrics(SM_CYVIRTUALSCREEN));
    return 0;
}
