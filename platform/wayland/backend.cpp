#include "platform/wayland/backend.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "platform/backend/screen_input.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/launch_options.h"
#include "platform/posix/clock.h"
#include "platform/posix/monitor_group.h"
#include "platform/posix/signals.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/screen_views.h"
#include "platform/wayland/seat_input.h"

namespace wayland {

namespace {

// The surface's size before the compositor gave one.
constexpr int kFallbackWidth = 640;
constexpr int kFallbackHeight = 480;
// The longest a wait for input sleeps before it looks for a close signal.
constexpr uint64_t kLongestWaitMicros = 50000;
// Pumps closer together than this with nothing drawn between them are a
// loop with nothing to show; such a loop waits up to about a refresh.
constexpr uint64_t kBusyPumpGapMicros = 1000;
constexpr int kIdleWaitMilliseconds = 16;

class WaylandBackend final : public platform::Backend, private GlobalsWatcher {
public:
    explicit WaylandBackend(const platform::Launch& launch) : launch_(launch) {
        surface_.Resize(kFallbackWidth, kFallbackHeight);
    }

    std::string ModulePath() override {
        if (modulePath_.empty()) modulePath_ = platform::ExecutablePath();
        return modulePath_;
    }

    bool OpenScreen(std::string& reason) override {
        const platform::ScreenTarget& target = launch_.options.target;
        if (views_.IsOpen()) return true;
        // A background takes no input: the seat is not even listened to.
        listensToSeat_ = target.kind != platform::ScreenKind::Background;
        // A connection handed over in WAYLAND_SOCKET (a locker's compositor
        // of its own) is this process's alone: copies of the program could
        // not reach that compositor, and one saver shows every output.
        bool group = posix::WantsMonitorGroup(launch_.options);
        if (group && launch_.displays.handedOver) {
            std::fputs(
                "tovik: one sprite, on the first output: a sprite on every monitor needs copies "
                "of the program, which cannot reach the compositor of WAYLAND_SOCKET\n",
                stderr);
            group = false;
        }
        if (!connection_.Connect(platform::WaylandDisplayName(launch_.displays), this, reason))
            return false;
        // A sprite on every monitor: this saver takes the first output,
        // copies of the program the others.
        platform::ScreenTarget shown = target;
        if (group) shown.monitor = 1;
        if (!views_.Open(connection_, shown, surface_, reason)) {
            CloseScreen();
            return false;
        }
        if (group)
            posix::StartMonitorGroup(platform::ExecutablePath(), launch_.options,
                                     platform::BackendChoice::Wayland,
                                     static_cast<int>(connection_.outputs.size()));
        input_.SetCursorHidden(!cursorVisible_ && !views_.OwnWindow());
        return true;
    }

    void CloseScreen() override {
        posix::EndMonitorGroup();
        views_.Close();
        input_.Detach();
        connection_.Disconnect();
        queued_.clear();
    }

    bool ScreenOpen() const override { return views_.IsOpen(); }
    platform::Surface& Screen() override { return surface_; }

    void PumpStarted(bool peeking) override {
        uint64_t now = posix::MonotonicMicros();
        // A loop that neither draws nor sleeps would keep a core busy
        // showing nothing: a pump right after the one before with nothing
        // drawn between waits for input instead, at most a refresh.
        bool idle = peeking && views_.IsOpen() && !views_.Pending(surface_) &&
                    now - lastPump_ < kBusyPumpGapMicros;
        Handle(idle ? kIdleWaitMilliseconds : 0);
        now = posix::MonotonicMicros();
        lastPump_ = now;
        views_.PresentIfDue(surface_, now);
    }

    bool PollInput(platform::InputEvent& event) override {
        // Another monitor's copy ended: an input there, which ends this one.
        if (posix::TakeCloseSignal() || posix::MonitorCopyEnded()) {
            event = Make(platform::InputKind::CloseRequest);
            return true;
        }
        if (!views_.IsOpen()) return false;
        Handle(0);
        return Next(event);
    }

    bool WaitInput(platform::InputEvent& event) override {
        for (;;) {
            if (PollInput(event)) return true;
            // With no screen nothing but a signal can come, and the program
            // has nothing to close then; nor after the compositor went.
            if (!views_.IsOpen() || connection_.Lost()) return false;
            uint64_t now = posix::MonotonicMicros();
            views_.PresentIfDue(surface_, now);
            uint64_t wake = now + kLongestWaitMicros;
            if (views_.Pending(surface_)) wake = std::min(wake, views_.NextPresentAt());
            if (auto deadline = input_.NextDeadline()) wake = std::min(wake, *deadline);
            int timeout = posix::MillisecondsUntil(wake, now);
            Handle(std::max(timeout, 1));
            if (Next(event)) return true;
        }
    }

    POINT CursorPos() override { return input_.Cursor(); }

    void SetCursorVisible(bool visible) override {
        cursorVisible_ = visible;
        input_.SetCursorHidden(!visible && !views_.OwnWindow());
    }

    DWORD Ticks() override { return posix::TickCount(); }

    void Sleep(DWORD milliseconds) override {
        uint64_t deadline = posix::MonotonicMicros() + static_cast<uint64_t>(milliseconds) * 1000u;
        for (;;) {
            uint64_t now = posix::MonotonicMicros();
            views_.PresentIfDue(surface_, now);
            if (now >= deadline) return;
            // A frame drawn just before the sleep is shown as soon as a
            // refresh allows; the compositor's messages (buffers given
            // back, pings) are answered meanwhile.
            uint64_t wake = deadline;
            if (views_.Pending(surface_))
                wake = std::min(wake, std::max(views_.NextPresentAt(), now));
            if (views_.IsOpen() && !connection_.Lost()) {
                Handle(posix::MillisecondsUntil(wake, now));
                if (posix::MonotonicMicros() < wake) posix::SleepUntil(wake);
            } else {
                posix::SleepUntil(wake);
            }
        }
    }

    bool SleepUntilInput(DWORD milliseconds) override {
        uint64_t deadline = posix::MonotonicMicros() + static_cast<uint64_t>(milliseconds) * 1000u;
        for (;;) {
            uint64_t now = posix::MonotonicMicros();
            views_.PresentIfDue(surface_, now);
            if (posix::CloseSignalPending() || !queued_.empty() || input_.Waiting(now)) return true;
            if (now >= deadline) return false;
            if (!views_.IsOpen() || connection_.Lost()) {
                posix::SleepUntil(deadline);
                return false;
            }
            // One wait on the compositor's connection for the input and the
            // time together; it wakes earlier only for a frame drawn just
            // before, for a focus loss whose grace time ends, and now and
            // then to look for a close signal.
            uint64_t wake = std::min(deadline, now + kLongestWaitMicros);
            if (views_.Pending(surface_))
                wake = std::min(wake, std::max(views_.NextPresentAt(), now));
            if (auto settles = input_.NextDeadline())
                wake = std::min(wake, std::max(*settles, now));
            Handle(posix::MillisecondsUntil(wake, now));
        }
    }

    int MessageBox(const char* text, const char* caption, UINT type) override {
        return posix::AskOnDesktop(text, caption, type, x11Box_, launch_.displays.wayland);
    }

    int ExitCode(int programResult) override { return posix::MonitorGroupExitCode(programResult); }

    void UseX11Box(posix::X11Box box) { x11Box_ = std::move(box); }

private:
    void OutputAdded(Output& output) override { views_.Cover(output); }
    void OutputRemoved(Output& output) override {
        if (views_.Uncover(output, surface_)) Queue(platform::InputKind::DisplayChange);
    }
    // From the moment it is bound, so that its first capabilities are heard.
    void SeatAdded(wl_seat* seat) override {
        if (listensToSeat_) input_.Attach(seat, &views_);
    }

    platform::InputEvent Make(platform::InputKind kind) const {
        platform::InputEvent event;
        event.kind = kind;
        event.time = posix::TickCount();
        return event;
    }

    void Queue(platform::InputKind kind) { queued_.push_back(Make(kind)); }

    // Reads what the compositor sent (waiting up to `timeoutMs`) and turns
    // what it did to the saver's surfaces into the program's events.
    void Handle(int timeoutMs) {
        if (!views_.IsOpen()) return;
        // The compositor went: the saver cannot go on, and says so, as on X.
        if (!connection_.Dispatch(timeoutMs)) connection_.EndAsLost();
        if (views_.Settle(surface_)) Queue(platform::InputKind::DisplayChange);
        if (views_.PrimaryClosed() && !closeTold_) {
            closeTold_ = true;
            Queue(platform::InputKind::CloseRequest);
        }
    }

    bool Next(platform::InputEvent& event) {
        for (;;) {
            std::optional<platform::InputEvent> next;
            if (!queued_.empty()) {
                next = queued_.front();
                queued_.pop_front();
            } else {
                next = input_.Take(posix::MonotonicMicros());
            }
            if (!next) return false;
            if (views_.IsOpen() && !platform::ScreenTakes(views_.Target(), *next)) continue;
            event = *next;
            return true;
        }
    }

    const platform::Launch& launch_;
    Connection connection_;
    ScreenViews views_;
    SeatInput input_;
    platform::Surface surface_;
    std::deque<platform::InputEvent> queued_;
    uint64_t lastPump_ = 0;
    bool cursorVisible_ = true;
    bool closeTold_ = false;
    bool listensToSeat_ = true;
    std::string modulePath_;
    posix::X11Box x11Box_;
};

}  // namespace

namespace {

// Never destroyed, as the program may still close its window while the
// process's static objects go.
WaylandBackend* started = nullptr;

}  // namespace

platform::Backend& StartWaylandBackend(const platform::Launch& launch, posix::X11Box x11Box) {
    if (started == nullptr) {
        started = new WaylandBackend(launch);
        started->UseX11Box(std::move(x11Box));
    }
    return *started;
}

}  // namespace wayland
