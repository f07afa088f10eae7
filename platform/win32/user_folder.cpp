// The user's folder over the program's: %APPDATA%\Tovik\ holds a user's
// tovik.ini and own sequences (TOVIK\NAME.SEQ and their frames), read
// before the program's folder and written instead of it. So the program can
// be installed where ordinary users may not write (Program Files), each
// user keeps answers of their own, and an update of the program's folder
// never touches them.
#include <shlobj.h>

#include <cstring>

#include "platform/win32/port.h"

namespace win32 {

namespace {

struct Folders {
    std::string program;  // the program's folder, in the program's own ANSI terms
    std::wstring user;    // %APPDATA%\Tovik; empty when no user folder is known
};

const Folders& TheFolders() {
    static const Folders folders = [] {
        Folders found;
        if (std::optional<std::string> module = ProgramModulePath()) {
            const size_t cut = module->find_last_of('\\');
            if (cut != std::string::npos) found.program = module->substr(0, cut);
        }
        wchar_t appData[MAX_PATH] = {};
        if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData) == S_OK)
            found.user = std::wstring(appData) + L"\\Tovik";
        return found;
    }();
    return folders;
}

bool SameLetter(char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(a) == lower(b);
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

const std::string& ProgramFolder() {
    return TheFolders().program;
}

const std::wstring& UserFolder() {
    return TheFolders().user;
}

std::optional<std::string> BelowProgram(const char* name) {
    const Folders& folders = TheFolders();
    const std::string& program = folders.program;
    if (name == nullptr || program.empty() || folders.user.empty()) return std::nullopt;
    const size_t length = std::strlen(name);
    if (length <= program.size() + 1 || name[program.size()] != '\\') return std::nullopt;
    for (size_t i = 0; i < program.size(); ++i)
        if (!SameLetter(name[i], program[i])) return std::nullopt;
    return std::string(name + program.size() + 1);
}

void PrepareUserFile(const char* name, const std::wstring& file) {
    const std::wstring& user = TheFolders().user;
    for (size_t end = user.size(); end != std::wstring::npos && end < file.size();
         end = file.find(L'\\', end + 1)) {
        CreateDirectoryW(file.substr(0, end).c_str(), nullptr);
    }
    if (IsFile(file)) return;
    // The user's copy starts as the program's file, so that what a write
    // leaves alone reads as before. A read-only file copies read-only; the
    // user's copy is theirs to change.
    const std::wstring program = Wide(name);
    if (!IsFile(program) || !CopyFileW(program.c_str(), file.c_str(), TRUE)) return;
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesW(file.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

std::optional<std::wstring> UserFile(const char* name) {
    std::optional<std::string> below = BelowProgram(name);
    if (!below) return std::nullopt;
    return TheFolders().user + L"\\" + Wide(*below);
}

std::string ReadName(const char* name) {
    std::optional<std::wstring> mine = UserFile(name);
    if (!mine || !IsFile(*mine)) return name == nullptr ? std::string() : std::string(name);
    // The platform's ANSI calls take names of up to MAX_PATH characters.
    std::optional<std::string> ansi = AnsiName(*mine, MAX_PATH - 1);
    return ansi ? *ansi : std::string(name);
}

}  // namespace win32
