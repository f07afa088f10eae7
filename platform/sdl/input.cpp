/*
 * Turns one SDL event at a time into at most one input event for the program. Translate handles
 * keys, pointer and touch itself, mapping positions through the screen windows, and passes window
 * events to WindowEvent. Focus loss takes a detour: it is only recorded in focus_, and the caller
 * collects it later through TakeSettledFocus, polling by NextDeadline. Some events also act on the
 * screen, which repaints, remakes its texture or takes a new size before the program hears of it.
 */
#include "platform/sdl/input.h"

#include "platform/posix/clock.h"
#include "platform/posix/watchdog.h"
#include "platform/sdl/keys.h"

namespace sdl {

namespace {

using platform::InputEvent;
using platform::InputKind;

InputEvent Make(InputKind kind, DWORD ticks, POINT at = POINT{0, 0}, int key = 0) {
    InputEvent event;
    event.kind = kind;
    event.x = static_cast<int>(at.x);
    event.y = static_cast<int>(at.y);
    event.key = key;
    event.time = ticks;
    return event;
}

InputKind ButtonKind(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_MIDDLE:
            return InputKind::MiddleButton;
        case SDL_BUTTON_RIGHT:
            return InputKind::RightButton;
        default:
            // Left, and the extra buttons, which count as clicks too.
            return InputKind::LeftButton;
    }
}

}  // namespace

std::optional<InputEvent> InputTranslator::TakeSettledFocus(uint64_t nowMicros) {
    if (!focus_.Settled(nowMicros)) return std::nullopt;
    // The time given is that of this call, not of the moment the focus was lost.
    return Make(InputKind::Deactivate, posix::TickCountAt(nowMicros));
}

std::optional<InputEvent> InputTranslator::Translate(const SDL_Event& event, ScreenWindows& screen,
                                                     platform::Surface& surface,
                                                     uint64_t nowMicros) {
    // With no screen open even focus changes are dropped, so focus_ does not see them.
    if (!screen.IsOpen()) return std::nullopt;
    const DWORD ticks = posix::TickCountAt(nowMicros);
    switch (event.type) {
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            InputKind kind = SystemKey(key.sym, key.mod) ? InputKind::SysKey : InputKind::Key;
            return Make(kind, ticks, POINT{0, 0}, VirtualKey(key.sym));
        }
        case SDL_MOUSEBUTTONDOWN:
            return Make(ButtonKind(event.button.button), ticks,
                        screen.ToSurface(event.button.windowID, event.button.x, event.button.y));
        case SDL_MOUSEWHEEL:
            // The wheel event's own x and y are scroll distances, so the pointer position comes
            // from mouseX and mouseY.
            return Make(
                InputKind::LeftButton, ticks,
                screen.ToSurface(event.wheel.windowID, event.wheel.mouseX, event.wheel.mouseY));
        case SDL_FINGERDOWN:
            // SDL gives a touch as fractions of the window: 0.5 across a window 1920 wide becomes
            // 960, which is then mapped like a mouse position.
            return Make(
                InputKind::LeftButton, ticks,
                screen.FingerToSurface(event.tfinger.windowID, event.tfinger.x, event.tfinger.y));
        case SDL_MOUSEMOTION:
            return Make(InputKind::Motion, ticks,
                        screen.ToSurface(event.motion.windowID, event.motion.x, event.motion.y));
        case SDL_WINDOWEVENT:
            return WindowEvent(event.window, screen, surface, nowMicros);
        case SDL_QUIT:
            return Make(InputKind::CloseRequest, ticks);
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // What the display showed is gone with the textures.
            screen.RecreateTexture(surface);
            return Make(InputKind::Expose, ticks);
        default:
            return std::nullopt;
    }
}

std::optional<InputEvent> InputTranslator::WindowEvent(const SDL_WindowEvent& event,
                                                       ScreenWindows& screen,
                                                       platform::Surface& surface,
                                                       uint64_t nowMicros) {
    // Comes before the switch so that another window's focus changes never reach focus_.
    if (!screen.Owns(event.windowID)) return std::nullopt;
    const DWORD ticks = posix::TickCountAt(nowMicros);
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!focus_.Gained()) return std::nullopt;
            return Make(InputKind::Activate, ticks);
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Nothing is sent yet: a Deactivate follows from TakeSettledFocus only if the loss
            // lasts.
            focus_.Lost(nowMicros);
            return std::nullopt;
        case SDL_WINDOWEVENT_CLOSE:
            return Make(InputKind::CloseRequest, ticks);
        case SDL_WINDOWEVENT_EXPOSED:
            screen.Exposed(event.windowID);
            // The call above has dealt with the window itself; only the primary one's exposure is
            // passed on to the program.
            if (!screen.IsPrimary(event.windowID)) return std::nullopt;
            return Make(InputKind::Expose, ticks);
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The user resized the saver's own window, or the full-screen
            // window followed a change of display mode: the screen takes its
            // size.
            std::string error;
            if (!screen.IsPrimary(event.windowID)) return std::nullopt;
            // Failure has two forms, told apart by error: with a text the run ends, while an empty
            // one just drops the event and no DisplayChange is sent.
            if (!screen.Resized(surface, error)) {
                // A window that can no longer be drawn into ends the run,
                // saying why, rather than showing nothing for good.
                if (!error.empty())
                    posix::EndForUnusableScreen("the saver's window can no longer be drawn into: " +
                                                error);
                return std::nullopt;
            }
            return Make(InputKind::DisplayChange, ticks);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace sdl
