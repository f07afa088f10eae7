// Display contexts: memory contexts made by the program, the own contexts of
// CS_OWNDC windows made by the window manager, and SelectObject.
#include "platform/backend/backend.h"
#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"

namespace platform::gdi {

namespace {

// A new context holds the default palette and the white brush, as on the
// platform.
DcData DefaultContext() {
    DcData dc;
    dc.palette = TheTable().Stock().palette;
    dc.brush = TheTable().Stock().brushes[WHITE_BRUSH];
    return dc;
}

// Holds the palette and brush on the new context's behalf, so that SelectObject can later release
// the brush it replaces without upsetting the count.
HDC AddContext(DcData dc) {
    Hold(dc.palette);
    Hold(dc.brush);
    return static_cast<HDC>(TheTable().Add(Object{false, dc}));
}

// Clears the back link of the bitmap a context gives up. A stock bitmap has none to clear, as
// SelectBitmap never sets one.
void Unselect(HBITMAP handle) {
    Object* object = TheTable().Find(handle);
    if (object && !object->stock) std::get<BitmapData>(object->data).selectedInto = nullptr;
}

// Keeps two links in step: dc.bitmap names the bitmap, and its selectedInto names the context. A
// refusal returns null before either is changed.
HGDIOBJ SelectBitmap(HDC hdc, DcData& dc, HGDIOBJ handle, Object& object, BitmapData& bitmap) {
    if (dc.window) {
        Violation("SelectObject", "a bitmap can only be selected into a memory context", handle);
        return nullptr;
    }
    // Must come before the next check: a bitmap already in this context has selectedInto set, and
    // selecting it again would be reported as a violation.
    if (dc.bitmap == handle) return handle;
    // Only a stock bitmap may sit in several contexts at once.
    if (!object.stock && bitmap.selectedInto) {
        Violation("SelectObject",
                  "bitmap is already selected into context " + Hex(bitmap.selectedInto), handle);
        return nullptr;
    }
    HBITMAP previous = dc.bitmap;
    Unselect(previous);
    if (!object.stock) bitmap.selectedInto = hdc;
    dc.bitmap = static_cast<HBITMAP>(handle);
    return previous;
}

}  // namespace

DrawTarget TargetOf(const DcData& dc) {
    if (dc.window) return DrawTarget{&TheBackend().Screen(), dc.originX, dc.originY, true};
    // A selected bitmap cannot be deleted, so the context's bitmap is live.
    Object* bitmap = TheTable().Find(dc.bitmap);
    // New memory contexts share the stock bitmap, so it is marked not writable: a BitBlt copy into
    // a fresh context returns TRUE and changes nothing.
    return DrawTarget{&std::get<BitmapData>(bitmap->data).surface, 0, 0, !bitmap->stock};
}

}  // namespace platform::gdi

using namespace platform::gdi;

// hDC is only checked, and null is accepted; nothing is copied from it. The context starts on the
// stock bitmap, so TargetOf has a surface before the program selects its own.
HDC WINAPI CreateCompatibleDC(HDC hDC) {
    if (hDC && !LookupAs<DcData>(hDC, "CreateCompatibleDC")) return nullptr;
    DcData dc = DefaultContext();
    dc.bitmap = TheTable().Stock().bitmap;
    return AddContext(dc);
}

BOOL WINAPI DeleteDC(HDC hDC) {
    DcData* dc = LookupAs<DcData>(hDC, "DeleteDC");
    if (!dc) return FALSE;
    if (dc->window) {
        Violation("DeleteDC", "a window's own context goes away with its window", hDC);
        return FALSE;
    }
    // Whatever is still selected becomes free; the platform allows this.
    DropContext(hDC, *dc);
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hDC, HGDIOBJ h) {
    DcData* dc = LookupAs<DcData>(hDC, "SelectObject");
    if (!dc) return nullptr;
    Object* object = Lookup(h, "SelectObject");
    if (!object) return nullptr;
    if (auto* bitmap = std::get_if<BitmapData>(&object->data))
        return SelectBitmap(hDC, *dc, h, *object, *bitmap);
    if (std::holds_alternative<BrushData>(object->data)) {
        HBRUSH previous = dc->brush;
        // Hold comes before Release so that selecting the brush already in the context never lets
        // its count drop to nothing in between.
        Hold(h);
        Release(previous);
        dc->brush = static_cast<HBRUSH>(h);
        return previous;
    }
    if (std::holds_alternative<PaletteData>(object->data)) {
        Violation("SelectObject", "palettes are selected with SelectPalette", h);
        return nullptr;
    }
    Violation("SelectObject", "a display context cannot be selected into another", h);
    return nullptr;
}

namespace platform {

// No bitmap is set here: TargetOf tests dc.window first and draws on the screen, shifted by the
// origin, without looking one up.
HDC CreateWindowDC(HWND owner, int originX, int originY) {
    DcData dc = gdi::DefaultContext();
    dc.window = true;
    dc.owner = owner;
    dc.originX = originX;
    dc.originY = originY;
    return gdi::AddContext(dc);
}

void DestroyWindowDC(HDC dc) {
    DcData* data = LookupAs<DcData>(dc, "DestroyWindowDC");
    if (!data) return;
    // The mirror of the check in DeleteDC: each kind of context has its own way out, and both end
    // in DropContext.
    if (!data->window) {
        Violation("DestroyWindowDC", "handle names a memory context (DeleteDC deletes those)", dc);
        return;
    }
    gdi::DropContext(dc, *data);
}

}  // namespace platform
