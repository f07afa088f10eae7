// BitBlt and GetPixel. A copy is clipped to both the source and the
// destination surface, so a sprite partly or wholly off the screen is drawn
// clipped and nothing outside either surface is read or written; all
// coordinate sums are taken in 64 bits, so no argument can overflow them.
#include <algorithm>
#include <cstring>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/pixel.h"

using namespace platform::gdi;

namespace {

// Moves the start of a span to 0 when it lies before it, moving the start of
// its counterpart (in the other surface) and shortening the span to match.
void ClipStart(int64_t& start, int64_t& counterpart, int64_t& length) {
    if (start >= 0) return;
    counterpart -= start;
    length += start;
    start = 0;
}

void CopyRows(const platform::Surface& src, int64_t sx, int64_t sy, platform::Surface& dst,
              int64_t dx, int64_t dy, int64_t width, int64_t height) {
    const size_t bytes = static_cast<size_t>(width) * sizeof(uint32_t);
    if (&src != &dst) {
        for (int64_t row = 0; row < height; ++row)
            std::memcpy(dst.Row(static_cast<int>(dy + row)) + dx,
                        src.Row(static_cast<int>(sy + row)) + sx, bytes);
        return;
    }
    // Within one surface the areas may overlap: copy the rows in the order
    // that reads each one before it is overwritten.
    for (int64_t i = 0; i < height; ++i) {
        int64_t row = dy > sy ? height - 1 - i : i;
        std::memmove(dst.Row(static_cast<int>(dy + row)) + dx,
                     src.Row(static_cast<int>(sy + row)) + sx, bytes);
    }
}

}  // namespace

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    DcData* dstDc = LookupAs<DcData>(hdc, "BitBlt");
    if (!dstDc) return FALSE;
    const bool copy = rop == SRCCOPY;
    if (!copy && rop != BLACKNESS && rop != WHITENESS) return FALSE;
    DcData* srcDc = nullptr;
    if (copy || hdcSrc) {
        srcDc = LookupAs<DcData>(hdcSrc, "BitBlt");
        if (!srcDc) return FALSE;
    }
    // An empty or negative extent draws nothing.
    if (cx <= 0 || cy <= 0) return TRUE;
    DrawTarget dst = TargetOf(*dstDc);
    if (!copy) {
        FillArea(dst, x, y, int64_t{x} + cx, int64_t{y} + cy,
                 rop == WHITENESS ? 0xFFFFFFu : 0x000000u);
        return TRUE;
    }
    DrawTarget src = TargetOf(*srcDc);
    int64_t dx = int64_t{x} + dst.originX;
    int64_t dy = int64_t{y} + dst.originY;
    int64_t sx = int64_t{x1} + src.originX;
    int64_t sy = int64_t{y1} + src.originY;
    int64_t width = cx;
    int64_t height = cy;
    ClipStart(dx, sx, width);
    ClipStart(sx, dx, width);
    ClipStart(dy, sy, height);
    ClipStart(sy, dy, height);
    width = std::min({width, dst.surface->width - dx, src.surface->width - sx});
    height = std::min({height, dst.surface->height - dy, src.surface->height - sy});
    if (width <= 0 || height <= 0 || !dst.writable) return TRUE;
    CopyRows(*src.surface, sx, sy, *dst.surface, dx, dy, width, height);
    dst.surface->Touch(static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dx + width),
                       static_cast<int>(dy + height));
    return TRUE;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    DcData* dc = LookupAs<DcData>(hdc, "GetPixel");
    if (!dc) return CLR_INVALID;
    DrawTarget target = TargetOf(*dc);
    int64_t px = int64_t{x} + target.originX;
    int64_t py = int64_t{y} + target.originY;
    if (px < 0 || py < 0 || px >= target.surface->width || py >= target.surface->height)
        return CLR_INVALID;
    return ColorrefFromPixel(target.surface->At(static_cast<int>(px), static_cast<int>(py)));
}
