// GetSystemMetrics: the screen size as the backend has it.
#include "platform/backend/backend.h"

int WINAPI GetSystemMetrics(int nIndex) {
    const platform::Surface& screen = platform::TheBackend().Screen();
    switch (nIndex) {
        case SM_CXSCREEN:
            return screen.width;
        case SM_CYSCREEN:
            return screen.height;
        default:
            return 0;
    }
}
