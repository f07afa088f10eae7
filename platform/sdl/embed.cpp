/*
 * Turns the launch options into the window to draw into, if there is one; full screen and preview
 * leave the kind at None.
 */
#include "platform/sdl/embed.h"

namespace sdl {

EmbedTarget EmbedTargetOf(const platform::LaunchOptions& options) {
    EmbedTarget target;
    switch (options.screen) {
        case platform::ScreenKind::WindowId:
            // The kind stays Window even for id 0, so a caller has to look at the problem text
            // too.
            target.kind = EmbedTarget::Kind::Window;
            target.window = options.windowId;
            // A window id that is no number names no window to draw into.
            if (options.windowId == 0) target.problem = options.problem;
            break;
        case platform::ScreenKind::Root:
            target.kind = EmbedTarget::Kind::Root;
            break;
        case platform::ScreenKind::FullScreen:
        case platform::ScreenKind::Preview:
            break;
    }
    return target;
}

const EmbedTarget& TheEmbedTarget() {
    static const EmbedTarget target = EmbedTargetOf(platform::TheLaunchOptions());
    return target;
}

}  // namespace sdl
