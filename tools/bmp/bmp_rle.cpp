// Run-length encoded bitmap files (RLE8 for 8 bits, RLE4 for 4): the
// headers and colour table of EncodeFile, then rows bottom-up. A stretch
// of one index is a run (its length, then the index); pixels that do not
// repeat go into absolute runs (an escape, their count, the indices, padded
// to a whole number of 16-bit words), so that a busy row costs little more
// than its uncompressed bytes instead of two bytes a pixel.
#include <algorithm>
#include <stdexcept>

#include "tools/bmp/bmp_file.h"
#include "tools/bmp/little_endian.h"

namespace bmpfile {

namespace {

// Runs shorter than this are cheaper inside an absolute run than as runs of
// their own, which would also break the absolute run around them.
constexpr int ShortestRun = 3;
// An absolute run holds 3 to 255 pixels (counts 0 to 2 are other escapes).
constexpr int LongestRun = 255;

class RowWriter {
public:
    RowWriter(std::vector<std::uint8_t>& bytes, int bits) : bytes_(bytes), bits_(bits) {}

    void Run(int count, std::uint32_t index) {
        bytes_.push_back(static_cast<std::uint8_t>(count));
        // At 4 bits a run paints the byte's two nibbles in turn: the same
        // index in both.
        bytes_.push_back(static_cast<std::uint8_t>(bits_ == 8 ? index : index << 4 | index));
    }

    // Pixels given one by one, count of them: an absolute run from 3 on,
    // else runs of one pixel.
    void Literal(const std::vector<std::uint32_t>& indices) {
        const int count = static_cast<int>(indices.size());
        if (count < ShortestRun) {
            if (bits_ == 4 && count == 2) {
                // One pair paints two nibbles in turn.
                bytes_.push_back(2);
                bytes_.push_back(static_cast<std::uint8_t>(indices[0] << 4 | indices[1]));
                return;
            }
            for (std::uint32_t index : indices) Run(1, index);
            return;
        }
        bytes_.push_back(0);
        bytes_.push_back(static_cast<std::uint8_t>(count));
        size_t written = 0;
        if (bits_ == 8) {
            for (std::uint32_t index : indices) bytes_.push_back(static_cast<std::uint8_t>(index));
            written = indices.size();
        } else {
            for (size_t i = 0; i < indices.size(); i += 2) {
                const std::uint32_t low = i + 1 < indices.size() ? indices[i + 1] : 0;
                bytes_.push_back(static_cast<std::uint8_t>(indices[i] << 4 | low));
            }
            written = (indices.size() + 1) / 2;
        }
        if (written % 2 != 0) bytes_.push_back(0);  // to a 16-bit word
    }

private:
    std::vector<std::uint8_t>& bytes_;
    int bits_;
};

}  // namespace

std::vector<std::uint8_t> EncodeRleFile(const Layout& layout) {
    if ((layout.bits != 8 && layout.bits != 4) || layout.topDown)
        throw std::invalid_argument("run-length encoding takes 4- or 8-bit rows stored bottom-up");
    std::vector<std::uint8_t> bytes = EncodeFile(layout);
    const std::size_t bitsAt = Get32At(bytes, 10);
    bytes.resize(bitsAt);
    const std::uint32_t mask = (1u << layout.bits) - 1;
    RowWriter writer(bytes, layout.bits);
    std::vector<std::uint32_t> row(static_cast<size_t>(std::max(layout.width, 0)));
    std::vector<std::uint32_t> literal;
    for (int y = layout.height - 1; y >= 0; --y) {
        for (int x = 0; x < layout.width; ++x)
            row[static_cast<size_t>(x)] = layout.pixel(x, y) & mask;
        auto runAt = [&](int x) {
            int run = 1;
            while (x + run < layout.width && run < LongestRun &&
                   row[static_cast<size_t>(x) + static_cast<size_t>(run)] ==
                       row[static_cast<size_t>(x)])
                ++run;
            return run;
        };
        literal.clear();
        for (int x = 0; x < layout.width;) {
            const int run = runAt(x);
            if (run >= ShortestRun) {
                writer.Literal(literal);
                literal.clear();
                writer.Run(run, row[static_cast<size_t>(x)]);
                x += run;
                continue;
            }
            for (int i = 0; i < run; ++i) {
                literal.push_back(row[static_cast<size_t>(x) + static_cast<size_t>(i)]);
                if (literal.size() == LongestRun) {
                    writer.Literal(literal);
                    literal.clear();
                }
            }
            x += run;
        }
        writer.Literal(literal);
        bytes.push_back(0);  // end of the line
        bytes.push_back(0);
    }
    bytes.push_back(0);  // end of the bitmap
    bytes.push_back(1);
    Put32At(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32At(bytes, 14 + 16, layout.bits == 8 ? 1 : 2);  // BI_RLE8, BI_RLE4
    Put32At(bytes, 14 + 20, static_cast<std::uint32_t>(bytes.size() - bitsAt));
    return bytes;
}

}  // namespace bmpfile
