// The task start-up of the Win32 port, which the program's main() calls:
// the platform hands a Win32 program no previous instance, so a named mutex
// stands in for it; "/p HWND" runs the saver as a preview inside that
// window, "/c:HWND" the setup with its boxes owned by that window, and no
// argument at all the setup, as Explorer's "Configure" starts it; with
// Monitors=each the saver puts a copy on every other monitor, each started
// as "/s --monitor N".
#include <cstdio>
#include <string>

#include "platform/kernel/startup.h"
#include "platform/win32/port.h"

HWND win32::SettingsOwner = nullptr;

namespace {

// One per session: the desktop's screen-saver settings run the saver, its
// preview and its setup for the user who is logged in.
const char MutexName[] = "Local\\Tovik";

int RunPreview(std::string_view word, platform::ProgramEntry entry) {
    std::optional<UINT_PTR> number = win32::WindowNumber(word);
    HWND parent = number ? reinterpret_cast<HWND>(*number) : nullptr;
    if (parent == nullptr || !IsWindow(parent)) {
        std::fprintf(stderr, "tovik: /p needs the number of a window to draw into, not \"%.*s\"\n",
                     static_cast<int>(word.size()), word.data());
        return 2;
    }
    win32::PreviewParent = parent;
    // The preview stays outside the single-copy rule: the settings keep it
    // running while they start the saver or its setup.
    char saver[] = "/s";
    return entry(GetModuleHandleA(nullptr), nullptr, saver, SW_SHOWNORMAL);
}

// A copy of the saver for one monitor ("/s --monitor N"), which the saver on
// the primary starts for each other monitor: its screen is that monitor,
// and it stays outside the single-copy rule, as the first saver holds it.
int RunCopy(int monitor, std::string_view word, std::string& tail, platform::ProgramEntry entry) {
    if (monitor < 0) {
        std::fprintf(stderr,
                     "tovik: --monitor needs a monitor's number from 1 to %d, not \"%.*s\"\n",
                     win32::MostMonitors, static_cast<int>(word.size()), word.data());
        return 2;
    }
    const size_t monitors = win32::MonitorAreas().size();
    if (static_cast<size_t>(monitor) > monitors) {
        std::fprintf(stderr, "tovik: --monitor %d: there is no monitor %d (%zu found)\n", monitor,
                     monitor, monitors);
        return 2;
    }
    win32::SaverMonitor = monitor;
    return entry(GetModuleHandleA(nullptr), nullptr, tail.data(), SW_SHOWNORMAL);
}

}  // namespace

// The tail is the platform's own command line after the program's name, as
// Windows hands it to WinMain: the arguments as the C runtime split them
// are not used.
int platform::TaskStartup(int, char**, ProgramEntry entry) {
    std::string tail = win32::CommandTail(GetCommandLineA());
    std::string_view monitorWord;
    const int monitor = win32::TakeMonitorSwitch(tail, monitorWord);
    if (monitor != 0) return RunCopy(monitor, monitorWord, tail, entry);
    std::string_view previewWord;
    if (win32::IsPreviewTail(tail.c_str(), previewWord)) return RunPreview(previewWord, entry);

    std::string_view ownerWord;
    if (win32::IsOwnedSetupTail(tail.c_str(), ownerWord)) {
        std::optional<UINT_PTR> number = win32::WindowNumber(ownerWord);
        HWND owner = number ? reinterpret_cast<HWND>(*number) : nullptr;
        if (owner != nullptr && IsWindow(owner)) win32::SettingsOwner = owner;
    }
    if (win32::IsEmptyTail(tail.c_str())) tail = "/c";
    if (win32::EachMonitorSetting()) win32::WantMonitorGroup();

    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The mutex stays held until the process ends. One that cannot be made
    // at all says nothing about other copies: the program runs as the only
    // one.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, MutexName);
    // The program only tells the previous-instance handle from 0: this
    // process's own handle stands for the other copy's.
    HINSTANCE previous = nullptr;
    if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) previous = instance;
    int code = win32::EndMonitorGroup(entry(instance, previous, tail.data(), SW_SHOWNORMAL));
    // Answers that never reached the disk are said so, and a run that would
    // otherwise have ended well ends with its own code, as on Linux.
    if (win32::ReportFailedWrite() && code == 0) code = platform::kSettingsNotSaved;
    if (mutex != nullptr) CloseHandle(mutex);
    return code;
}
