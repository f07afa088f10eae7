// Conversions between the program's colour values (COLORREF, 0x00BBGGRR) and
// the pixels of a surface (0x00RRGGBB).
#ifndef TOVIK_PLATFORM_GDI_PIXEL_H
#define TOVIK_PLATFORM_GDI_PIXEL_H

#include <windows.h>

#include <cstdint>

namespace platform::gdi {

constexpr uint32_t RgbPixel(uint32_t red, uint32_t green, uint32_t blue) {
    return ((red & 0xFFu) << 16) | ((green & 0xFFu) << 8) | (blue & 0xFFu);
}

// The high byte of a COLORREF (palette-index and palette-relative forms)
// means nothing on a true-colour screen and is dropped.
constexpr uint32_t PixelFromColorref(COLORREF colour) {
    return RgbPixel(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

constexpr COLORREF ColorrefFromPixel(uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu, pixel & 0xFFu);
}

}  // namespace platform::gdi

#endif
