// The surface a display context draws on: the screen, at the window's origin,
// for a window's own context; the selected bitmap for a memory context.
#ifndef TOVIK_PLATFORM_GDI_DRAW_TARGET_H
#define TOVIK_PLATFORM_GDI_DRAW_TARGET_H

#include <cstdint>

#include "platform/backend/surface.h"
#include "platform/gdi/object_table.h"

namespace platform::gdi {

struct DrawTarget {
    Surface* surface = nullptr;
    int originX = 0;  // added to the context's coordinates to reach the surface's
    int originY = 0;
    // False for the shared stock bitmap: it reads as one black pixel and
    // drawing on it changes nothing.
    bool writable = false;
};

DrawTarget TargetOf(const DcData& dc);

// Paints [left, right) x [top, bottom), in the context's coordinates, with
// one pixel value, clipped to the target; records the change on the surface.
void FillArea(const DrawTarget& target, int64_t left, int64_t top, int64_t right, int64_t bottom,
              uint32_t pixel);

}  // namespace platform::gdi

#endif
