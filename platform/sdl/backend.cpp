// The display backend: SDL's video for the screen and the input, the host's
// monotonic clock, SDL's dialog or the terminal for message boxes.
#include "platform/sdl/backend.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/display_loop.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/launch_options.h"
#include "platform/kernel/startup.h"
#include "platform/backend/message_box_buttons.h"
#include "platform/backend/screen_input.h"
#include "platform/posix/clock.h"
#include "platform/posix/loop_host.h"
#include "platform/posix/monitor_group.h"
#include "platform/posix/signals.h"
#include "platform/posix/watchdog.h"
#include "platform/sdl/coordinates.h"
#include "platform/sdl/input.h"
#include "platform/sdl/input_wait.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/screen_windows.h"
#include "platform/sdl/server_waits.h"
#include "platform/sdl/video.h"
#include "platform/x11/display.h"
#include "platform/x11/error_handlers.h"
#include "platform/x11/window.h"

namespace sdl {

namespace {

// How often a saver in a daemon's window asks whether the window is still
// there: well within the second a daemon's preview may take to close.
constexpr uint64_t kWindowProbeGapMicros = 250000;
// How often the full-screen saver asks how the monitors lie, to cover them
// again after a change of mode: one round trip to the X server, which wakes
// the saver once more. Once a second keeps that to about one wake-up in 65
// at the demo's pace, and a monitor plugged in is covered within a second.
constexpr uint64_t kDisplayProbeGapMicros = 1000000;
// How long after a message box of the program's the saver window's loss of
// focus is the box's doing.
constexpr uint64_t kFocusForgivenessMicros = 500000;

class SdlBackend final : public platform::DisplayBackend {
public:
    explicit SdlBackend(const platform::Launch& launch)
        : DisplayBackend(posix::TheLoopHost()), launch_(launch), screen_(launch.displays.x) {
        SetVideoDisplays(launch.displays, launch.options.target.DaemonOwned());
    }

    std::string ModulePath() override {
        if (modulePath_.empty()) modulePath_ = platform::ExecutablePath();
        return modulePath_;
    }

    std::string ScreenTargetProblem() override {
        const platform::ScreenTarget& target = launch_.options.target;
        if (target.kind != platform::ScreenKind::DaemonWindow) return {};
        const WindowLookup& found = screen_.DaemonWindow(target);
        if (found.window) return {};
        return target.optionName + " " + target.optionText + ": " + found.reason;
    }

    bool OpenScreen(std::string& reason) override {
        const platform::ScreenTarget& target = launch_.options.target;
        if (screen_.IsOpen()) return true;
        SizeSurface();
        if (!EnsureVideo()) {
            reason = VideoError();
            return false;
        }
        // A sprite on every monitor: this saver takes the first, copies of
        // the program the others.
        const bool group = posix::WantsMonitorGroup(launch_.options);
        platform::ScreenTarget shown = target;
        if (group) shown.monitor = 1;
        {
            // Making the windows, and asking how many monitors there are,
            // waits on the server for its answers.
            std::optional<posix::AnswerDeadline> deadline;
            if (VideoOnX())
                deadline.emplace(
                    x11::NoAnswerFromDisplay(launch_.displays.x, "making the saver's windows"));
            if (!screen_.Open(surface_, shown, reason)) return false;
            if (group)
                posix::StartMonitorGroup(platform::ExecutablePath(), launch_.options,
                                         platform::BackendChoice::X11, screen_.MonitorCount());
        }
        waits_ = CurrentServerWaits(launch_.displays.x);
        translator_.Reset();
        input_.Watch(screen_.Primary());
        posix::AnswerDeadline showing(waits_.pointer);
        screen_.ShowCursor(cursorVisible_);
        return true;
    }

    void CloseScreen() override {
        if (!screen_.IsOpen()) return;
        posix::EndMonitorGroup();
        posix::AnswerDeadline closing(waits_.closing);
        input_.Forget();
        screen_.Close();
        translator_.Reset();
        // Input for windows that are gone means nothing any more.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    bool ScreenOpen() const override { return screen_.IsOpen(); }

    platform::Surface& Screen() override {
        SizeSurface();
        return surface_;
    }

    bool PollInput(platform::InputEvent& event) override {
        // A daemon's window that went away ends the saver as its signal
        // would, once. Drawing finds it gone; a saver with nothing to draw
        // asks now and then.
        uint64_t now = posix::MonotonicMicros();
        if (screen_.Embedded() && now - lastWindowProbe_ >= kWindowProbeGapMicros) {
            lastWindowProbe_ = now;
            posix::AnswerDeadline asking(waits_.window);
            screen_.ProbeEmbedded();
        }
        // The full screen follows a change of display mode, which SDL does
        // not tell of.
        if (!screen_.Embedded() && !screen_.OwnWindow() && screen_.IsOpen() &&
            now - lastDisplayProbe_ >= kDisplayProbeGapMicros) {
            lastDisplayProbe_ = now;
            posix::AnswerDeadline asking(waits_.monitors);
            screen_.FollowDisplay();
        }
        bool windowLost = screen_.Embedded() && x11::WatchedWindowLost() && !lostWindowTold_;
        if (windowLost) lostWindowTold_ = true;
        // Another monitor's copy ended: an input there, which ends this one.
        if (posix::TakeCloseSignal() || windowLost || posix::MonitorCopyEnded()) {
            event = platform::InputEvent{};
            event.kind = platform::InputKind::CloseRequest;
            event.time = posix::TickCount();
            return true;
        }
        if (auto settled = translator_.TakeSettledFocus(posix::MonotonicMicros())) {
            if (platform::ScreenTakes(screen_.Target(), *settled)) {
                event = *settled;
                return true;
            }
        }
        if (!VideoStarted()) return false;
        // SDL reads from the display only when the connection has something
        // for it, once a call; what it read is taken from its queue. Taking
        // an event may ask the server too (a resized window's framebuffer).
        posix::AnswerDeadline reading(waits_.input);
        bool pumped = false;
        for (;;) {
            SDL_Event sdlEvent;
            if (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                if (Translate(sdlEvent, event)) return true;
                continue;
            }
            if (pumped || !input_.WorthPumping()) return false;
            SDL_PumpEvents();
            pumped = true;
        }
    }

    POINT CursorPos() override {
        // Under a daemon the pointer is the daemon's to watch: the program
        // sees it stand still where it first found it.
        posix::AnswerDeadline asking(waits_.pointer);
        if (launch_.options.target.DaemonOwned()) {
            if (!frozenCursor_) frozenCursor_ = PointerOverEmbeddedWindow();
            return *frozenCursor_;
        }
        // So is the pointer that passes over the saver's own window, or
        // over the desktop under the user's windows.
        if (screen_.IsOpen() && !platform::PointerIsTheSavers(screen_.Target())) {
            if (!frozenCursor_) frozenCursor_ = LivePointer();
            return *frozenCursor_;
        }
        return LivePointer();
    }

    void SetCursorVisible(bool visible) override {
        cursorVisible_ = visible;
        posix::AnswerDeadline showing(waits_.pointer);
        screen_.ShowCursor(visible);
    }

    DWORD Ticks() override { return posix::TickCount(); }

    int MessageBox(const char* text, const char* caption, UINT type) override {
        SDL_Window* parent = screen_.IsOpen() && !screen_.Embedded() ? screen_.Primary() : nullptr;
        posix::X11Box box = SdlX11Box(parent, launch_.displays.x);
        if (parent != nullptr) {
            box.ask = [this, ask = std::move(box.ask)](const std::string& body,
                                                       const std::string& title,
                                                       const platform::BoxButtons& buttons) {
                std::optional<int> answer = ask(body, title, buttons);
                if (answer) {
                    // The box took the focus from the saver's window; that
                    // was no user leaving the program.
                    translator_.ForgiveFocusLossUntil(posix::MonotonicMicros() +
                                                      kFocusForgivenessMicros);
                    screen_.TakeFocus();
                }
                return answer;
            };
        }
        return posix::AskOnDesktop(text, caption, type, box, launch_.displays.wayland);
    }

    int ExitCode(int programResult) override { return posix::MonitorGroupExitCode(programResult); }

private:
    // The loop's table (platform/backend/display_loop.h).
    bool Waitable() const override { return screen_.IsOpen() && VideoStarted(); }
    std::optional<uint64_t> PresentDueAtMicros() const override {
        if (!screen_.Pending(surface_)) return std::nullopt;
        return screen_.NextPresentAt();
    }
    void PresentDue(uint64_t nowMicros) override {
        if (!screen_.Pending(surface_)) return;
        posix::AnswerDeadline presenting(waits_.presenting);
        screen_.PresentIfDue(surface_, nowMicros);
    }
    bool InputWaiting(uint64_t nowMicros) const override {
        std::optional<uint64_t> settles = translator_.NextDeadline();
        return settles && *settles <= nowMicros;
    }
    std::optional<uint64_t> InputDeadlineMicros() const override {
        return translator_.NextDeadline();
    }
    // SDL reads the display in PollInput; the wait is on the X connection
    // alone, in one wake-up, where there is one (input_wait.h).
    bool Dispatch(uint64_t untilMicros, uint64_t nowMicros) override {
        posix::AnswerDeadline waiting(waits_.input);
        return input_.Wait(posix::MillisecondsUntil(untilMicros, nowMicros));
    }

    // Sizes the surface on first need: the embedding window, or the primary
    // display in pixels.
    void SizeSurface() {
        if (sized_) return;
        sized_ = true;
        int width = platform::kFallbackScreenWidth, height = platform::kFallbackScreenHeight;
        const platform::ScreenTarget& target = launch_.options.target;
        if (target.DaemonOwned()) {
            screen_.MeasureEmbedded(target, width, height);
        } else if (EnsureVideo()) {
            PrimaryDisplayPixels(width, height);
        }
        surface_.Resize(width, height);
    }

    POINT PointerOverEmbeddedWindow() {
        SizeSurface();
        return screen_.PointerOverEmbedded();
    }

    POINT LivePointer() {
        if (!EnsureVideo()) return POINT{0, 0};
        return screen_.PointerPosition();
    }

    bool Translate(const SDL_Event& sdlEvent, platform::InputEvent& event) {
        auto translated =
            translator_.Translate(sdlEvent, screen_, surface_, posix::MonotonicMicros());
        if (!translated ||
            (screen_.IsOpen() && !platform::ScreenTakes(screen_.Target(), *translated)))
            return false;
        event = *translated;
        return true;
    }

    const platform::Launch& launch_;
    platform::Surface surface_;
    bool sized_ = false;
    ScreenWindows screen_;
    // The bounds of the waits on the server while the screen is open.
    ServerWaits waits_;
    InputTranslator translator_;
    InputWait input_;
    bool cursorVisible_ = true;
    std::optional<POINT> frozenCursor_;
    bool lostWindowTold_ = false;
    uint64_t lastWindowProbe_ = 0;
    uint64_t lastDisplayProbe_ = 0;
    std::string modulePath_;
};

// Close signals are caught from the start of the process, so that one that
// comes before the first window still ends the program the clean way.
[[maybe_unused]] const bool closeSignalsCaught =
    (posix::CatchCloseSignals(), posix::IgnoreBrokenPipes(), true);

}  // namespace

platform::Backend& StartSdlBackend(const platform::Launch& launch) {
    // Never destroyed: the window manager may still close the screen while
    // the process's static objects are being destroyed. Its windows go when
    // SDL stops at exit.
    static SdlBackend* started = nullptr;
    if (started == nullptr) {
        started = new SdlBackend(launch);
        BeforeVideoStops([] { started->CloseScreen(); });
    }
    return *started;
}

}  // namespace sdl
