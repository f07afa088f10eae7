// The command line of tovik-import.
#ifndef TOVIK_TOOLS_IMPORT_IMPORT_OPTIONS_H
#define TOVIK_TOOLS_IMPORT_IMPORT_OPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/import/art.h"
#include "tools/import/sheet_grid.h"

namespace importer {

struct ImportOptions {
    std::string name;  // empty: from the first file's name
    std::string home;  // empty: the user's own folder
    bool user = true;  // the user's folder over home when checking and trying
    int step = 4;
    std::string mode = "Spin";
    SheetGrid grid;          // --grid, --spacing, --margin, --cells, --row
    int delay = 100;         // for frames that bring none
    int maxFrames = 0;       // --max-frames; 0: split into effects instead
    bool keepBlank = false;  // --keep-blank: frames black all over stay
    bool use = false;
    bool replace = false;
    bool help = false;
    std::vector<std::string> files;
    // The screen the check of what was made assumes; 0: tovik-check's own
    // default (no option sets it; the fuzz target checks on a smaller one).
    int checkWidth = 0, checkHeight = 0;
    // The most the art may take decoded (no option sets it either; the fuzz
    // target allows far less, so that no input takes long).
    std::uint64_t mostArtBytes = MostArtBytes;
};

// Fills options from argv; on a mistake returns false with a message.
bool ParseImportOptions(int argc, char** argv, ImportOptions& options, std::string& error);
extern const char* const ImportUsage;

// The last part of a path as people name it: "walk" for "art/walk/".
std::string ShownName(const std::string& path);
// A sequence name from a file's name: its stem, with every character but
// letters, digits, - and _ made _.
std::string NameFromFile(const std::string& path);
// Whether a name can be a sequence's: letters, digits, - and _, 1 to 64.
bool GoodName(const std::string& name);

}  // namespace importer

#endif
