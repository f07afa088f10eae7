// The headless backend: a screen in memory, a virtual clock that moves only
// when the program sleeps or a test moves it, and input that arrives when
// a script says. Every run on it is deterministic.
#include <algorithm>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/message_box_buttons.h"
#include "platform/kernel/kernel.h"
#include "platform/headless/headless_state.h"

namespace headless {

namespace {

bool TakeDue(State& s, platform::InputEvent& event) {
    if (s.scheduled.empty() || s.scheduled.front().at > s.ticks) return false;
    event = s.scheduled.front().event;
    event.time = s.ticks;
    s.scheduled.erase(s.scheduled.begin());
    if (event.kind == platform::InputKind::Motion) s.cursor = POINT{event.x, event.y};
    return true;
}

class HeadlessBackend final : public platform::Backend {
public:
    std::string ModulePath() override {
        State& s = TheState();
        if (s.modulePath.empty()) s.modulePath = platform::ExecutablePath();
        return s.modulePath;
    }

    bool OpenScreen(std::string& reason) override {
        State& s = TheState();
        if (!s.screenAvailable) {
            reason = "no display can be opened";
            return false;
        }
        s.screenOpen = true;
        return true;
    }
    void CloseScreen() override { TheState().screenOpen = false; }
    bool ScreenOpen() const override { return TheState().screenOpen; }
    platform::Surface& Screen() override { return TheState().screen; }

    void PumpStarted(bool peeking) override {
        State& s = TheState();
        s.screen.ClearDirty();
        if (!peeking) return;
        ++s.pumps;
        if (s.pumpHook) s.pumpHook(s.pumps);
    }

    bool PollInput(platform::InputEvent& event) override { return TakeDue(TheState(), event); }

    bool WaitInput(platform::InputEvent& event) override {
        State& s = TheState();
        if (s.scheduled.empty()) return false;
        // Nothing else can happen while the program waits: move the clock on
        // to the next scripted event.
        s.ticks = std::max(s.ticks, s.scheduled.front().at);
        return TakeDue(s, event);
    }

    POINT CursorPos() override { return TheState().cursor; }
    void SetCursorVisible(bool visible) override { TheState().cursorVisible = visible; }

    DWORD Ticks() override { return TheState().ticks; }
    void Sleep(DWORD milliseconds) override {
        // The 32-bit clock wraps as the real one does.
        State& s = TheState();
        s.ticks = static_cast<DWORD>(s.ticks + milliseconds);
    }
    bool SleepUntilInput(DWORD milliseconds) override {
        // The clock stops at the next scripted event when that comes first.
        State& s = TheState();
        DWORD left = milliseconds;
        bool input = false;
        if (!s.scheduled.empty()) {
            DWORD at = s.scheduled.front().at;
            DWORD until = at > s.ticks ? at - s.ticks : DWORD{0};
            input = until <= left;
            left = std::min(left, until);
        }
        s.ticks = static_cast<DWORD>(s.ticks + left);
        return input;
    }

    int MessageBox(const char* text, const char* caption, UINT type) override {
        State& s = TheState();
        int answer;
        if (!s.answers.empty()) {
            answer = s.answers.front();
            s.answers.pop_front();
        } else {
            answer = platform::ButtonsFor(type).unattendedAnswer;
        }
        s.boxes.push_back(MessageBoxCall{text ? text : "", caption ? caption : "", type, answer});
        return answer;
    }
};

}  // namespace

}  // namespace headless

namespace platform {

// The headless screen is one and the same whatever the launch asks: tests
// and tools set it up themselves.
void StartBackend(const Launch& /*launch*/) {}

Backend& TheBackend() {
    static headless::HeadlessBackend backend;
    return backend;
}

}  // namespace platform
