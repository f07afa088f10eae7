// Logical palettes. The screen is true colour, so a palette only records its
// entries: realising one maps nothing, and colours are drawn as given.
#include <cstddef>
#include <cstring>

#include "platform/gdi/object_table.h"

using namespace platform::gdi;

namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr WORD kMostEntries = 1024;

}  // namespace

HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal) {
    if (!plpal || plpal->palVersion != kPaletteVersion) return nullptr;
    WORD count = plpal->palNumEntries;
    if (count == 0 || count > kMostEntries) return nullptr;
    // The entries run on past the one the structure declares, as the caller
    // laid them out; copy them as bytes.
    PaletteData palette;
    palette.entries.resize(count);
    const auto* first =
        reinterpret_cast<const unsigned char*>(plpal) + offsetof(LOGPALETTE, palPalEntry);
    std::memcpy(palette.entries.data(), first, count * sizeof(PALETTEENTRY));
    return static_cast<HPALETTE>(TheTable().Add(Object{false, std::move(palette)}));
}

HPALETTE WINAPI SelectPalette(HDC hDC, HPALETTE hPal, BOOL /*bForceBackground*/) {
    DcData* dc = LookupAs<DcData>(hDC, "SelectPalette");
    if (!dc) return nullptr;
    if (!LookupAs<PaletteData>(hPal, "SelectPalette")) return nullptr;
    HPALETTE previous = dc->palette;
    Hold(hPal);
    Release(previous);
    dc->palette = hPal;
    return previous;
}

UINT WINAPI RealizePalette(HDC hDC) {
    DcData* dc = LookupAs<DcData>(hDC, "RealizePalette");
    if (!dc) return static_cast<UINT>(GDI_ERROR);
    // A selected palette cannot be deleted, so it is live.
    Object* palette = TheTable().Find(dc->palette);
    return static_cast<UINT>(std::get<PaletteData>(palette->data).entries.size());
}
