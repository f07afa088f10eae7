// The one wait and pump loop of the display backends (platform/sdl,
// platform/wayland), above a small table that each display's driver fills:
// wait on the display with a timeout, present what is due, and when the next
// present and the input's next change are due. The host's clock and close
// signals come from the host (platform/posix), so that the loop itself is
// the same for every display and can run over a fake in the tests.
// Every time here is a microsecond of the host's monotonic clock.
#ifndef TOVIK_PLATFORM_BACKEND_DISPLAY_LOOP_H
#define TOVIK_PLATFORM_BACKEND_DISPLAY_LOOP_H

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/backend/backend.h"

namespace platform {

// What the loop asks of the host it runs on.
class LoopHost {
public:
    virtual ~LoopHost() = default;
    // The monotonic clock.
    virtual uint64_t NowMicros() = 0;
    // Sleeps until the clock reaches `untilMicros`.
    virtual void SleepUntilMicros(uint64_t untilMicros) = 0;
    // A close signal came and waits to be taken as input.
    virtual bool CloseSignalPending() = 0;
};

// The table each display's driver fills.
class DisplayDriver {
public:
    virtual ~DisplayDriver() = default;
    // The screen is open and its server can still be waited on.
    virtual bool Waitable() const = 0;
    // When what waits to be shown may next be presented (an instant that may
    // have passed: a present due now); nothing when nothing waits.
    virtual std::optional<uint64_t> PresentDueAtMicros() const = 0;
    // Shows what waits to be shown where a present is due at `nowMicros`.
    virtual void PresentDue(uint64_t nowMicros) = 0;
    // Takes one input event without waiting, as Backend::PollInput does: a
    // backend that is its own driver overrides both with one function.
    virtual bool PollInput(InputEvent& event) = 0;
    // Input waits to be taken, without asking the display: events already
    // read, a focus loss whose grace time is over at `nowMicros`.
    virtual bool InputWaiting(uint64_t nowMicros) const = 0;
    // When the input next changes with no event of the display's: the end
    // of a focus loss's grace time.
    virtual std::optional<uint64_t> InputDeadlineMicros() const = 0;
    // Waits on the display until input may wait or the clock reaches
    // `untilMicros` (not at all when it has), reading what the display sent
    // where the driver reads in its wait. True when input is known to wait.
    virtual bool Dispatch(uint64_t untilMicros, uint64_t nowMicros) = 0;
    // Answers what the display sent while the program draws or sleeps,
    // waiting until `untilMicros` at the latest (not at all when it has
    // passed), where the display's server wants answers meanwhile (a
    // compositor's pings, buffers given back). A display whose input is
    // read only as it is taken leaves this empty.
    virtual void Tend(uint64_t /*untilMicros*/, uint64_t /*nowMicros*/) {}
};

// The loop: Backend's PumpStarted, WaitInput, Sleep and SleepUntilInput over
// a driver and a host.
class DisplayLoop {
public:
    DisplayLoop(DisplayDriver& driver, LoopHost& host) : driver_(driver), host_(host) {}

    void PumpStarted(bool peeking);
    bool WaitInput(InputEvent& event);
    void Sleep(DWORD milliseconds);
    bool SleepUntilInput(DWORD milliseconds);

private:
    // The earliest of `limitMicros`, the next present and, for a wait on
    // input, the end of the focus grace; never before `nowMicros`.
    uint64_t WakeMicros(uint64_t limitMicros, uint64_t nowMicros, bool forInput) const;

    DisplayDriver& driver_;
    LoopHost& host_;
    uint64_t lastPumpMicros_ = 0;
};

// A display backend: the platform's Backend whose loop is the one above, its
// driver the backend itself.
class DisplayBackend : public Backend, protected DisplayDriver {
public:
    void PumpStarted(bool peeking) final { loop_.PumpStarted(peeking); }
    bool WaitInput(InputEvent& event) final { return loop_.WaitInput(event); }
    void Sleep(DWORD milliseconds) final { loop_.Sleep(milliseconds); }
    bool SleepUntilInput(DWORD milliseconds) final { return loop_.SleepUntilInput(milliseconds); }

protected:
    explicit DisplayBackend(LoopHost& host) : loop_(*this, host) {}

private:
    DisplayLoop loop_;
};

}  // namespace platform

#endif
