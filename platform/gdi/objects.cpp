// GetStockObject, DeleteObject and the count of live objects.
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"

namespace platform::gdi {

namespace {

// Why an object may not be deleted yet, or empty when it may.
std::string StillInUse(const Object& object) {
    // get_if gives null for another kind, so at most one of these three tests can match. A display
    // context matches none and would come back as free to delete, which is why DeleteObject turns
    // contexts away before asking.
    if (const auto* bitmap = std::get_if<BitmapData>(&object.data); bitmap && bitmap->selectedInto)
        return "bitmap is still selected into context " + Hex(bitmap->selectedInto);
    // Hold and Release keep this count, so a palette held by two contexts stays undeletable until
    // both have let go of it.
    if (const auto* palette = std::get_if<PaletteData>(&object.data);
        palette && palette->selections)
        return "palette is still selected into " + std::to_string(palette->selections) +
               " context(s)";
    if (const auto* brush = std::get_if<BrushData>(&object.data); brush && brush->selections)
        return "brush is still selected into " + std::to_string(brush->selections) + " context(s)";
    return {};
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ WINAPI GetStockObject(int i) {
    const StockHandles& stock = TheTable().Stock();
    // The index is used as it stands: WHITE_BRUSH is 0 and NULL_BRUSH is 5, which fits the six
    // slots of the array.
    if (i >= WHITE_BRUSH && i <= NULL_BRUSH) return stock.brushes[i];
    if (i == DEFAULT_PALETTE) return stock.palette;
    return nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    // Deleting nothing is a harmless no-op in clean-up code.
    if (!ho) return FALSE;
    // Lookup has already recorded why the handle names nothing, so a second violation here would
    // report the same mistake twice.
    Object* object = Lookup(ho, "DeleteObject");
    if (!object) return FALSE;
    // Success is reported but nothing is erased, so the shared handle goes on working for everyone
    // else.
    if (object->stock) return TRUE;
    if (std::holds_alternative<DcData>(object->data)) {
        Violation("DeleteObject", "handle names a display context (DeleteDC deletes those)", ho);
        return FALSE;
    }
    // Other code leans on this refusal: RealizePalette uses the context's palette without testing
    // that it was found.
    if (std::string why = StillInUse(*object); !why.empty()) {
        Violation("DeleteObject", why, ho);
        return FALSE;
    }
    TheTable().Erase(ho);
    return TRUE;
}

namespace platform {

ObjectCounts LiveObjects() {
    ObjectCounts counts;
    for (const auto& [key, object] : TheTable().Objects()) {
        if (object.stock) continue;
        std::visit(
            [&counts](const auto& data) {
                using T = std::decay_t<decltype(data)>;
                // Each kind compiles to its own copy of the lambda with just the matching line
                // left in it. A kind added to the variant without a line here would compile and go
                // uncounted.
                if constexpr (std::is_same_v<T, BitmapData>) ++counts.bitmaps;
                if constexpr (std::is_same_v<T, PaletteData>) ++counts.palettes;
                if constexpr (std::is_same_v<T, BrushData>) ++counts.brushes;
                if constexpr (std::is_same_v<T, DcData>)
                    ++(data.window ? counts.windowDCs : counts.memoryDCs);
            },
            object.data);
    }
    return counts;
}

}  // namespace platform
