// The graphics part's test controls, in a file of their own so that the
// shipped saver, which never calls them, does not carry them.
#include <variant>

#include "platform/gdi/bitmap_refusal.h"
#include "platform/gdi/object_table.h"
#include "platform/test_support.h"
#include "platform/violations.h"

using namespace platform::gdi;

namespace platform {

const Surface* BitmapSurface(HBITMAP bitmap) {
    Object* object = TheTable().Find(bitmap);
    if (!object) return nullptr;
    const auto* data = std::get_if<BitmapData>(&object->data);
    return data ? &data->surface : nullptr;
}

void ResetGdiForTest() {
    // The stock objects stay, with their handles; they track no selections,
    // so nothing of theirs needs resetting. The counter keeps growing, so no
    // handle from before the reset names anything after it.
    TheTable().DropNonStock();
    SetBitmapBudgetForTest(0);
    ClearBitmapRefusal();
    ClearViolations();
}

}  // namespace platform
