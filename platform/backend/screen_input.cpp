/*
 * Decides from the target and event alone, keeping no state, so calls may come in any order.
 */
#include "platform/backend/screen_input.h"

namespace platform {

bool ScreenTakes(const ScreenTarget& target, const InputEvent& event) {
    const ScreenKind kind = target.kind;
    // Must precede the next check, which would accept focus changes on a full screen.
    if (target.monitor &&
        (event.kind == InputKind::Activate || event.kind == InputKind::Deactivate))
        return false;
    if (kind != ScreenKind::OwnWindow && kind != ScreenKind::Background) return true;
    switch (event.kind) {
        case InputKind::Key:
            return kind == ScreenKind::OwnWindow && event.key == VK_ESCAPE;
        case InputKind::CloseRequest:
        case InputKind::Expose:
        case InputKind::DisplayChange:
            return true;
        // A new input kind is refused here until it gets a case.
        default:
            return false;
    }
}

bool PointerIsTheSavers(const ScreenTarget& target) {
    return target.kind == ScreenKind::FullScreen;
}

}  // namespace platform
