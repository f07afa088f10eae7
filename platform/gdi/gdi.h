// Graphics services that the platform's other parts use; not part of the
// program-facing API.
#ifndef TOVIK_PLATFORM_GDI_GDI_H
#define TOVIK_PLATFORM_GDI_GDI_H

#include <windows.h>

#include "platform/backend/surface.h"

namespace platform {

// The display context of a CS_OWNDC window: it draws on the backend's screen
// surface, offset by the window's origin. Made by the window manager when
// such a window is created and deleted when it is destroyed; whatever is
// still selected into it then is deselected, not deleted.
HDC CreateWindowDC(HWND owner, int originX, int originY);
void DestroyWindowDC(HDC dc);

struct ObjectCounts {
    int bitmaps = 0;
    int palettes = 0;
    int brushes = 0;
    int memoryDCs = 0;
    int windowDCs = 0;
    bool operator==(const ObjectCounts&) const = default;
};
// Live objects made by the program; stock objects are not counted.
ObjectCounts LiveObjects();

}  // namespace platform

#endif
