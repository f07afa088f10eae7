// Writes the frames that the Wine test compares besides the fixture files:
// the layouts no encoder here writes (top-down rows, short colour tables)
// and compressed streams with every kind of code (absolute runs, moves,
// early ends of line, runs past the edge, a missing end of bitmap).
// Colour 0 of every table is not black, so that pixels a stream skips show.
//   tovik-wine-frames DIR   writes DIR/NAME.bmp, one NAME per line on stdout
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "tools/bmp/bmp_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::vector<std::uint32_t> kColors = {
    0x802040, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF,
    0x808080, 0xFF8000, 0x0080FF, 0x80FF00, 0x400080, 0x008040, 0xC0C0C0, 0x804000};

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu);
}

// The file of a compressed bitmap: the headers and full table of layout,
// then stream in place of the rows.
Bytes CompressedFile(bmpfile::Layout layout, std::uint32_t compression, const Bytes& stream) {
    layout.height = 1;
    Bytes dib = bmpfile::EncodeDib(layout);
    const std::size_t table = 40 + 4 * (std::size_t{1} << layout.bits);
    dib.resize(table);
    dib.insert(dib.end(), stream.begin(), stream.end());
    Put32(dib, 16, compression);
    Put32(dib, 20, static_cast<std::uint32_t>(stream.size()));
    Bytes file(14 + dib.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<std::uint32_t>(file.size()));
    Put32(file, 10, static_cast<std::uint32_t>(14 + table));
    std::copy(dib.begin(), dib.end(), file.begin() + 14);
    return file;
}

struct Case {
    const char* name;
    Bytes bytes;
};

std::vector<Case> Cases() {
    bmpfile::Layout base;
    base.width = 12;
    base.height = 6;
    base.colors = kColors;
    base.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x + 2 * y) % 16); };

    std::vector<Case> cases;
    bmpfile::Layout top = base;
    top.bits = 8;
    top.topDown = true;
    cases.push_back({"topdown8", bmpfile::EncodeFile(top)});
    top.bits = 24;
    top.pixel = [](int x, int y) {
        return static_cast<std::uint32_t>(0x100000 * x + 0x2000 * y + 7 * x);
    };
    cases.push_back({"topdown24", bmpfile::EncodeFile(top)});

    // Short tables, the bits right after them: entries past the table are
    // used by no pixel here.
    bmpfile::Layout shortTable = base;
    shortTable.bits = 4;
    shortTable.tableEntries = 6;
    shortTable.clrUsed = 6;
    shortTable.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 6); };
    cases.push_back({"short4", bmpfile::EncodeFile(shortTable)});
    shortTable.bits = 8;
    shortTable.tableEntries = 3;
    shortTable.clrUsed = 3;
    shortTable.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 3); };
    cases.push_back({"short8", bmpfile::EncodeFile(shortTable)});

    bmpfile::Layout rle = base;
    rle.width = 8;
    rle.height = 1;  // the stream says how many rows it paints
    rle.bits = 8;
    // Runs and an absolute run, each row ended; the height is 4.
    Bytes runs = {3, 1,  0, 3,  2, 3,  4, 0,  2, 5, 0, 0,  // 1 1 1 2 3 4 5 5
                  8, 6,  0, 0,                             // 6 x 8
                  0, 4,  7, 8,  9, 10, 4, 11, 0, 0,        // 7 8 9 10 11 11 11 11
                  2, 12, 2, 13, 2, 14, 2, 15, 0, 1};       // pairs
    auto withHeight = [](Bytes file, std::int32_t height) {
        Put32(file, 14 + 8, static_cast<std::uint32_t>(height));
        return file;
    };
    cases.push_back({"rle8_runs", withHeight(CompressedFile(rle, 1, runs), 4)});
    // Moves and an early end of line leave pixels unpainted.
    Bytes moves = {2, 1, 0, 2, 3, 1, 2, 2, 0, 0,  // 1 1, move right 3 and down 1, 2 2
                   1, 3, 0, 0,                    // 3, the rest of its row skipped
                   0, 2, 2, 0, 4, 4, 0, 1};       // move 2 on, four 4s, end
    cases.push_back({"rle8_moves", withHeight(CompressedFile(rle, 1, moves), 4)});
    // Runs past the right edge.
    Bytes past = {12, 2, 0, 0, 0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 3, 5, 0, 1};
    cases.push_back({"rle8_past_edge", withHeight(CompressedFile(rle, 1, past), 3)});
    // No end of bitmap: the stream just stops after a run.
    Bytes open = {8, 3, 0, 0, 4, 6, 0, 0, 3, 5};
    cases.push_back({"rle8_no_end", withHeight(CompressedFile(rle, 1, open), 3)});
    // RLE4: a run alternates its two colours; absolute runs of odd length.
    auto rle4 = rle;
    rle4.bits = 4;
    Bytes nibbles = {8, 0x12, 0,    0,                                // 1 2 1 2 1 2 1 2
                     0, 5,    0x34, 0x56, 0x70, 0,    3, 0x99, 0, 0,  // 3 4 5 6 7 9 9 9
                     0, 2,    1,    0,    4,    0xAB, 0, 1};          // move, a b a b
    cases.push_back({"rle4", withHeight(CompressedFile(rle4, 2, nibbles), 3)});
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovik-wine-frames DIR\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        for (const Case& c : Cases()) {
            bmpfile::WriteBytes(std::filesystem::path(argv[1]) / (std::string(c.name) + ".bmp"),
                                c.bytes);
            std::printf("%s\n", c.name);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovik-wine-frames: %s\n", e.what());
        return 1;
    }
    return 0;
}
