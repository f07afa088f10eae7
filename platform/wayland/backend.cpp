#include "platform/wayland/backend.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "platform/backend/display_loop.h"
#include "platform/backend/screen_input.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/launch_options.h"
#include "platform/posix/clock.h"
#include "platform/posix/loop_host.h"
#include "platform/posix/monitor_group.h"
#include "platform/posix/signals.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/screen_views.h"
#include "platform/wayland/seat_input.h"

namespace wayland {

namespace {

class WaylandBackend final : public platform::DisplayBackend, private GlobalsWatcher {
public:
    // The surface has its size from the compositor once the screen opens.
    explicit WaylandBackend(const platform::Launch& launch)
        : DisplayBackend(posix::TheLoopHost()), launch_(launch) {
        surface_.Resize(platform::kFallbackScreenWidth, platform::kFallbackScreenHeight);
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
        HideCursor();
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

    POINT CursorPos() override { return input_.Cursor(); }

    void SetCursorVisible(bool visible) override {
        cursorVisible_ = visible;
        HideCursor();
    }

    DWORD Ticks() override { return posix::TickCount(); }

    int MessageBox(const char* text, const char* caption, UINT type) override {
        return posix::AskOnDesktop(text, caption, type, x11Box_, launch_.displays.wayland);
    }

    int ExitCode(int programResult) override { return posix::MonitorGroupExitCode(programResult); }

    void UseX11Box(posix::X11Box box) { x11Box_ = std::move(box); }

private:
    // The loop's table (platform/backend/display_loop.h).
    bool Waitable() const override { return views_.IsOpen() && !connection_.Lost(); }
    std::optional<uint64_t> PresentDueAtMicros() const override {
        if (!views_.Pending(surface_)) return std::nullopt;
        return views_.NextPresentAt();
    }
    void PresentDue(uint64_t nowMicros) override { views_.PresentIfDue(surface_, nowMicros); }
    bool InputWaiting(uint64_t nowMicros) const override {
        return !queued_.empty() || input_.Waiting(nowMicros);
    }
    std::optional<uint64_t> InputDeadlineMicros() const override { return input_.NextDeadline(); }
    // What came is queued, and found by InputWaiting.
    bool Dispatch(uint64_t untilMicros, uint64_t nowMicros) override {
        Handle(posix::MillisecondsUntil(untilMicros, nowMicros));
        return false;
    }
    // Buffers given back, pings: the compositor's messages are answered
    // while the program sleeps.
    void Tend(uint64_t untilMicros, uint64_t nowMicros) override {
        Dispatch(untilMicros, nowMicros);
    }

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

    // The pointer over the saver's surfaces is hidden (from its next entry)
    // while the program hides it, where it is the saver's.
    void HideCursor() {
        input_.SetCursorHidden(!cursorVisible_ && platform::PointerIsTheSavers(views_.Target()));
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
