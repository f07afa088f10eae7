// The saver's word about its data on Windows: a sequence or a frame that is
// missing or cannot be read leaves the screen black or a frame out, so the
// port, which sees every file the program asks for, says which file was
// looked for and where, in the same one line as on Linux (see
// platform/kernel/data_problem_text.h), once a run for each name, in the
// saver's log (saver_log.cpp) and never on the screen. It speaks only once
// the saver's window is open: the setup's reads stay silent.
#include <cstring>
#include <set>
#include <string>

#include "platform/kernel/data_problem_text.h"
#include "platform/win32/port.h"

namespace win32 {

namespace {

bool ScreenOpen = false;
// The frame opened for reading that no bitmap has been made of yet.
std::string UnsettledRead;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return text;
}

// A name of the program's ANSI text in the log's UTF-8.
std::string Shown(const std::string& ansi) {
    return Utf8(Wide(ansi));
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The settings file a read finds: the user's tovik.ini, else the program's;
// empty when neither is there.
std::string SettingsFile() {
    const std::string program = ProgramFolder() + "\\tovik.ini";
    if (std::optional<std::wstring> mine = UserFile(program.c_str()); mine && IsFile(*mine))
        return Utf8(*mine);
    return IsFile(Wide(program)) ? Shown(program) : std::string();
}

// The file is not there at all, in either folder, as against there but not
// a file that can be read.
bool Missing(const char* name) {
    const auto absent = [](const std::wstring& path) {
        return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
    };
    const std::optional<std::wstring> mine = UserFile(name);
    return absent(Wide(name)) && (!mine || absent(*mine));
}

// Why no bitmap was made of the frame file name, where the port knows
// better than the program: Windows makes no screen bitmap of a PNG image.
std::string NoBitmapReason(const char* name) {
    HANDLE file = CreateFileW(Wide(ReadName(name)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    unsigned char start[8] = {};
    DWORD got = 0;
    const bool read = ReadFile(file, start, sizeof start, &got, nullptr) && got == sizeof start;
    CloseHandle(file);
    const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (read && std::memcmp(start, png, sizeof png) == 0)
        return "it is a PNG file, which Windows does not draw on the screen: save it as a BMP file";
    return {};
}

void Note(const char* name, platform::DataProblem problem) {
    if (!ScreenOpen || name == nullptr) return;
    std::optional<std::string> below = BelowProgram(name);
    if (!below) return;
    static std::set<std::string> said;
    if (!said.insert(Lower(*below)).second) return;
    std::string relative = Shown(*below);
    for (char& c : relative)
        if (c == '\\') c = '/';
    std::string current = relative.substr(relative.find('/') + 1);
    if (Lower(current).ends_with(".seq")) current.resize(current.size() - 4);
    const std::wstring user = UserFolder();
    const std::string reason =
        problem == platform::DataProblem::NoBitmap ? NoBitmapReason(name) : "";
    SayInLog(platform::DataProblemText(relative, problem, user.empty() ? "" : Utf8(user),
                                       Shown(ProgramFolder()), SettingsFile(), current, false,
                                       reason, {'\\', "TOVIK", "tovik-check.exe"}));
}

}  // namespace

void NoteSaverScreenOpen() {
    ScreenOpen = true;
}

void NoteProfileRead(const char* name, const std::string& found) {
    if (name != nullptr && !IsFile(Wide(found)))
        Note(name,
             Missing(name) ? platform::DataProblem::Missing : platform::DataProblem::Unreadable);
}

void NoteFileOpened(const char* name, bool opened) {
    if (!ScreenOpen || name == nullptr) return;
    SettleFileReads();
    if (!opened)
        Note(name,
             Missing(name) ? platform::DataProblem::Missing : platform::DataProblem::Unreadable);
    else
        UnsettledRead = name;
}

void NoteBitmapMade() {
    UnsettledRead.clear();
}

void SettleFileReads() {
    if (UnsettledRead.empty()) return;
    const std::string name = std::move(UnsettledRead);
    UnsettledRead.clear();
    Note(name.c_str(), platform::DataProblem::NoBitmap);
}

}  // namespace win32
