// GetPrivateProfileString: one value, or the list of a section's keys, or
// the list of the file's sections, from the file as the profile cache holds
// it.
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_cache.h"
#include "platform/kernel/profile_lines.h"
#include "platform/kernel/missing_data.h"
#include "platform/kernel/sequence_override.h"

namespace platform::profile {

namespace {

// Copies text as a C string, cut to fit the buffer (size - 1 characters and
// the NUL). Returns the characters copied.
int CopyValue(std::string_view text, LPSTR buffer, int size) {
    // The caller sees a C string: a NUL byte in the file ends the value.
    text = text.substr(0, text.find('\0'));
    const size_t room = static_cast<size_t>(size) - 1;
    const size_t n = text.size() < room ? text.size() : room;
    // An empty view may have no data pointer at all, which memcpy must not get.
    if (n > 0) std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Copies names as NUL-terminated strings followed by one more NUL. When they
// do not fit, the last one is cut and two NULs end the buffer, and the result
// is size - 2, as the platform does.
int CopyList(const std::vector<std::string_view>& names, LPSTR buffer, int size) {
    std::string all;
    for (std::string_view name : names) {
        all += name;
        all += '\0';
    }
    const auto room = static_cast<size_t>(size);
    if (all.size() + 1 <= room) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        // An empty list is still ended by two NULs where there is room, so a
        // reader walking the list stops.
        if (all.empty() && room >= 2) buffer[1] = '\0';
        return static_cast<int>(all.size());
    }
    if (room < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, all.data(), room - 2);
    buffer[room - 2] = '\0';
    buffer[room - 1] = '\0';
    return size - 2;
}

// A name in a list ends at a NUL byte; an empty one would read as the end of
// the list, so it is left out.
void AddListName(std::vector<std::string_view>& names, std::string_view name) {
    name = name.substr(0, name.find('\0'));
    if (!name.empty()) names.push_back(name);
}

// The default as the platform hands it back: a null default is "", and
// trailing spaces are dropped (tabs stay, as on the platform).
std::string_view DefaultText(LPCSTR lpDefault) {
    std::string_view text = lpDefault ? std::string_view(lpDefault) : std::string_view();
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A value wrapped in a pair of double quotes comes back without them.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

}  // namespace platform::profile

int WINAPI GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                   LPSTR lpReturnedString, int nSize, LPCSTR lpFileName) {
    using namespace platform::profile;
    if (lpReturnedString == nullptr || nSize <= 0) return 0;
    if (auto value = platform::OverriddenProfileValue(lpAppName, lpKeyName, lpFileName))
        return CopyValue(*value, lpReturnedString, nSize);

    // A file that cannot be read reads as a missing one.
    const std::shared_ptr<const ParsedProfile> file =
        lpFileName != nullptr
            ? LoadNamedProfile(lpFileName)
            : std::make_shared<const ParsedProfile>(FileText::State::Missing, std::string());
    if (lpFileName != nullptr && file->State() == FileText::State::TooLarge)
        platform::NoteDataProblem(lpFileName, platform::DataProblem::TooLarge, TooLargeReason());
    else if (lpFileName != nullptr && file->State() != FileText::State::Read)
        platform::NoteUnreadData(lpFileName, file->State() == FileText::State::Missing);
    const std::vector<Line>& lines = file->Lines();

    if (lpAppName == nullptr) {
        std::vector<std::string_view> names;
        for (const Line& line : lines) {
            if (line.kind == LineKind::Section) AddListName(names, line.name);
        }
        return CopyList(names, lpReturnedString, nSize);
    }

    const auto section = file->Section(TrimBlanks(lpAppName));
    if (lpKeyName == nullptr) {
        std::vector<std::string_view> names;
        if (section) {
            for (size_t i = section->header + 1; i < section->end; ++i) {
                if (lines[i].kind == LineKind::Entry) AddListName(names, lines[i].name);
            }
        }
        if (!names.empty()) return CopyList(names, lpReturnedString, nSize);
        // No keys to list: the default comes back instead, still ended by a
        // second NUL where there is room, so it reads as a list too.
        const int n = CopyValue(DefaultText(lpDefault), lpReturnedString, nSize);
        if (n + 1 < nSize) lpReturnedString[n + 1] = '\0';
        return n;
    }

    if (section) {
        // A key line without '=' is found like any other and has no value:
        // the default comes back, and a later line of the same key is hidden.
        const auto key = file->Key(*section, TrimBlanks(lpKeyName));
        if (key && lines[*key].kind == LineKind::Entry) {
            return CopyValue(Unquote(lines[*key].value), lpReturnedString, nSize);
        }
    }
    return CopyValue(DefaultText(lpDefault), lpReturnedString, nSize);
}
