// The profile engine on any file text: reads, a write, and the reads again.
// Whatever the text holds, nothing crashes, a key written reads back as
// written, and every other key of the file reads as it did before.
//
// The input is three names (section, key, value, each ended by a NUL byte;
// missing ones are empty) followed by the file's text. The file lives on a
// memory file system so that a run costs no disk.
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace {

using Values = std::map<std::pair<std::string, std::string>, std::string>;

// A list answer of GetPrivateProfileString: names ended by NULs, then a NUL.
std::vector<std::string> List(LPCSTR section, const std::string& file) {
    static char buffer[1 << 14];
    int n = GetPrivateProfileString(section, nullptr, "", buffer, sizeof buffer, file.c_str());
    std::vector<std::string> names;
    for (size_t at = 0; at < static_cast<size_t>(n);) {
        std::string name(buffer + at);
        at += name.size() + 1;
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

std::string Value(const std::string& section, const std::string& key, const std::string& file) {
    char buffer[1024];
    GetPrivateProfileString(section.c_str(), key.c_str(), "\x01", buffer, sizeof buffer,
                            file.c_str());
    return buffer;
}

// Names are compared as the engine compares them: without ASCII case and
// without the blanks around them.
std::string Folded(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

Values AllValues(const std::string& file) {
    Values values;
    for (const std::string& section : List(nullptr, file)) {
        for (const std::string& key : List(section.c_str(), file)) {
            values.emplace(std::make_pair(Folded(section), Folded(key)), Value(section, key, file));
        }
    }
    return values;
}

// A value reads back exactly as written unless blanks or quotes around it,
// a line break or a NUL change how it reads.
bool ReadsBackAsWritten(std::string_view value) {
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != value.npos) return false;
    if (value.size() > 1000) return false;
    if (!value.empty() && (value.front() == ' ' || value.front() == '\t')) return false;
    if (!value.empty() && (value.back() == ' ' || value.back() == '\t')) return false;
    return !(value.size() >= 2 && value.front() == '"' && value.back() == '"');
}

// A file with a byte-order mark holds Unicode: the program's single-byte
// text goes in as Windows-1252, except for runs that are already well-formed
// UTF-8, which go in as they are (so that text read from such a file and
// written back keeps its characters). Names and values with bytes above 127
// then need not read back byte for byte; plain ASCII always does.
bool ExactText(std::string_view fileText, std::initializer_list<std::string_view> texts) {
    const bool marked = fileText.substr(0, 3) == "\xEF\xBB\xBF" ||
                        fileText.substr(0, 2) == "\xFF\xFE" || fileText.substr(0, 2) == "\xFE\xFF";
    if (!marked) return true;
    for (std::string_view text : texts) {
        for (char c : text) {
            if (static_cast<unsigned char>(c) > 127) return false;
        }
    }
    return true;
}

[[noreturn]] void Fail(const char* what, const std::string& section, const std::string& key) {
    tovik_fuzz::Fail(std::string("profile: ") + what + " ([" + section + "] " + key + ")");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string names[3];
    for (std::string& name : names) {
        const size_t end = input.find('\0');
        name = std::string(input.substr(0, end));
        input.remove_prefix(end == input.npos ? input.size() : end + 1);
    }
    const auto& [section, key, value] = names;

    const std::string file = tovik_fuzz::WriteMemoryFile("profile.ini", input);
    const Values before = AllValues(file);

    if (!WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), file.c_str())) {
        // A refused write leaves the file as it was.
        if (AllValues(file) != before) Fail("a refused write changed the file", section, key);
        return 0;
    }
    const std::string readBack = Value(section, key, file);
    const bool exact = ExactText(input, {section, key, value});
    if (ReadsBackAsWritten(value) && exact && readBack != value) {
        Fail("the value read back differs", section, key);
    }
    Values after = AllValues(file);
    const auto written = std::make_pair(Folded(section), Folded(key));
    Values expected = before;
    expected.erase(written);
    after.erase(written);
    if (exact) {
        if (after != expected) Fail("a write changed another key", section, key);
        return 0;
    }
    // The key may have gone in under another spelling: every other key still
    // reads as before, and at most that one is new.
    for (const auto& [name, old] : expected) {
        const auto now = after.find(name);
        if (now == after.end() || now->second != old) {
            Fail("a write changed another key", section, key);
        }
    }
    if (after.size() > expected.size() + 1) Fail("a write added more than one key", section, key);
    return 0;
}
