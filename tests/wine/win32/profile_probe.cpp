// Runs the table of tricky profile files (tests/kernel/profile_cases.h)
// through the platform's own GetPrivateProfileString and
// WritePrivateProfileString, in files of the current folder, and prints one
// line a case: "read NAME same", "read NAME differs: WHAT", "write NAME
// same|differs: WHAT" (the value read back afterwards) with "; file
// same|differs" (the bytes left on disk). The exit code is 0; the test
// script judges.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/profile_cases.h"

namespace {

// Bytes past the buffer's end that must stay as they were.
const size_t Guard = 8;

std::string Printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out;
}

// A file of its own for every case: the platform may keep a profile it
// read, and a file rewritten at once could look unchanged to it.
std::string CaseFile(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "case-%03d.ini", number);
    char full[MAX_PATH];
    GetFullPathNameA(name, MAX_PATH, full, nullptr);
    return full;
}

void Put(const std::string& path, const profile_cases::FileText& file) {
    DeleteFileA(path.c_str());
    if (!file.exists) return;
    std::ofstream out(path, std::ios::binary);
    out << file.text;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(no file)";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main() {
    int number = 0;
    for (const profile_cases::ReadCase& c : profile_cases::kReadCases) {
        std::string path = CaseFile(++number);
        Put(path, c.file);
        std::vector<char> buffer(static_cast<size_t>(c.size) + Guard, '#');
        int result = static_cast<int>(GetPrivateProfileStringA(
            c.section, c.key, c.def, buffer.data(), static_cast<DWORD>(c.size), path.c_str()));
        std::string got(buffer.data(), c.expect.size());
        bool guardKept = std::string(buffer.data() + c.size, Guard) == std::string(Guard, '#');
        if (result == c.result && got == c.expect && guardKept) {
            std::printf("read %s same\n", c.name);
        } else {
            std::printf("read %s differs: returns %d \"%s\", ours %d \"%s\"%s\n", c.name, result,
                        Printable(got).c_str(), c.result, Printable(c.expect).c_str(),
                        guardKept ? "" : ", and writes past the buffer");
        }
    }
    for (const profile_cases::WriteCase& c : profile_cases::kWriteCases) {
        std::string path = CaseFile(++number);
        Put(path, c.before);
        WritePrivateProfileStringA(c.section, c.key, c.value, path.c_str());
        std::string back = "(not read)";
        bool backSame = true;
        if (c.key != nullptr) {
            char buffer[64];
            GetPrivateProfileStringA(c.section, c.key, "<default>", buffer, sizeof buffer,
                                     path.c_str());
            back = buffer;
            backSame = back == c.readsBack;
        }
        std::string after = Contents(path);
        std::string ours = c.after.exists ? c.after.text : "(no file)";
        std::printf("write %s %s", c.name, backSame ? "same" : "differs: reads back ");
        if (!backSame) std::printf("\"%s\", ours \"%s\"", back.c_str(), c.readsBack);
        if (after == ours) {
            std::printf("; file same\n");
        } else {
            std::printf("; file differs: \"%s\", ours \"%s\"\n", Printable(after).c_str(),
                        Printable(ours).c_str());
        }
    }
    return 0;
}
