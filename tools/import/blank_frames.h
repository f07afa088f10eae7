// Frames that show nothing: an empty cell of a sheet and a GIF's frame
// that is black all over (or wholly transparent) alike. On the saver's
// black screen the sprite vanishes while one plays, so they are left out
// unless the author asks to keep them.
#ifndef TOVIK_TOOLS_IMPORT_BLANK_FRAMES_H
#define TOVIK_TOOLS_IMPORT_BLANK_FRAMES_H

#include <string>
#include <vector>

#include "tools/import/art.h"

namespace importer {

bool Blank(const Picture& picture);

// The pictures without the blank ones, and a note naming those left out
// (none when every picture is blank: then there is nothing to show, and
// the pictures stay for the refusal that says so).
std::vector<Picture> WithoutBlanks(std::vector<Picture> pictures, std::vector<std::string>& notes);

}  // namespace importer

#endif
