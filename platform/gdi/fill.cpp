// Solid brushes and FillRect.
#include <algorithm>
#include <cstring>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/pixel.h"

namespace platform::gdi {

void FillArea(const DrawTarget& target, int64_t left, int64_t top, int64_t right, int64_t bottom,
              uint32_t pixel) {
    Surface& surface = *target.surface;
    left = std::max<int64_t>(left + target.originX, 0);
    top = std::max<int64_t>(top + target.originY, 0);
    right = std::min<int64_t>(right + target.originX, surface.width);
    bottom = std::min<int64_t>(bottom + target.originY, surface.height);
    if (right <= left || bottom <= top || !target.writable) return;
    const size_t width = static_cast<size_t>(right - left);
    // Whole rows lie end to end: one fill.
    const bool whole = width == static_cast<size_t>(surface.width);
    const size_t run = whole ? width * static_cast<size_t>(bottom - top) : width;
    const int64_t last = whole ? top + 1 : bottom;
    for (int64_t y = top; y < last; ++y) {
        uint32_t* start = surface.Row(static_cast<int>(y)) + left;
        // Black, the blackout of every re-entry, is a byte pattern: the C
        // library's memset is the fastest fill there is.
        if (pixel == 0)
            std::memset(start, 0, run * sizeof(uint32_t));
        else
            std::fill_n(start, run, pixel);
    }
    surface.Touch(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                  static_cast<int>(bottom));
}

}  // namespace platform::gdi

using namespace platform::gdi;

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    BrushData brush;
    brush.pixel = PixelFromColorref(color);
    return static_cast<HBRUSH>(TheTable().Add(Object{false, brush}));
}

// The right and bottom edges are outside the rectangle; an empty or inverted
// rectangle paints nothing.
int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    DcData* dc = LookupAs<DcData>(hDC, "FillRect");
    if (!dc) return 0;
    BrushData* brush = LookupAs<BrushData>(hbr, "FillRect");
    if (!brush || !lprc) return 0;
    if (!brush->hollow)
        FillArea(TargetOf(*dc), lprc->left, lprc->top, lprc->right, lprc->bottom, brush->pixel);
    return 1;
}
