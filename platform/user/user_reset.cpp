// The window manager's test controls: live-window count and the reset that
// starts a run afresh.
#include "platform/gdi/gdi.h"
#include "platform/test_support.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace platform {

int LiveWindows() {
    return static_cast<int>(user::TheState().windows.size());
}

void ResetUserForTest() {
    user::State& s = user::TheState();
    bool hadTopLevel = false;
    // Windows go without hearing anything; their contexts are freed here,
    // while the graphics part (reset after this one) still knows them.
    for (const auto& w : s.windows) {
        hadTopLevel = hadTopLevel || user::IsTopLevel(*w);
        if (w->ownDC) DestroyWindowDC(w->ownDC);
    }
    for (const auto& lent : s.lent) DestroyWindowDC(lent.dc);
    s = user::State{};
    if (hadTopLevel) TheBackend().CloseScreen();
}

}  // namespace platform
