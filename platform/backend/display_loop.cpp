#include "platform/backend/display_loop.h"

#include <algorithm>

namespace platform {

namespace {

// The longest one wait on the display lasts before the loop looks for a
// close signal again.
constexpr uint64_t kLongestWaitMicros = 50000;
// The shortest wait for input: a present that falls due but cannot be made
// yet (no buffer to draw into) does not keep the loop spinning.
constexpr uint64_t kShortestWaitMicros = 1000;
// Pumps closer together than this with nothing drawn between them are a
// loop with nothing to show; such a loop waits up to about a refresh.
constexpr uint64_t kBusyPumpGapMicros = 1000;
constexpr uint64_t kIdleWaitMicros = 16000;

}  // namespace

uint64_t DisplayLoop::WakeMicros(uint64_t limitMicros, uint64_t nowMicros, bool forInput) const {
    uint64_t wake = limitMicros;
    if (auto present = driver_.PresentDueAtMicros())
        wake = std::min(wake, std::max(*present, nowMicros));
    if (!forInput) return wake;
    if (auto input = driver_.InputDeadlineMicros())
        wake = std::min(wake, std::max(*input, nowMicros));
    return wake;
}

void DisplayLoop::PumpStarted(bool peeking) {
    uint64_t now = host_.NowMicros();
    if (driver_.Waitable()) {
        // A loop that neither draws nor sleeps (an effect whose frames are
        // all missing) would keep a core busy showing nothing. A pump that
        // comes right after the one before with nothing drawn in between
        // waits for input instead, at most one display refresh: what the
        // display shows cannot change meanwhile. Any other pump only answers
        // what the display sent, without waiting.
        bool idle =
            peeking && !driver_.PresentDueAtMicros() && now - lastPumpMicros_ < kBusyPumpGapMicros;
        if (idle)
            driver_.Dispatch(now + kIdleWaitMicros, now);
        else
            driver_.Tend(now, now);
        now = host_.NowMicros();
    }
    lastPumpMicros_ = now;
    driver_.PresentDue(now);
}

bool DisplayLoop::WaitInput(InputEvent& event) {
    for (;;) {
        if (driver_.PollInput(event)) return true;
        // With no screen nothing but a signal can come, and the program has
        // nothing to close then; nor after the display's server went.
        if (!driver_.Waitable()) return false;
        uint64_t now = host_.NowMicros();
        driver_.PresentDue(now);
        // Wakes for the next present, so that the last frame drawn reaches
        // the display within a refresh, for a focus loss whose grace time
        // ends, and now and then to look for a close signal; what came is
        // taken by the next PollInput.
        const uint64_t wake = WakeMicros(now + kLongestWaitMicros, now, true);
        driver_.Dispatch(std::max(wake, now + kShortestWaitMicros), now);
    }
}

void DisplayLoop::Sleep(DWORD milliseconds) {
    const uint64_t deadline = host_.NowMicros() + static_cast<uint64_t>(milliseconds) * 1000u;
    for (;;) {
        uint64_t now = host_.NowMicros();
        driver_.PresentDue(now);
        if (now >= deadline) return;
        // A frame drawn just before the sleep is shown as soon as a refresh
        // allows, not only after the sleep; what the display asks for is
        // answered meanwhile.
        const uint64_t wake = WakeMicros(deadline, now, false);
        if (driver_.Waitable()) driver_.Tend(wake, now);
        if (host_.NowMicros() < wake) host_.SleepUntilMicros(wake);
    }
}

bool DisplayLoop::SleepUntilInput(DWORD milliseconds) {
    const uint64_t deadline = host_.NowMicros() + static_cast<uint64_t>(milliseconds) * 1000u;
    for (;;) {
        uint64_t now = host_.NowMicros();
        driver_.PresentDue(now);
        if (host_.CloseSignalPending() || driver_.InputWaiting(now)) return true;
        if (now >= deadline) return false;
        if (!driver_.Waitable()) {
            host_.SleepUntilMicros(deadline);
            return false;
        }
        // One wait on the display for the input and the time together; it
        // wakes earlier only for a frame drawn just before, shown as soon as
        // a refresh allows, for a focus loss whose grace time ends, and now
        // and then to look for a close signal.
        const uint64_t wake = WakeMicros(std::min(deadline, now + kLongestWaitMicros), now, true);
        if (driver_.Dispatch(wake, now)) return true;
    }
}

}  // namespace platform
