// A sprite on every monitor, as on Linux: the saver on the primary monitor
// starts a copy of the program for each other monitor ("/s --monitor N"),
// as a screen-saver daemon runs one hack a monitor. Each copy's screen is
// its monitor, with its own animation and its own random choices, and the
// program's code stays one program with one record. One input anywhere
// ends them all: the first copy to end makes the first saver's window
// close, and the first saver's end ends every copy still running. The
// copies belong to a job that ends them when the first saver's process
// ends, however it ends, so that no copy outlives it.
#include <atomic>
#include <string>

#include "platform/kernel/ascii_case.h"
#include "platform/win32/port.h"

int win32::SaverMonitor = 0;

namespace win32 {

namespace {

// A copy left running past the first saver's end would cover its monitor
// with nobody to end it: the end waits this long for them to go.
constexpr DWORD CopiesEndMs = 3000;

struct Group {
    bool wanted = false;
    HANDLE job = nullptr;
    HANDLE stop = nullptr;     // set when the first saver ends
    HANDLE watcher = nullptr;  // the thread waiting for a copy to end
    HWND window = nullptr;     // the first saver's
    std::vector<HANDLE> copies;
};

Group TheGroup;
// The code of the first copy that ended by itself (the watcher's word);
// STILL_ACTIVE while none has.
std::atomic<DWORD> FirstEnded = STILL_ACTIVE;

// Waits for the first copy to end (or the first saver's own end) and then
// closes the first saver's window: the program ends as at any input.
DWORD WINAPI WatchCopies(LPVOID) {
    std::vector<HANDLE> waited = TheGroup.copies;
    waited.push_back(TheGroup.stop);
    const DWORD woken =
        WaitForMultipleObjects(static_cast<DWORD>(waited.size()), waited.data(), FALSE, INFINITE);
    const DWORD index = woken - WAIT_OBJECT_0;
    if (index < TheGroup.copies.size()) {
        DWORD code = 0;
        GetExitCodeProcess(TheGroup.copies[index], &code);
        FirstEnded = code;
        PostMessageA(TheGroup.window, WM_CLOSE, 0, 0);
    }
    return 0;
}

HANDLE KillingJob() {
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    if (job == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

// Starts "PROGRAM /s --monitor N" in the job; its process, or nullptr. The
// copy is held until it is in the job, so that it never runs outside it.
HANDLE StartCopy(const std::wstring& program, int monitor) {
    std::wstring command = L"\"" + program + L"\" /s --monitor " + std::to_wstring(monitor);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &started)) {
        SayInLog("the copy for monitor " + std::to_string(monitor) + " did not start: error " +
                 std::to_string(GetLastError()));
        return nullptr;
    }
    if (TheGroup.job != nullptr && !AssignProcessToJobObject(TheGroup.job, started.hProcess))
        SayInLog("the copy for monitor " + std::to_string(monitor) +
                 " is not in the group's job (error " + std::to_string(GetLastError()) +
                 "): it ends when the first saver ends well");
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    return started.hProcess;
}

std::wstring OwnPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

BOOL CALLBACK FindSaverWindow(HWND window, LPARAM found) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string_view(name) != "Tovik" || (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0)
        return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

}  // namespace

bool EachMonitorSetting() {
    static const auto read =
        SystemEntry<DWORD(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPSTR, DWORD, LPCSTR)>(
            "kernel32.dll", "GetPrivateProfileStringA");
    const std::string file = ReadName((ProgramFolder() + "\\tovik.ini").c_str());
    char value[16] = "";
    read("Tovik", "Monitors", "", value, sizeof value, file.c_str());
    return platform::LowerAscii(value) == "each";
}

void WantMonitorGroup() {
    TheGroup.wanted = true;
}

void StartMonitorGroup(HWND window) {
    if (!TheGroup.wanted || PreviewParent != nullptr || SaverMonitor != 0 ||
        TheGroup.window != nullptr)
        return;
    const size_t monitors = MonitorAreas().size();
    const std::wstring program = OwnPath();
    if (monitors < 2 || program.empty()) return;
    TheGroup.window = window;
    TheGroup.job = KillingJob();
    for (size_t monitor = 2; monitor <= monitors && monitor <= MostMonitors; ++monitor)
        if (HANDLE copy = StartCopy(program, static_cast<int>(monitor)))
            TheGroup.copies.push_back(copy);
    if (TheGroup.copies.empty()) return;
    TheGroup.stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (TheGroup.stop != nullptr)
        TheGroup.watcher = CreateThread(nullptr, 0, WatchCopies, nullptr, 0, nullptr);
}

bool InMonitorGroup() {
    return SaverMonitor != 0 || !TheGroup.copies.empty();
}

bool IsSaverActivation(DWORD thread) {
    bool found = false;
    if (thread != 0) EnumThreadWindows(thread, FindSaverWindow, reinterpret_cast<LPARAM>(&found));
    // Wine names no thread: the window that has taken the activation tells.
    if (HWND now = GetForegroundWindow(); !found && now != nullptr)
        FindSaverWindow(now, reinterpret_cast<LPARAM>(&found));
    return found;
}

namespace {

UINT KeepForegroundMessage() {
    static const UINT message = RegisterWindowMessageA("Tovik keeps the foreground");
    return message;
}

}  // namespace

void KeepForeground(HWND window) {
    if (SaverMonitor == 0 && KeepForegroundMessage() != 0)
        PostMessageA(window, KeepForegroundMessage(), 0, 0);
}

bool IsKeepForeground(UINT message) {
    if (message == 0 || message != KeepForegroundMessage() || TheGroup.window == nullptr)
        return false;
    SetForegroundWindow(TheGroup.window);
    return true;
}

int EndMonitorGroup(int programCode) {
    if (TheGroup.stop != nullptr) SetEvent(TheGroup.stop);
    if (TheGroup.watcher != nullptr) {
        WaitForSingleObject(TheGroup.watcher, CopiesEndMs);
        CloseHandle(TheGroup.watcher);
    }
    if (TheGroup.job != nullptr) TerminateJobObject(TheGroup.job, 0);
    for (HANDLE copy : TheGroup.copies) TerminateProcess(copy, 0);
    if (!TheGroup.copies.empty())
        WaitForMultipleObjects(static_cast<DWORD>(TheGroup.copies.size()), TheGroup.copies.data(),
                               TRUE, CopiesEndMs);
    for (HANDLE copy : TheGroup.copies) CloseHandle(copy);
    if (TheGroup.job != nullptr) CloseHandle(TheGroup.job);
    if (TheGroup.stop != nullptr) CloseHandle(TheGroup.stop);
    const DWORD firstEnded = FirstEnded.exchange(STILL_ACTIVE);
    TheGroup = Group{};
    if (programCode == 0 && firstEnded != STILL_ACTIVE && firstEnded != 0)
        return static_cast<int>(firstEnded);
    return programCode;
}

}  // namespace win32
