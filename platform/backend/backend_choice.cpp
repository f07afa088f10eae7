/*
 * Makes three tests in falling priority and returns at the first match, so an explicit request
 * stands even for a daemon-owned target.
 */
#include "platform/backend/backend_choice.h"

namespace platform {

BackendChoice ChooseBackend(std::optional<BackendChoice> asked, const ScreenTarget& target,
                            bool waylandSet) {
    if (asked) return *asked;
    if (target.DaemonOwned()) return BackendChoice::X11;
    return waylandSet ? BackendChoice::Wayland : BackendChoice::X11;
}

}  // namespace platform
