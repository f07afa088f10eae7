// WritePrivateProfileString: sets, adds or deletes one key, or deletes a
// whole section, and replaces the file atomically, under the folder's lock
// from the reading of the file to its replacement (a wait for that lock
// that a close signal ends, or that lasts too long, fails the write). A write that fails for
// want of the file (it cannot be read, written or replaced) is noted, for the
// task to report when it ends.
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/kernel/file_replace.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_cache.h"
#include "platform/kernel/profile_edit.h"
#include "platform/kernel/profile_lines.h"
#include "platform/kernel/profile_write_failure.h"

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

// What a write comes to on the file as it stands: key null deletes the
// section, value null deletes the key.
struct Edit {
    enum class Result {
        Unreadable,  // the file exists but cannot be read: it is not replaced blindly
        Unchanged,   // nothing to write: the file is left alone rather than rewritten
        Replace,     // text is the file's new text
    };
    Result result = Result::Unchanged;
    std::string text;
};

Edit Decide(const ParsedProfile& file, std::string_view section, const std::string_view* key,
            const std::string_view* value) {
    Edit edit;
    if (file.State() == FileText::State::Unreadable || file.State() == FileText::State::TooLarge) {
        edit.result = Edit::Result::Unreadable;
        return edit;
    }
    // Deleting from a file that does not exist leaves it not existing.
    const bool missing = file.State() == FileText::State::Missing;
    if (missing && (key == nullptr || value == nullptr)) return edit;
    if (key == nullptr) {
        edit.text = DeleteSection(file.Text(), section);
    } else if (value == nullptr) {
        edit.text = DeleteEntry(file.Text(), section, *key);
    } else {
        edit.text = SetEntry(file.Text(), section, *key, *value);
    }
    if (missing || edit.text != file.Text()) edit.result = Edit::Result::Replace;
    return edit;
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
    if (path.empty()) {
        // A name in the program's folder, and no folder of the user's to
        // write it in: said, not lost in silence.
        if (*lpFileName != '\0')
            platform::NoteProfileWriteFailure(platform::ToUtf8(lpFileName),
                                              "no folder of the user's to write it in (neither "
                                              "XDG_CONFIG_HOME nor HOME is set, and the account "
                                              "has no home folder)");
        return FALSE;
    }
    // The file as a read finds it: in the program's folder, until the user
    // has a copy of their own, the installed one, which that copy starts from.
    const std::string readPath = platform::HostPath(lpFileName);
    Edit edit = Decide(*LoadProfile(readPath), section, lpKeyName ? &key : nullptr,
                       lpString ? &value : nullptr);
    if (edit.result == Edit::Result::Unchanged) return TRUE;
    std::string problem;
    if (edit.result == Edit::Result::Replace && !platform::CreateUserFolders(path, problem)) {
        platform::NoteProfileWriteFailure(path, problem);
        return FALSE;
    }
    // Under the folder's lock the file is looked at again, from there to its
    // replacement: another writer may have changed it in between.
    const platform::ReplaceLock lock(path);
    if (!lock.Held()) {
        // A wait ended by a close request is the program's end, as the
        // user asked: the answer is not written, and that is no failure.
        if (!lock.Refusal().empty()) platform::NoteProfileWriteFailure(path, lock.Refusal());
        return FALSE;
    }
    const auto file = LoadProfile(readPath);
    edit = Decide(*file, section, lpKeyName ? &key : nullptr, lpString ? &value : nullptr);
    if (edit.result == Edit::Result::Unchanged) return TRUE;
    if (edit.result == Edit::Result::Unreadable) {
        platform::NoteProfileWriteFailure(readPath,
                                          file->State() == FileText::State::TooLarge
                                              ? TooLargeReason()
                                              : "it is not a regular file that can be read");
        return FALSE;
    }
    const std::string bytes = EncodeFile(file->Decoded(), file->Bytes(), edit.text);
    if (!platform::ReplaceFileContents(path, bytes)) {
        platform::NoteProfileWriteFailure(path, std::strerror(errno));
        return FALSE;
    }
    return TRUE;
}
