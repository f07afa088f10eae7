#include "seqdata/settings.h"

#include <cstring>

Text HomeDirectory(HINSTANCE instance) {
    char path[256];
    int n = GetModuleFileName(instance, path, sizeof path);
    if (n < 0) n = 0;
    path[n < 256 ? n : 255] = '\0';
    const char* cut = std::strrchr(path, '\\');
    if (!cut) cut = std::strrchr(path, ':');
    // The folder part runs up to and including that character, and loses its
    // last character: C:\SAVERS\TOVIK gives C:\SAVERS, C:\TOVIK gives C:.
    // It is kept whole: the old platform's 67-character cut would make a
    // saver installed under a longer path find none of its files.
    path[cut ? cut - path : 0] = '\0';
    return MakeText(path);
}

Text ReadProfile(const Text& section, const Text& key, const Text& file, bool& failed) {
    // Text always ends in a NUL, and no buffer is narrower than a Text, so
    // file names are passed whole.
    char value[256];
    int n = GetPrivateProfileString(section.Chars, key.Chars, " ", value, 255, file.Chars);
    failed = n <= 0;
    if (failed) return MakeText("");
    value[n < 255 ? n : 255] = '\0';
    return MakeText(value);
}

Text ReadProfile(const Text& section, const Text& key, const Text& file) {
    bool failed;
    return ReadProfile(section, key, file, failed);
}

Text ReadProfile(const char* section, const Text& key, const Text& file) {
    return ReadProfile(MakeText(section), key, file);
}

Text ReadProfile(const Text& section, const char* key, const Text& file) {
    return ReadProfile(section, MakeText(key), file);
}

void WriteProfile(const char* section, const char* key, const Text& value, const Text& file) {
    WritePrivateProfileString(section, key, value.Chars, file.Chars);
}

bool StaysInFolder(const Text& name) {
    if (name.Len == 0) return true;
    // A leading separator is no way out: the name is appended to the
    // folder's path, which already ends in one.
    if (std::memchr(name.Chars, ':', name.Len)) return false;
    int start = 0;
    for (int i = 0; i <= name.Len; ++i) {
        if (i == name.Len || name.Chars[i] == '\\' || name.Chars[i] == '/') {
            if (i - start == 2 && name.Chars[start] == '.' && name.Chars[start + 1] == '.')
                return false;
            start = i + 1;
        }
    }
    return true;
}
