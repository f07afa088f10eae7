// The test controls of the headless backend.
#include <algorithm>

#include "platform/headless/headless_state.h"
#include "platform/test_support.h"
#include "platform/violations.h"

namespace headless {

State& TheState() {
    static State state;
    return state;
}

void Reset(int screenWidth, int screenHeight) {
    // The window manager first: its windows' contexts go while the
    // graphics part still knows them.
    platform::ResetUserForTest();
    platform::ResetGdiForTest();
    platform::ResetKernelForTest();
    platform::ClearViolations();
    State& s = TheState();
    // The screen's pixels are kept for the next run: a reset then costs a
    // clear, not a new allocation (fuzzing resets for every input).
    platform::Surface screen = std::move(s.screen);
    s = State{};
    s.screen = std::move(screen);
    s.screen.Resize(screenWidth, screenHeight);
}

void SetModulePath(const std::string& hostPath) {
    TheState().modulePath = hostPath;
}

void SetScreenSize(int width, int height) {
    TheState().screen.Resize(width, height);
}

void SetCursor(int x, int y) {
    TheState().cursor = POINT{x, y};
}

void SetTicks(DWORD ticks) {
    TheState().ticks = ticks;
}

void AdvanceClock(DWORD milliseconds) {
    State& s = TheState();
    s.ticks = static_cast<DWORD>(s.ticks + milliseconds);
}

DWORD Ticks() {
    return TheState().ticks;
}

void ScheduleInput(const platform::InputEvent& event, DWORD at) {
    State& s = TheState();
    ScheduledInput item{event, at, s.nextOrder++};
    auto pos = std::upper_bound(s.scheduled.begin(), s.scheduled.end(), item,
                                [](const ScheduledInput& a, const ScheduledInput& b) {
                                    return a.at < b.at || (a.at == b.at && a.order < b.order);
                                });
    s.scheduled.insert(pos, item);
}

void Inject(const platform::InputEvent& event) {
    ScheduleInput(event, TheState().ticks);
}

void OnPump(std::function<void(long pump)> hook) {
    TheState().pumpHook = std::move(hook);
}

long PumpCount() {
    return TheState().pumps;
}

void SetScreenAvailable(bool available) {
    TheState().screenAvailable = available;
}

void SetMessageBoxAnswers(const std::vector<int>& answers) {
    TheState().answers.assign(answers.begin(), answers.end());
}

const std::vector<MessageBoxCall>& MessageBoxCalls() {
    return TheState().boxes;
}

const platform::Surface& Screen() {
    return TheState().screen;
}

bool CursorVisible() {
    return TheState().cursorVisible;
}

}  // namespace headless
