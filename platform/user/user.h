// Window-manager services that the platform's other parts and the test
// controls use; not part of the program-facing API.
#ifndef TOVIK_PLATFORM_USER_USER_H
#define TOVIK_PLATFORM_USER_USER_H

#include <windows.h>

namespace platform {

// The display counter that ShowCursor keeps (0: shown, below 0: hidden).
int CursorDisplayCount();
int LiveWindows();

}  // namespace platform

#endif
