// The program's folder and one-key access to profile files.
#ifndef TOVIK_SEQDATA_SETTINGS_H
#define TOVIK_SEQDATA_SETTINGS_H

#include <windows.h>

#include "seqdata/text.h"

// The folder of the program file, without a trailing backslash.
Text HomeDirectory(HINSTANCE instance);
// The value of key in section of file; failed is set when the key is
// missing or empty, and the value is then empty.
Text ReadProfile(const Text& section, const Text& key, const Text& file, bool& failed);
Text ReadProfile(const Text& section, const Text& key, const Text& file);
Text ReadProfile(const char* section, const Text& key, const Text& file);
Text ReadProfile(const Text& section, const char* key, const Text& file);
void WriteProfile(const char* section, const char* key, const Text& value, const Text& file);
// True when a name taken from a data file stays inside the folder it is
// meant for: no absolute path, no drive and no ".." component.
bool StaysInFolder(const Text& name);

#endif
