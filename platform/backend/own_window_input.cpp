/*
 * Filters input by kind: Escape and three window events pass, while unlisted kinds such as SysKey
 * or Motion fall to the refusing default.
 */
#include "platform/backend/own_window_input.h"

namespace platform {

bool OwnWindowTakes(const InputEvent& event) {
    switch (event.kind) {
        case InputKind::Key:
            return event.key == VK_ESCAPE;
        case InputKind::CloseRequest:
        case InputKind::Expose:
        case InputKind::DisplayChange:
            return true;
        default:
            return false;
    }
}

}  // namespace platform
