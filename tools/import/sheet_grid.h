// Sprite sheets as they come: a grid of equal cells, with gutters of
// spacing pixels between them and a margin around them (given, or found
// where the gutters are one colour), and the cells or rows an animation
// takes of it.
#ifndef TOVIK_TOOLS_IMPORT_SHEET_GRID_H
#define TOVIK_TOOLS_IMPORT_SHEET_GRID_H

#include <string>
#include <vector>

#include "tools/import/art.h"

namespace importer {

struct SheetGrid {
    int columns = 0, rows = 0;   // 0: not a sheet
    int spacing = -1;            // pixels between cells; -1: not given
    int margin = -1;             // pixels around the cells; -1: not given
    std::vector<int> cells;      // 1-based cells in the order played; empty: all
    std::vector<int> rowsTaken;  // 1-based rows, each an animation; empty: one of all
};

// The animations of a sheet: one of its cells row by row (or the cells
// listed), or with rowsTaken one for each row taken (its cells, or the
// cells listed, numbered within the row). Without spacing and margin given,
// a sheet that does not split into equal cells is split with the
// narrowest gutters and margin of one colour that give equal cells. Throws
// ArtError naming the sheet when it does not split or a cell is past it.
std::vector<std::vector<Picture>> CutSheet(const Picture& sheet, const SheetGrid& grid);

// The number of cells CutSheet gives of each sheet, all its animations
// together.
size_t CellsTaken(const SheetGrid& grid);

// "1-8,10,3": the numbers of a list of numbers and ranges, each 1 to most;
// false for anything else.
bool ParseNumberList(const std::string& text, int most, std::vector<int>& numbers);

}  // namespace importer

#endif
