// The entries of the real API that the port answers itself, where Win32
// differs from what the program was written for. The program's calls reach
// them through the import slots defined here, which the linker then takes
// instead of the system's own; every other call goes to the system.
#include <cstring>
#include <string>

#include "platform/win32/port.h"

namespace {

using win32::SystemEntry;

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
// so the port gives it every monitor, above other windows, under the name
// "Tovik" (a window without one is nameless in the task list), and keeps
// it so when the display changes. It is not maximised then: that would
// shrink it to one monitor. In a preview it becomes a child that fills the
// preview window.
HWND WINAPI PortCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x,
                                int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID parameter) {
    static const auto create =
        SystemEntry<win32::CreateWindowExFunction>("user32.dll", "CreateWindowExA");
    bool saverPopup = parent == nullptr && (style & WS_POPUP) != 0 && (style & WS_MAXIMIZE) != 0 &&
                      width == 0 && height == 0;
    // The program loads its sequence as its window is made.
    if (saverPopup) win32::NoteSaverScreenOpen();
    if (saverPopup && win32::PreviewParent != nullptr)
        return win32::CreatePreviewWindow(create, exStyle, className, title, style, menu, instance,
                                          parameter);
    if (!saverPopup)
        return create(exStyle, className, title, style, x, y, width, height, parent, menu, instance,
                      parameter);
    const win32::SaverScreen screen = win32::MeasureSaverScreen();
    const RECT& all = screen.window;
    HWND window =
        create(exStyle | WS_EX_TOPMOST, className, title != nullptr ? title : "Tovik",
               style & ~static_cast<DWORD>(WS_MAXIMIZE), all.left, all.top, all.right - all.left,
               all.bottom - all.top, parent, menu, instance, parameter);
    if (window != nullptr) {
        win32::PresentOnMonitor(window, screen);
        win32::FollowDisplayChanges(window);
        win32::StartMonitorGroup(window);
        // A copy, which took the foreground as its window opened, lets the
        // first saver take it back.
        if (win32::SaverMonitor != 0) AllowSetForegroundWindow(ASFW_ANY);
    }
    return window;
}

// The screen the saver measures: the preview window in a preview, else the
// primary monitor (a copy's own monitor) in the program's own (scaled)
// pixels.
int WINAPI PortGetSystemMetrics(int index) {
    static const auto metrics = SystemEntry<int(WINAPI*)(int)>("user32.dll", "GetSystemMetrics");
    if (index != SM_CXSCREEN && index != SM_CYSCREEN) return metrics(index);
    if (win32::PreviewParent != nullptr) {
        RECT area = {0, 0, 0, 0};
        GetClientRect(win32::PreviewParent, &area);
        return index == SM_CXSCREEN ? area.right : area.bottom;
    }
    const win32::SaverScreen screen = win32::MeasureSaverScreen();
    return index == SM_CXSCREEN ? screen.width : screen.height;
}

// The program seeds its random choices with the clock as its window is
// made: the copies for other monitors, started in the same instant, would
// make the same choices. A copy's clock runs ahead by a number of seconds
// of its own, so that each monitor's sprite goes its own way.
DWORD WINAPI PortGetTickCount() {
    static const auto system = SystemEntry<DWORD(WINAPI*)()>("kernel32.dll", "GetTickCount");
    constexpr DWORD CopyAheadMs = 7919;
    return system() + static_cast<DWORD>(win32::SaverMonitor) * CopyAheadMs;
}

// The program's own path, in a form its ANSI text can carry whatever the
// folder is named (ansi_names.cpp).
DWORD WINAPI PortGetModuleFileNameA(HMODULE module, LPSTR name, DWORD size) {
    static const auto system =
        SystemEntry<DWORD(WINAPI*)(HMODULE, LPSTR, DWORD)>("kernel32.dll", "GetModuleFileNameA");
    std::optional<std::string> path;
    if (module == nullptr || module == GetModuleHandleA(nullptr)) path = win32::ProgramModulePath();
    if (!path || name == nullptr || size == 0) return system(module, name, size);
    const size_t copied = path->size() < size ? path->size() : size - 1;
    std::memcpy(name, path->data(), copied);
    name[copied] = '\0';
    if (copied < path->size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(copied);
}

// Reads and writes of the program's files go through the user's folder
// (user_folder.cpp); a write that fails is kept for the task's report.
DWORD WINAPI PortGetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR value,
                                          DWORD size, LPCSTR file) {
    static const auto system =
        SystemEntry<DWORD(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPSTR, DWORD, LPCSTR)>(
            "kernel32.dll", "GetPrivateProfileStringA");
    const std::string name = win32::ReadName(file);
    win32::NoteProfileRead(file, name);
    return system(section, key, fallback, value, size, file == nullptr ? nullptr : name.c_str());
}

BOOL WINAPI PortWritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
    static const auto system = SystemEntry<BOOL(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPCSTR)>(
        "kernel32.dll", "WritePrivateProfileStringA");
    const std::optional<std::wstring> mine = win32::UserFile(file);
    if (!mine) {
        const BOOL written = system(section, key, text, file);
        if (!written)
            win32::NoteFailedWrite(win32::Wide(file == nullptr ? "" : file), GetLastError());
        return written;
    }
    // The user's folder may be named in letters that the ANSI code page
    // lacks: the write takes the wide call.
    win32::PrepareUserFile(file, *mine);
    const auto wide = [](LPCSTR ansi) {
        return ansi == nullptr ? std::wstring() : win32::Wide(ansi);
    };
    const std::wstring wideSection = wide(section), wideKey = wide(key), wideText = wide(text);
    const BOOL written =
        WritePrivateProfileStringW(section == nullptr ? nullptr : wideSection.c_str(),
                                   key == nullptr ? nullptr : wideKey.c_str(),
                                   text == nullptr ? nullptr : wideText.c_str(), mine->c_str());
    if (!written) win32::NoteFailedWrite(*mine, GetLastError());
    return written;
}

HFILE WINAPI PortLOpen(LPCSTR file, int mode) {
    static const auto system = SystemEntry<HFILE(WINAPI*)(LPCSTR, int)>("kernel32.dll", "_lopen");
    if ((mode & (OF_WRITE | OF_READWRITE)) != 0) return system(file, mode);
    const std::string name = win32::ReadName(file);
    const HFILE opened = system(name.c_str(), mode);
    win32::NoteFileOpened(file, opened != HFILE_ERROR);
    return opened;
}

// A frame's bitmap made: the file last opened was read (data_problems.cpp).
HBITMAP WINAPI PortCreateDIBitmap(HDC context, const BITMAPINFOHEADER* header, DWORD init,
                                  const void* bits, const BITMAPINFO* info, UINT usage) {
    static const auto system =
        SystemEntry<HBITMAP(WINAPI*)(HDC, const BITMAPINFOHEADER*, DWORD, const void*,
                                     const BITMAPINFO*, UINT)>("gdi32.dll", "CreateDIBitmap");
    HBITMAP bitmap = system(context, header, init, bits, info, usage);
    if (bitmap != nullptr) win32::NoteBitmapMade();
    return bitmap;
}

// The message pump: a frame opened before it and no bitmap made of it
// could not be read.
BOOL WINAPI PortPeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
    static const auto system =
        SystemEntry<BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT, UINT)>("user32.dll", "PeekMessageA");
    win32::SettleFileReads();
    return system(message, window, first, last, remove);
}

// The setup's boxes, which the program shows with no owner, belong to the
// settings dialog that started it with "/c:HWND".
int WINAPI PortMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    static const auto system =
        SystemEntry<int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT)>("user32.dll", "MessageBoxA");
    if (owner == nullptr && win32::SettingsOwner != nullptr && IsWindow(win32::SettingsOwner))
        owner = win32::SettingsOwner;
    return system(owner, text, caption, type);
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
extern const void* const GetModuleFileNameSlot __asm__(IMPORT_SLOT(GetModuleFileNameA, 12));
extern const void* const GetPrivateProfileStringSlot __asm__(IMPORT_SLOT(GetPrivateProfileStringA,
                                                                         24));
extern const void* const WritePrivateProfileStringSlot __asm__(
    IMPORT_SLOT(WritePrivateProfileStringA, 16));
extern const void* const LOpenSlot __asm__(IMPORT_SLOT(_lopen, 8));
extern const void* const MessageBoxSlot __asm__(IMPORT_SLOT(MessageBoxA, 16));
extern const void* const CreateDIBitmapSlot __asm__(IMPORT_SLOT(CreateDIBitmap, 24));
extern const void* const PeekMessageSlot __asm__(IMPORT_SLOT(PeekMessageA, 20));
extern const void* const GetTickCountSlot __asm__(IMPORT_SLOT(GetTickCount, 0));
const void* const CharToOemSlot = reinterpret_cast<const void*>(&PortAnsiToOem);
const void* const CreateWindowExSlot = reinterpret_cast<const void*>(&PortCreateWindowExA);
const void* const GetSystemMetricsSlot = reinterpret_cast<const void*>(&PortGetSystemMetrics);
const void* const GetModuleFileNameSlot = reinterpret_cast<const void*>(&PortGetModuleFileNameA);
const void* const GetPrivateProfileStringSlot =
    reinterpret_cast<const void*>(&PortGetPrivateProfileStringA);
const void* const WritePrivateProfileStringSlot =
    reinterpret_cast<const void*>(&PortWritePrivateProfileStringA);
const void* const LOpenSlot = reinterpret_cast<const void*>(&PortLOpen);
const void* const MessageBoxSlot = reinterpret_cast<const void*>(&PortMessageBoxA);
const void* const CreateDIBitmapSlot = reinterpret_cast<const void*>(&PortCreateDIBitmap);
const void* const PeekMessageSlot = reinterpret_cast<const void*>(&PortPeekMessageA);
const void* const GetTickCountSlot = reinterpret_cast<const void*>(&PortGetTickCount);
