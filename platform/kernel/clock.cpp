// The clock belongs to the backend: the display's real milliseconds, or the
// headless backend's virtual clock that moves only when the program sleeps.
#include "platform/backend/backend.h"

DWORD WINAPI GetTickCount(void) {
    return platform::TheBackend().Ticks();
}

DWORD WINAPI GetCurrentTime(void) {
    return platform::TheBackend().Ticks();
}

void WINAPI Sleep(DWORD dwMilliseconds) {
    platform::TheBackend().Sleep(dwMilliseconds);
}
