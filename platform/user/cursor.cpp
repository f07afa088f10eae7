// ShowCursor's display counter and GetCursorPos.
#include "platform/backend/backend.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

int WINAPI ShowCursor(BOOL bShow) {
    int& count = platform::user::TheState().cursorCount;
    count += bShow ? 1 : -1;
    // The cursor shows while the counter is 0 or more.
    platform::TheBackend().SetCursorVisible(count >= 0);
    return count;
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
    if (!lpPoint) return FALSE;
    *lpPoint = platform::TheBackend().CursorPos();
    return TRUE;
}

namespace platform {

int CursorDisplayCount() {
    return user::TheState().cursorCount;
}

}  // namespace platform
