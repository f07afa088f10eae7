// CreateDIBitmap on RLE8 and RLE4 streams: runs, absolute runs, ends of
// line, moves, clipping at the right edge, and streams that are malformed.
#include "platform/test_support.h"
#include "platform/gdi/gdi.h"
#include "gdi/gdi_test.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

struct RleCase {
    const char* name;
    // Also decides the bit count of the header: 8 for BI_RLE8, otherwise 4.
    DWORD compression;
    int width;
    int height;
    std::vector<uint8_t> stream;
    // Top row first, see IndexRows; empty when the stream must be refused.
    std::vector<std::string> expected;
    // Copied to biSizeImage, where a nonzero value bounds the stream. With 2, the stream {2, 1, 2,
    // 3, 0, 1} ends after its first pair and gives "11..".
    DWORD sizeImage = 0;
};

// GoogleTest finds this by argument lookup and prints the name of a failing case; without it the
// struct would appear as raw bytes.
void PrintTo(const RleCase& c, std::ostream* out) {
    *out << c.name;
}

// An empty list of rows, which the test takes to mean refusal. It has to stay above the table,
// because objects in one file are initialised in order and the table copies it.
const std::vector<std::string> kRefused;

// Streams paint from the bottom row up, so the rows of expected run against the stream. In
// Rle8MoveSkipsPixels, 1 6 paints index 6 at the bottom left, 0 2 1 1 moves from x = 1 to x = 2
// and one row up, and 2 5 paints two pixels there: "..55" over "6...". Pixels beyond the right
// edge are dropped, but painting above the top row refuses the whole stream. Standing just past
// that row is still allowed, provided that nothing is painted there and no further line end
// follows.
const RleCase kRleCases[] = {
    // RLE8.
    {"Rle8RunsAndEndsOfLine",
     BI_RLE8,
     4,
     3,
     {3, 1, 0, 0, 4, 2, 0, 0, 1, 3, 0, 1},
     {"3...", "2222", "111."}},
    {"Rle8AbsoluteOddRunIsPadded", BI_RLE8, 4, 1, {0, 3, 1, 2, 3, 0xEE, 1, 5, 0, 1}, {"1235"}},
    {"Rle8AbsoluteEvenRun", BI_RLE8, 5, 1, {0, 4, 1, 2, 3, 4, 1, 5, 0, 1}, {"12345"}},
    {"Rle8MoveSkipsPixels", BI_RLE8, 4, 2, {1, 6, 0, 2, 1, 1, 2, 5, 0, 1}, {"..55", "6..."}},
    {"Rle8RunPastTheRightEdgeIsClipped", BI_RLE8, 4, 2, {6, 7, 0, 0, 1, 8, 0, 1}, {"8...", "7777"}},
    {"Rle8AbsolutePastTheRightEdgeIsClipped",
     BI_RLE8,
     3,
     2,
     {0, 4, 1, 2, 3, 4, 1, 9, 0, 0, 1, 8, 0, 1},
     {"8..", "123"}},
    {"Rle8NoEndOfBitmapKeepsWhatWasPainted", BI_RLE8, 4, 1, {2, 1}, {"11.."}},
    {"Rle8EndOfLineAfterTheLastRow", BI_RLE8, 2, 1, {2, 4, 0, 0, 0, 1}, {"44"}},
    {"Rle8MoveJustPastTheLastRow", BI_RLE8, 2, 1, {1, 4, 0, 2, 0, 1, 0, 1}, {"4."}},
    {"Rle8IndexPastTheTableIsBlack", BI_RLE8, 3, 1, {1, 2, 2, 0x80, 0, 1}, {"2.."}},
    {"Rle8StreamBoundedBySizeImage", BI_RLE8, 4, 1, {2, 1, 2, 3, 0, 1}, {"11.."}, 2},
    {"Rle8NothingAfterEndOfBitmapIsRead", BI_RLE8, 2, 1, {1, 1, 0, 1, 7}, {"1."}},
    {"Rle8RunPastTheLastRow", BI_RLE8, 4, 1, {4, 1, 0, 0, 1, 2}, kRefused},
    {"Rle8AbsolutePastTheLastRow", BI_RLE8, 4, 1, {0, 0, 0, 3, 1, 2, 3, 0}, kRefused},
    {"Rle8EndOfLinePastTheLastRow", BI_RLE8, 4, 1, {0, 0, 0, 0}, kRefused},
    {"Rle8MovePastTheLastRow", BI_RLE8, 4, 2, {0, 2, 0, 3}, kRefused},
    {"Rle8EndsInsideAPair", BI_RLE8, 4, 1, {2, 1, 3}, kRefused},
    {"Rle8EndsInsideAnEscape", BI_RLE8, 4, 1, {2, 1, 0}, kRefused},
    {"Rle8EndsInsideAMove", BI_RLE8, 4, 2, {0, 2, 1}, kRefused},
    {"Rle8EndsInsideAnAbsoluteRun", BI_RLE8, 4, 1, {0, 4, 1, 2, 3}, kRefused},
    {"Rle8SizeImageCutsAnAbsoluteRun", BI_RLE8, 4, 1, {0, 4, 1, 2, 3, 4, 0, 1}, kRefused, 4},
    // RLE4: a run's byte holds two colours used in turn.
    {"Rle4RunsAlternate", BI_RLE4, 5, 2, {5, 0x12, 0, 0, 3, 0x34, 0, 1}, {"343..", "12121"}},
    {"Rle4AbsoluteRunIsPadded",
     BI_RLE4,
     6,
     1,
     {0, 5, 0x12, 0x34, 0x50, 0xEE, 1, 0x60, 0, 1},
     {"123456"}},
    {"Rle4AbsoluteRunOfEvenBytes", BI_RLE4, 4, 1, {0, 3, 0x12, 0x30, 1, 0xF0, 0, 1}, {"123f"}},
    {"Rle4RunPastTheRightEdgeIsClipped", BI_RLE4, 5, 1, {7, 0xAB, 0, 1}, {"ababa"}},
    {"Rle4MoveSkipsPixels", BI_RLE4, 3, 2, {0, 2, 1, 1, 2, 0x77, 0, 1}, {".77", "..."}},
    {"Rle4EndsInsideAnAbsoluteRun", BI_RLE4, 6, 1, {0, 5, 0x12, 0x34}, kRefused},
    {"Rle4RunPastTheLastRow", BI_RLE4, 2, 1, {2, 0x11, 0, 0, 2, 0x22}, kRefused},
};

class RleTest : public GdiTest, public ::testing::WithParamInterface<RleCase> {};

TEST_P(RleTest, DecodesOrRefuses) {
    const RleCase& c = GetParam();
    Dib dib = MakeDib(c.width, c.height, c.compression == BI_RLE8 ? 8 : 4, c.compression);
    // An RLE8 header comes with 256 colours, cut here to 16, so that index 0x80 lies past the
    // table; RLE4 has 16 already. biClrUsed must say the same number, because the bits start right
    // after the table, at 40 + 16 * 4 = 104.
    dib.colours.resize(16);
    dib.header.biClrUsed = 16;
    dib.header.biSizeImage = c.sizeImage;
    dib.bits = c.stream;
    // The block with the stream is freed before this returns, so the checks below read pixels that
    // the bitmap holds itself.
    HBITMAP bitmap = CreateFromBlock(dib);
    if (c.expected.empty()) {
        EXPECT_EQ(bitmap, nullptr);
        // A refusal may come after some pixels were painted, as in Rle8RunPastTheLastRow, and must
        // not leave a half-made bitmap in the table.
        EXPECT_EQ(platform::LiveObjects().bitmaps, 0);
        return;
    }
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(IndexRows(*platform::BitmapSurface(bitmap)), c.expected);
    EXPECT_TRUE(DeleteObject(bitmap));
}

INSTANTIATE_TEST_SUITE_P(Streams, RleTest, ::testing::ValuesIn(kRleCases), tovik_test::CaseNames());

}  // namespace
}  // namespace tovik_test
