/*
 * Cuts a sprite sheet into pictures, one list of cells per animation, and reads the number lists
 * that can choose cells and rows. CutSheet first has LayoutOf settle the cell size, gutters and
 * margin, then copies each chosen cell with Cell. LayoutOf takes given gutters as they are, or
 * tries widths from narrow to wide and has GuttersOneColour test the candidates. CellsTaken
 * repeats CutSheet's choice of cells as plain arithmetic, so the two must change together.
 */
#include "tools/import/sheet_grid.h"

#include <cstdlib>

namespace importer {

namespace {

// The widest gutter or margin looked for when none is given.
constexpr int WidestGutter = 32;

struct Layout {
    int spacing = 0, margin = 0, cellWidth = 0, cellHeight = 0;
};

// The cell size along one side of length pixels, of count cells; 0 when
// they do not fit evenly.
int CellSide(int length, int count, int spacing, int margin) {
    // For 100 pixels, 4 cells, spacing 4 and margin 2 this is 100 - 4 - 12 = 84, so each cell is
    // 21. The first test below also turns away a zero or negative remainder, where the gutters eat
    // the whole side. count must be at least 1.
    const int cells = length - 2 * margin - (count - 1) * spacing;
    if (cells < count || cells % count != 0) return 0;
    return cells / count;
}

bool InCell(int at, int cell, int spacing, int margin) {
    if (at < margin) return false;
    // Cells repeat every cell + spacing pixels, with the gutter at the end of each period. The
    // pattern runs on past the last cell, so the caller must rule out the far margin itself.
    const int inside = (at - margin) % (cell + spacing);
    return inside < cell;
}

// Whether every pixel outside the cells of this layout is one colour.
bool GuttersOneColour(const Picture& sheet, const SheetGrid& grid, const Layout& l) {
    const int usedWidth =
        2 * l.margin + grid.columns * l.cellWidth + (grid.columns - 1) * l.spacing;
    const int usedHeight = 2 * l.margin + grid.rows * l.cellHeight + (grid.rows - 1) * l.spacing;
    if (usedWidth != sheet.width || usedHeight != sheet.height) return false;
    bool seen = false;
    std::uint32_t colour = 0;
    for (int y = 0; y < sheet.height; ++y) {
        const bool rowInCell =
            InCell(y, l.cellHeight, l.spacing, l.margin) && y < sheet.height - l.margin;
        for (int x = 0; x < sheet.width; ++x) {
            if (rowInCell && InCell(x, l.cellWidth, l.spacing, l.margin) &&
                x < sheet.width - l.margin)
                continue;
            // The first pixel outside the cells sets the colour that the others must match.
            if (!seen) {
                colour = sheet.At(x, y);
                seen = true;
            } else if (sheet.At(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

Layout LayoutOf(const Picture& sheet, const SheetGrid& grid) {
    const std::string refusal = sheet.source + ": " + std::to_string(sheet.width) + "x" +
                                std::to_string(sheet.height) + " does not split into " +
                                std::to_string(grid.columns) + "x" + std::to_string(grid.rows) +
                                " equal cells";
    if (grid.spacing >= 0 || grid.margin >= 0) {
        Layout l;
        // One value given is enough to skip the search: the other then counts as 0, and the
        // gutters' colour is not looked at.
        l.spacing = std::max(grid.spacing, 0);
        l.margin = std::max(grid.margin, 0);
        l.cellWidth = CellSide(sheet.width, grid.columns, l.spacing, l.margin);
        l.cellHeight = CellSide(sheet.height, grid.rows, l.spacing, l.margin);
        if (l.cellWidth == 0 || l.cellHeight == 0)
            throw ArtError(refusal + " with a spacing of " + std::to_string(l.spacing) +
                           " and a margin of " + std::to_string(l.margin) +
                           " pixels (--grid COLUMNSxROWS, --spacing N, --margin N)");
        return l;
    }
    // Nothing given: equal cells edge to edge, as most sheets are, else the
    // narrowest gutters, then the narrowest margin, that are one colour.
    for (int spacing = 0; spacing <= WidestGutter; ++spacing)
        for (int margin = 0; margin <= WidestGutter; ++margin) {
            // For a side of 35 pixels and 2 cells no margin helps at spacing 0, as the remainder
            // stays odd; spacing 1 with margin 0 gives cells of 17.
            Layout l{spacing, margin, CellSide(sheet.width, grid.columns, spacing, margin),
                     CellSide(sheet.height, grid.rows, spacing, margin)};
            if (l.cellWidth == 0 || l.cellHeight == 0) continue;
            if ((spacing == 0 && margin == 0) || GuttersOneColour(sheet, grid, l)) return l;
        }
    throw ArtError(refusal +
                   ", nor into such cells between gutters of one colour (--grid COLUMNSxROWS; "
                   "give the gutters with --spacing N and the edge with --margin N)");
}

Picture Cell(const Picture& sheet, const Layout& l, int column, int row, int number) {
    Picture cell;
    cell.width = l.cellWidth;
    cell.height = l.cellHeight;
    cell.delay = sheet.delay;
    cell.source = sheet.source + ", cell " + std::to_string(number);
    cell.pixels.reserve(static_cast<size_t>(l.cellWidth) * static_cast<size_t>(l.cellHeight));
    // With margin 1, cells 16 wide and spacing 1, column 2 starts at 1 + 2 * 17 = 35.
    const int left = l.margin + column * (l.cellWidth + l.spacing);
    const int top = l.margin + row * (l.cellHeight + l.spacing);
    for (int y = 0; y < l.cellHeight; ++y)
        for (int x = 0; x < l.cellWidth; ++x) cell.pixels.push_back(sheet.At(left + x, top + y));
    return cell;
}

}  // namespace

std::vector<std::vector<Picture>> CutSheet(const Picture& sheet, const SheetGrid& grid) {
    const Layout l = LayoutOf(sheet, grid);
    const int all = grid.columns * grid.rows;
    auto pastTheSheet = [&](const std::string& what, int number, int most) {
        return ArtError(sheet.source + ": " + what + " " + std::to_string(number) +
                        " is past the sheet's " + std::to_string(most) + " (--grid " +
                        std::to_string(grid.columns) + "x" + std::to_string(grid.rows) + ")");
    };
    std::vector<std::vector<Picture>> animations;
    if (grid.rowsTaken.empty()) {
        std::vector<Picture> cells;
        if (grid.cells.empty()) {
            for (int k = 0; k < all; ++k)
                cells.push_back(Cell(sheet, l, k % grid.columns, k / grid.columns, k + 1));
        } else {
            for (int number : grid.cells) {
                // Only the upper end is tested: numbers must be 1 or more, as ParseNumberList
                // gives them. Cell 6 of a sheet 4 columns wide has k = 5, so column 1 and row 1,
                // both 0-based. A number listed twice is cut twice.
                if (number > all) throw pastTheSheet("cell", number, all);
                const int k = number - 1;
                cells.push_back(Cell(sheet, l, k % grid.columns, k / grid.columns, number));
            }
        }
        animations.push_back(std::move(cells));
        return animations;
    }
    for (int row : grid.rowsTaken) {
        if (row > grid.rows) throw pastTheSheet("row", row, grid.rows);
        std::vector<Picture> cells;
        std::vector<int> columns = grid.cells;
        if (columns.empty())
            for (int c = 1; c <= grid.columns; ++c) columns.push_back(c);
        for (int column : columns) {
            if (column > grid.columns)
                throw pastTheSheet("cell " + std::to_string(column) + " of a row: column", column,
                                   grid.columns);
            // The picture's source keeps the cell's number on the whole sheet: row 2, column 3 of
            // 4 columns is cell 7.
            cells.push_back(Cell(sheet, l, column - 1, row - 1, (row - 1) * grid.columns + column));
        }
        animations.push_back(std::move(cells));
    }
    return animations;
}

size_t CellsTaken(const SheetGrid& grid) {
    const size_t columns = static_cast<size_t>(grid.columns);
    // Repeats count each time, as they are cut each time: rows 1 and 1 with 3 cells listed give 6.
    // No number is checked against the sheet here.
    const size_t perRow = grid.cells.empty() ? columns : grid.cells.size();
    if (!grid.rowsTaken.empty()) return grid.rowsTaken.size() * perRow;
    return grid.cells.empty() ? columns * static_cast<size_t>(grid.rows) : grid.cells.size();
}

bool ParseNumberList(const std::string& text, int most, std::vector<int>& numbers) {
    auto whole = [&](const std::string& word, int& value) {
        // At most six digits keep atoi within int; signs and blanks fail the digit test.
        if (word.empty() || word.size() > 6 ||
            word.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::atoi(word.c_str());
        return value >= 1 && value <= most;
    };
    // After a false return, numbers may hold the part read so far.
    numbers.clear();
    size_t from = 0;
    // Going on while from equals the size gives an empty last item for an empty text and for "1,",
    // which whole refuses. After the last item comma is the size, so from moves one past it and
    // the loop ends.
    while (from <= text.size()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const std::string item = text.substr(from, comma - from);
        const size_t dash = item.find('-');
        int first = 0, last = 0;
        if (dash == std::string::npos) {
            if (!whole(item, first)) return false;
            last = first;
        } else if (!whole(item.substr(0, dash), first) || !whole(item.substr(dash + 1), last)) {
            return false;
        }
        // A range may run down as well as up (4-1 plays backwards).
        for (int n = first;; n += first <= last ? 1 : -1) {
            // The end is tested after the push, so that both ends of a range are listed: 4-1 gives
            // 4, 3, 2, 1, and a single number gives itself once.
            numbers.push_back(n);
            if (n == last) break;
            // A list longer than any sheet's cells is no list of them.
            if (numbers.size() > static_cast<size_t>(most)) return false;
        }
        from = comma + 1;
    }
    return !numbers.empty();
}

}  // namespace importer
