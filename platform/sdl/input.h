// SDL's events as the program's input: keys, clicks (every button, the wheel
// and a tap count as one), pointer motion, focus, close requests, exposures
// and the saver's own window taking a new size.
#ifndef TOVIK_PLATFORM_SDL_INPUT_H
#define TOVIK_PLATFORM_SDL_INPUT_H

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/backend/backend.h"
#include "platform/backend/input_policy.h"
#include "platform/sdl/screen_windows.h"

namespace sdl {

class InputTranslator {
public:
    // The program's input for one SDL event that came at `nowMicros` of the
    // monotonic clock, if the event means anything to it; the event's time
    // is that instant's tick count. Keeps the screen's windows up to date on
    // exposures and resets.
    std::optional<platform::InputEvent> Translate(const SDL_Event& event, ScreenWindows& screen,
                                                  platform::Surface& surface, uint64_t nowMicros);
    // A loss of focus that has lasted its grace time by `nowMicros` (see
    // Translate).
    std::optional<platform::InputEvent> TakeSettledFocus(uint64_t nowMicros);
    // When TakeSettledFocus may next have something.
    std::optional<uint64_t> NextDeadline() const { return focus_.DeadlineMicros(); }
    // Focus losses until `untilMicros` are the platform's own doing (a
    // message box of the program's), not the user's: they are forgotten.
    void ForgiveFocusLossUntil(uint64_t untilMicros) { focus_.ForgiveLossesUntil(untilMicros); }
    // A fresh start for newly opened windows.
    void Reset() { focus_.Reset(); }

private:
    std::optional<platform::InputEvent> WindowEvent(const SDL_WindowEvent& event,
                                                    ScreenWindows& screen,
                                                    platform::Surface& surface, uint64_t nowMicros);

    platform::FocusGrace focus_;
};

}  // namespace sdl

#endif
