// WritePrivateProfileString: sets, adds or deletes one key, or deletes a
// whole section, and replaces the file atomically.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/kernel/file_replace.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_edit.h"
#include "platform/kernel/profile_file.h"
#include "platform/kernel/profile_lines.h"

namespace platform::profile {

namespace {

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

// Texts that could not be read back as written are refused rather than
// written: a line break would split the line, a ']' would end the section
// name early, a '=' in a key would move the value, and a key starting with
// ';' or '[' would read as a comment or a section header.
bool WritableSection(std::string_view name) {
    return !HasLineBreak(name) && name.find(']') == name.npos;
}

bool WritableKey(std::string_view key) {
    if (HasLineBreak(key) || key.find('=') != key.npos) return false;
    return key.empty() || (key.front() != ';' && key.front() != '[');
}

}  // namespace

}  // namespace platform::profile

BOOL WINAPI WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                      LPCSTR lpFileName) {
    using namespace platform::profile;
    if (lpAppName == nullptr || lpFileName == nullptr) return FALSE;
    const std::string_view section = TrimBlanks(lpAppName);
    const std::string_view key = lpKeyName ? TrimBlanks(lpKeyName) : std::string_view();
    const std::string_view value = lpString ? std::string_view(lpString) : std::string_view();
    if (!WritableSection(section)) return FALSE;
    if (lpKeyName != nullptr && !WritableKey(key)) return FALSE;
    if (lpKeyName != nullptr && lpString != nullptr && HasLineBreak(value)) return FALSE;

    const std::string path = platform::WritableHostPath(lpFileName);
    if (path.empty()) return FALSE;
    // The file as a read finds it: in the program's folder, until the user
    // has a copy of their own, the installed one, which that copy starts from.
    const FileText file = ReadWholeFile(platform::HostPath(lpFileName));
    // A file that exists but cannot be read is not replaced blindly.
    if (file.state == FileText::State::Unreadable) return FALSE;
    const bool deleting = lpKeyName == nullptr || lpString == nullptr;
    // Deleting from a file that does not exist leaves it not existing.
    if (file.state == FileText::State::Missing && deleting) return TRUE;

    std::string updated;
    if (lpKeyName == nullptr) {
        updated = DeleteSection(file.text, section);
    } else if (lpString == nullptr) {
        updated = DeleteEntry(file.text, section, key);
    } else {
        updated = SetEntry(file.text, section, key, value);
    }
    // Nothing changed: the file is left alone rather than rewritten.
    if (file.state == FileText::State::Read && updated == file.text) return TRUE;
    if (!platform::CreateUserFolders(path)) return FALSE;
    return platform::ReplaceFileContents(path, updated) ? TRUE : FALSE;
}
