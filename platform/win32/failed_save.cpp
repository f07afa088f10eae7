// A settings write that failed: the program does not look at what
// WritePrivateProfileString returns, and a screen saver has no console, so
// the task's end says it in a box, naming the file and the reason.
#include <string>

#include "platform/win32/port.h"

namespace win32 {

namespace {

struct FailedWrite {
    std::wstring file;
    DWORD error = 0;
};

std::optional<FailedWrite> First;

std::wstring Reason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    if (text != nullptr) LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L'.' || reason.back() == L' '))
        reason.pop_back();
    if (reason.empty()) reason = L"error " + std::to_wstring(error);
    return reason;
}

}  // namespace

void NoteFailedWrite(const std::wstring& file, DWORD error) {
    if (!First) First = FailedWrite{file, error};
}

bool ReportFailedWrite() {
    if (!First) return false;
    const std::wstring text =
        L"The settings could not be saved to " + First->file + L": " + Reason(First->error) + L".";
    HWND owner = SettingsOwner != nullptr && IsWindow(SettingsOwner) ? SettingsOwner : nullptr;
    MessageBoxW(owner, text.c_str(), L"Tovik", MB_OK | MB_ICONERROR);
    return true;
}

}  // namespace win32
