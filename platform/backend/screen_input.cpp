#include "platform/backend/screen_input.h"

namespace platform {

bool ScreenTakes(ScreenKind kind, const InputEvent& event) {
    if (kind != ScreenKind::OwnWindow && kind != ScreenKind::Background) return true;
    switch (event.kind) {
        case InputKind::Key:
            return kind == ScreenKind::OwnWindow && event.key == VK_ESCAPE;
        case InputKind::CloseRequest:
        case InputKind::Expose:
        case InputKind::DisplayChange:
            return true;
        default:
            return false;
    }
}

}  // namespace platform
