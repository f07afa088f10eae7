// Looks at tovik.scr's windows from another process, as the tests cannot
// from X alone:
//   window_probe.exe saver        waits up to 10 s for the saver's window
//                                 (class "Tovik") and prints "rect L T R B",
//                                 "title TEXT" and "topmost 0|1"
//   window_probe.exe savers       waits up to 10 s for COUNT windows of class
//                   COUNT         "Tovik" and prints "rect L T R B" for
//                                 each that is on the screen
//   window_probe.exe processes    prints "processes N": how many processes
//                   NAME          of Wine's process list run NAME
//   window_probe.exe box TITLE    waits up to 10 s for a box titled TITLE
//                                 and prints the text it shows: "text TEXT"
//   window_probe.exe own SAVER    a window of its own (its number printed as
//                                 "owner N") and "SAVER /c:N" started for
//                                 it; each box of the saver is printed as
//                                 "box TITLE owned" or "box TITLE unowned"
//                                 as it appears, and "exit CODE" once the
//                                 saver ends (within 60 s)
#include <windows.h>
// The process list: after windows.h.
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

HWND WaitFor(const char* className, const char* title) {
    for (int tries = 0; tries < 100; ++tries) {
        HWND found = FindWindowA(className, title);
        if (found != nullptr && IsWindowVisible(found)) return found;
        Sleep(100);
    }
    return nullptr;
}

int Saver() {
    HWND saver = WaitFor("Tovik", nullptr);
    if (saver == nullptr) {
        std::printf("no saver window\n");
        return 1;
    }
    RECT area = {};
    GetWindowRect(saver, &area);
    char title[256] = {};
    GetWindowTextA(saver, title, sizeof title);
    const LONG_PTR exStyle = GetWindowLongPtrA(saver, GWL_EXSTYLE);
    std::printf("rect %ld %ld %ld %ld\ntitle %s\ntopmost %d\n", static_cast<long>(area.left),
                static_cast<long>(area.top), static_cast<long>(area.right),
                static_cast<long>(area.bottom), title, (exStyle & WS_EX_TOPMOST) != 0 ? 1 : 0);
    return 0;
}

struct Savers {
    std::set<HWND> found;
};

BOOL CALLBACK AddSaver(HWND window, LPARAM data) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, "Tovik") == 0 && IsWindowVisible(window))
        reinterpret_cast<Savers*>(data)->found.insert(window);
    return TRUE;
}

int AllSavers(const char* countText) {
    const size_t wanted = std::strtoul(countText, nullptr, 10);
    Savers savers;
    for (int tries = 0; tries < 100; ++tries) {
        savers.found.clear();
        EnumWindows(AddSaver, reinterpret_cast<LPARAM>(&savers));
        if (savers.found.size() >= wanted) break;
        Sleep(100);
    }
    for (HWND saver : savers.found) {
        RECT area = {};
        GetWindowRect(saver, &area);
        std::printf("rect %ld %ld %ld %ld\n", static_cast<long>(area.left),
                    static_cast<long>(area.top), static_cast<long>(area.right),
                    static_cast<long>(area.bottom));
    }
    return savers.found.size() >= wanted ? 0 : 1;
}

int Processes(const char* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        std::printf("no process list\n");
        return 1;
    }
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (_stricmp(entry.szExeFile, name) == 0) ++count;
    CloseHandle(snapshot);
    std::printf("processes %d\n", count);
    return 0;
}

BOOL CALLBACK PrintStatic(HWND child, LPARAM) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    char text[1024] = {};
    if (_stricmp(name, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0)
        std::printf("text %s\n", text);
    return TRUE;
}

int Box(const char* title) {
    HWND box = WaitFor("#32770", title);
    if (box == nullptr) {
        std::printf("no box %s\n", title);
        return 1;
    }
    EnumChildWindows(box, PrintStatic, 0);
    return 0;
}

struct Boxes {
    DWORD process;
    HWND owner;
    std::set<HWND>* seen;
};

BOOL CALLBACK PrintNewBox(HWND window, LPARAM data) {
    const Boxes& boxes = *reinterpret_cast<const Boxes*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (process != boxes.process || std::strcmp(name, "#32770") != 0 || !IsWindowVisible(window) ||
        !boxes.seen->insert(window).second)
        return TRUE;
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    std::printf("box %s %s\n", title,
                GetWindow(window, GW_OWNER) == boxes.owner ? "owned" : "unowned");
    std::fflush(stdout);
    return TRUE;
}

int Own(const char* saver) {
    WNDCLASSA ownerClass = {};
    ownerClass.lpfnWndProc = DefWindowProcA;
    ownerClass.hInstance = GetModuleHandleA(nullptr);
    ownerClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    ownerClass.lpszClassName = "SettingsStandIn";
    RegisterClassA(&ownerClass);
    HWND owner = CreateWindowExA(0, "SettingsStandIn", "Settings", WS_POPUP | WS_VISIBLE, 0, 0, 100,
                                 80, nullptr, nullptr, ownerClass.hInstance, nullptr);
    const auto number = static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(owner));
    std::printf("owner %llu\n", number);
    std::fflush(stdout);
    char command[1024];
    std::snprintf(command, sizeof command, "\"%s\" /c:%llu", saver, number);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        std::printf("cannot start %s\n", command);
        return 2;
    }
    std::set<HWND> seen;
    Boxes boxes = {started.dwProcessId, owner, &seen};
    for (int tries = 0; tries < 600; ++tries) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        EnumWindows(PrintNewBox, reinterpret_cast<LPARAM>(&boxes));
        if (WaitForSingleObject(started.hProcess, 100) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(started.hProcess, &code);
            std::printf("exit %lu\n", static_cast<unsigned long>(code));
            return 0;
        }
    }
    TerminateProcess(started.hProcess, 9);
    std::printf("the saver did not end\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "saver") == 0) return Saver();
    if (argc == 3 && std::strcmp(argv[1], "box") == 0) return Box(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "savers") == 0) return AllSavers(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "processes") == 0) return Processes(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "own") == 0) return Own(argv[2]);
    std::fprintf(stderr,
                 "usage: window_probe.exe saver | savers COUNT | processes NAME | box TITLE | own "
                 "SAVER\n");
    return 2;
}
